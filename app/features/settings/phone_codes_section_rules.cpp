/*
 * Builds the texts of one service code's row and decides whether a tap may dial it, keeping no
 * state between calls.
 */
#include "phone_codes_section_rules.h"

#include "core/l10n/digits.h"
#include "core/l10n/translation.h"

namespace kivo::settings {

QString phoneCodeSubtitle(const api::PhoneCode& code)
{
    if (code.number.isEmpty())
        return code.description;
    // A label equal to the number is dropped, or the row would show it twice.
    if (!code.label.isEmpty() && code.label != code.number)
        return code.label + l10n::partsSeparator + code.number;
    return code.number;
}

QString phoneCodeTag(const api::PhoneCode& code)
{
    static const QString follows = QStringLiteral(" + number");
    QString text = code.dial;
    const qsizetype at = text.indexOf(follows);
    if (at >= 0)
        text.replace(at, follows.size(), QStringLiteral(" + ") + l10n::translate(QStringLiteral("number"), l10n::currentLanguage));
    return l10n::localizeDigits(text, l10n::currentLanguage);
}

bool phoneCodeDials(const api::PhoneCode& code, bool anyLineRegistered)
{
    // A dial text of "*72 + number" differs from the code "*72", so that row does not dial.
    return anyLineRegistered && code.dial == code.code;
}

} // namespace kivo::settings
