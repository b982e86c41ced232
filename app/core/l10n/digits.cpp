/*
 * Converts digits between ASCII and Persian, and decides which ASCII digits of a text may change
 * under a digit mode. localizeDigits first rules out whole texts, then cuts the rest into runs of
 * white space and of other characters and asks convertsToken about each word. Replacement is one
 * character for one, so the length and the spacing stay as they were.
 */
#include "digits.h"

#include <QRegularExpression>

namespace kivo::l10n {
namespace {

constexpr char16_t persianZero = 0x06F0;
constexpr char16_t arabicIndicZero = 0x0660;

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The white-space class of the regular expressions the rules were written against: ASCII
// white space plus the Unicode spaces, line and paragraph separators and the byte-order mark.
bool isSpace(QChar c)
{
    switch (c.unicode()) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

int digitCount(QStringView s)
{
    int n = 0;
    for (QChar c : s)
        n += isAsciiDigit(c);
    return n;
}

bool telephoneLike(QStringView text)
{
    for (QChar c : text) {
        if (!(isSpace(c) || isAsciiDigit(c) || c == u'+' || c == u'(' || c == u')' || c == u'-' || c == u'.'))
            return false;
    }
    return digitCount(text) > 6;
}

// Checks the shape, not the calendar: "2024/03/05" and "99/99/9999" both pass, while "2024/03/05,"
// with its comma does not.
bool isDate(const QString& token)
{
    static const QRegularExpression re(QStringLiteral("\\A\\d{1,4}[/-]\\d{1,2}[/-]\\d{1,4}\\z"));
    return re.match(token).hasMatch();
}

bool isClock(const QString& token)
{
    static const QRegularExpression re(QStringLiteral("\\A\\d{1,2}:\\d{2}(:\\d{2})?\\z"));
    return re.match(token).hasMatch();
}

// Not anchored, so a run such as 1.2.3 counts anywhere in the token.
bool hasVersionRun(const QString& token)
{
    static const QRegularExpression re(QStringLiteral("\\d+\\.\\d+\\.\\d+"));
    return re.match(token).hasMatch();
}

bool hasLatinLetter(QStringView token)
{
    for (QChar c : token) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            return true;
    }
    return false;
}

bool convertsToken(const QString& token, DigitsMode mode)
{
    if (digitCount(token) == 0)
        return false;
    const bool dateOrClock = isDate(token) || isClock(token);
    if (mode == DigitsMode::dates)
        return dateOrClock;
    // Dates and clocks are accepted before the checks below, or prose mode would refuse
    // "2024/03/05" for its eight digits.
    if (dateOrClock)
        return true;
    // These stay Latin even in the mode all: "A12" and "1.2.3" keep their digits.
    if (hasLatinLetter(token) || hasVersionRun(token))
        return false;
    if (mode == DigitsMode::prose && (token.contains(u'+') || digitCount(token) > 6))
        return false;
    return true;
}

} // namespace

QString localizeDigits(const QString& text, AppLanguage language, DigitsMode mode)
{
    if (language != AppLanguage::fa || mode == DigitsMode::latin)
        return text;
    if (digitCount(text) == 0)
        return text;
    // Tested on the whole text, because spaces split a number into words too short for the limit
    // in convertsToken: "021 555 0199" has ten digits but at most four in a word.
    if (mode == DigitsMode::prose && telephoneLike(text))
        return text;

    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype j = i;
        const bool space = isSpace(text[i]);
        // The character at i always fits its own run, so j moves at least one step and the outer
        // loop ends.
        while (j < text.size() && isSpace(text[j]) == space)
            ++j;
        const QString run = text.mid(i, j - i);
        out += (!space && convertsToken(run, mode)) ? toPersianDigits(run) : run;
        i = j;
    }
    return out;
}

QString localizeDigits(const QString& text, AppLanguage language)
{
    return localizeDigits(text, language, currentDigits);
}

QString localDigits(const QString& text) { return localizeDigits(text, currentLanguage); }

QString toPersianDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (isAsciiDigit(c))
            c = QChar(char16_t(persianZero + (c.unicode() - '0')));
    }
    return out;
}

QString toLatinDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= persianZero && u <= persianZero + 9)
            c = QChar(char16_t('0' + (u - persianZero)));
        else if (u >= arabicIndicZero && u <= arabicIndicZero + 9)
            c = QChar(char16_t('0' + (u - arabicIndicZero)));
    }
    return out;
}

} // namespace kivo::l10n
