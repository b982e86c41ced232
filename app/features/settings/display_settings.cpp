/*
 * Answers the display page's questions as functions without state: what to offer, which rows and
 * texts to show and how to size the icon grid, with the current preferences passed in by the
 * caller.
 */
#include "display_settings.h"

#include <algorithm>
#include <cmath>

namespace kivo::settings {

QList<Choice> languageChoices()
{
    QList<Choice> out;
    // This list sets both what is offered and its order; a language left out here does not appear
    // among the choices.
    for (l10n::AppLanguage l : {l10n::AppLanguage::en, l10n::AppLanguage::fa})
        out.append({l10n::code(l), l10n::nativeName(l)});
    return out;
}

QList<Choice> digitsChoices()
{
    using l10n::DigitsMode;
    QList<Choice> out;
    for (DigitsMode m : {DigitsMode::all, DigitsMode::prose, DigitsMode::dates, DigitsMode::latin})
        out.append({l10n::name(m), l10n::label(m)});
    return out;
}

bool showsDigitsRow(l10n::AppLanguage language)
{
    return language == l10n::AppLanguage::fa;
}

bool showsKeypadLatinRow(l10n::AppLanguage language, l10n::DigitsMode digits)
{
    // A stored mode of all does not bring up the keypad row outside Persian.
    return showsDigitsRow(language) && digits == l10n::DigitsMode::all;
}

QString holidayIconsSubtitle(bool holidayNow, bool holidayIconsOn)
{
    if (holidayNow && holidayIconsOn)
        return QStringLiteral("A holiday icon is showing. Your own icon comes back when the holiday ends.");
    return QStringLiteral("A special icon for Nowruz, Yalda, Mehregan and Eid, then back to yours.");
}

QString glassNote(bool softwareRenderer, bool glassOn)
{
    if (!softwareRenderer)
        return {};
    if (glassOn)
        return QStringLiteral("Glass shows from Kivo's next start. This computer draws without a graphics card, and glass takes much of its processor.");
    return QStringLiteral("This computer draws without a graphics card, so Kivo uses the plain look. Glass would take much of its processor.");
}

IconGrid iconGrid(double width)
{
    // The added 8 makes up for the last column, which has no gap after it. For 400 px, 408 / 92
    // rounds down to 4 columns, and the cells share 400 - 24 = 376 px, 94 each.
    const int columns = std::clamp(int(std::floor((width + 8) / 92)), 3, 6);
    return {columns, (width - 8.0 * (columns - 1)) / columns};
}

} // namespace kivo::settings
