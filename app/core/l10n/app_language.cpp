/*
 * Turns the language and digit mode into codes and labels and back, and changes the process-wide
 * mirrors that other code reads. Each setter skips an equal value, writes the mirror and then
 * notifies, in that order, so a directly connected listener already reads the new value.
 */
#include "app_language.h"

namespace kivo::l10n {

// Any value but fa falls back to en, here and in the two functions below, so a third language must
// be added in each of them as well as in languageFromCode.
QString code(AppLanguage language)
{
    return language == AppLanguage::fa ? QStringLiteral("fa") : QStringLiteral("en");
}

QString nativeName(AppLanguage language)
{
    return language == AppLanguage::fa ? QStringLiteral("فارسی") : QStringLiteral("English");
}

Qt::LayoutDirection direction(AppLanguage language)
{
    return language == AppLanguage::fa ? Qt::RightToLeft : Qt::LeftToRight;
}

std::optional<AppLanguage> languageFromCode(const QString& c)
{
    if (c == QLatin1String("en"))
        return AppLanguage::en;
    if (c == QLatin1String("fa"))
        return AppLanguage::fa;
    return std::nullopt;
}

QString name(DigitsMode mode)
{
    switch (mode) {
    case DigitsMode::all: return QStringLiteral("all");
    case DigitsMode::prose: return QStringLiteral("prose");
    case DigitsMode::dates: return QStringLiteral("dates");
    case DigitsMode::latin: return QStringLiteral("latin");
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // about a mode that was left out.
    return {};
}

QString label(DigitsMode mode)
{
    switch (mode) {
    case DigitsMode::all: return QStringLiteral("Persian everywhere");
    case DigitsMode::prose: return QStringLiteral("Text and numbers");
    case DigitsMode::dates: return QStringLiteral("Dates and times only");
    case DigitsMode::latin: return QStringLiteral("Latin everywhere");
    }
    return {};
}

std::optional<DigitsMode> digitsModeFromName(const QString& n)
{
    // Compares through name(), so the spellings live in one place, but a new mode has to be added
    // to this list by hand.
    for (DigitsMode m : {DigitsMode::all, DigitsMode::prose, DigitsMode::dates, DigitsMode::latin})
        if (name(m) == n)
            return m;
    return std::nullopt;
}

bool keypadPersian()
{
    return currentLanguage == AppLanguage::fa && currentDigits == DigitsMode::all && !currentKeypadLatin;
}

LocaleNotifier* LocaleNotifier::instance()
{
    static LocaleNotifier notifier;
    return &notifier;
}

void setCurrentLanguage(AppLanguage language)
{
    if (currentLanguage == language)
        return;
    currentLanguage = language;
    LocaleNotifier::instance()->notify();
}

void setCurrentDigits(DigitsMode mode)
{
    if (currentDigits == mode)
        return;
    currentDigits = mode;
    LocaleNotifier::instance()->notify();
}

void setCurrentKeypadLatin(bool latin)
{
    if (currentKeypadLatin == latin)
        return;
    currentKeypadLatin = latin;
    LocaleNotifier::instance()->notify();
}

} // namespace kivo::l10n
