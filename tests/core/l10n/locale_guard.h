#pragma once
// Sets the global language, digit mode and keypad mirrors for one test and puts them back after.
#include "core/l10n/app_language.h"

#include <QString>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kivo::l10n::test {

class LocaleGuard {
public:
    LocaleGuard(AppLanguage language, DigitsMode digits = DigitsMode::all, bool keypadLatin = false)
        : m_language(currentLanguage)
        , m_digits(currentDigits)
        , m_keypad(currentKeypadLatin)
    {
        currentLanguage = language;
        currentDigits = digits;
        currentKeypadLatin = keypadLatin;
    }
    ~LocaleGuard()
    {
        currentLanguage = m_language;
        currentDigits = m_digits;
        currentKeypadLatin = m_keypad;
    }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    AppLanguage m_language;
    DigitsMode m_digits;
    bool m_keypad;
};

} // namespace kivo::l10n::test
