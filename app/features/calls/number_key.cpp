#include "number_key.h"

#include "core/l10n/digits.h"

namespace kivo::calls {

QString numberKey(const QString& number)
{
    if (number.startsWith(QLatin1Char('*')))
        return number;
    // The same number typed with Persian or Arabic-Indic digits is the same party.
    const QString latin = l10n::toLatinDigits(number);
    QString digits;
    digits.reserve(latin.size());
    for (const QChar c : latin) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    qsizetype from = 0;
    if (digits.startsWith(QLatin1String("0098")))
        from = 4;
    else if (digits.startsWith(QLatin1String("98")) && digits.size() > 10)
        from = 2;
    while (from < digits.size() && digits.at(from) == QLatin1Char('0'))
        ++from;
    return digits.mid(from);
}

} // namespace kivo::calls
