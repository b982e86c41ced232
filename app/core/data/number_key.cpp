/*
 * Reduces a typed number to a comparable key: foldedDigits drops everything but digits, then
 * keyOfDigits skips the prefix and zeros without copying.
 */
#include "number_key.h"

namespace kivo::data {

void foldedDigits(QStringView number, DigitBuffer& out)
{
    out.clear();
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            out.append(c);
        // The same number typed with Persian or Arabic-Indic digits is the same party.
        else if (u >= 0x06F0 && u <= 0x06F9)
            out.append(QChar(u'0' + (u - 0x06F0)));
        else if (u >= 0x0660 && u <= 0x0669)
            out.append(QChar(u'0' + (u - 0x0660)));
    }
}

// 00989121234567, 989121234567 and 09121234567 all give 9121234567. The length test keeps a
// ten-digit number that merely begins with 98 whole. The result points into the caller's digits,
// which must outlive it.
QStringView keyOfDigits(QStringView digits)
{
    qsizetype from = 0;
    if (digits.startsWith(u"0098"))
        from = 4;
    else if (digits.startsWith(u"98") && digits.size() > 10)
        from = 2;
    while (from < digits.size() && digits.at(from) == QLatin1Char('0'))
        ++from;
    return digits.mid(from);
}

QString numberKey(const QString& number)
{
    if (number.startsWith(QLatin1Char('*')))
        return number;
    DigitBuffer digits;
    foldedDigits(number, digits);
    return keyOfDigits(QStringView(digits.constData(), digits.size())).toString();
}

} // namespace kivo::data
