#pragma once
// The Display and language page as plain rules: which rows of the language section show, the
// holiday icons row's subtitle, the languages and digit modes offered, and the icon picker's grid.
#include "call_settings.h"
#include "core/l10n/app_language.h"

namespace kivo::settings {

QList<Choice> languageChoices(); // each language under its own name
QList<Choice> digitsChoices();

// The digits row belongs to Persian; the keypad's Latin digits matter only while every number
// is in Persian digits.
bool showsDigitsRow(l10n::AppLanguage language);
bool showsKeypadLatinRow(l10n::AppLanguage language, l10n::DigitsMode digits);

// `holidayNow`: a holiday is in force at the moment the page was built.
QString holidayIconsSubtitle(bool holidayNow, bool holidayIconsOn);

// The line below the glass row: why the look is plain where the window draws in software (Qt
// Quick's software renderer, on a computer without graphics acceleration), and when glass
// chosen there shows; nothing where glass is drawn.
QString glassNote(bool softwareRenderer, bool glassOn);

// The picker's grid for an available width: 3 to 6 columns of at least 92 px with 8 px between.
struct IconGrid {
    int columns = 3;
    double cellWidth = 0;
    bool operator==(const IconGrid&) const = default;
};
IconGrid iconGrid(double width);

} // namespace kivo::settings
