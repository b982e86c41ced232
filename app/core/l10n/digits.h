#pragma once
// Persian digits: how far a text's ASCII digits become Persian under the digit mode, and the
// plain conversions both ways for the dial pad and for input.
#include "app_language.h"

#include <QString>

namespace kivo::l10n {

// The text with its ASCII digits made Persian as `currentDigits` allows; unchanged unless
// `language` is fa.
QString localizeDigits(const QString& text, AppLanguage language);
// localizeDigits with currentLanguage, for numbers shown without translation.
QString localDigits(const QString& text);
// Every ASCII digit made Persian, whatever the language and mode.
QString toPersianDigits(const QString& text);
// Every Persian (U+06F0..U+06F9) and Arabic-Indic (U+0660..U+0669) digit made ASCII.
QString toLatinDigits(const QString& text);

// The same rules with the mode given, for callers that must not read the global.
QString localizeDigits(const QString& text, AppLanguage language, DigitsMode mode);

} // namespace kivo::l10n
