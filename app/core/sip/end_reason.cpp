#include "end_reason.h"

#include "core/l10n/translation.h"

namespace kivo::sip {

QString endedTextEnglish(const std::optional<QString>& reason)
{
    const QString r = reason.value_or(QString()).toLower();
    if (r == QLatin1String("busy"))
        return QStringLiteral("Busy");
    if (r == QLatin1String("rejected") || r == QLatin1String("declined"))
        return QStringLiteral("Declined");
    if (r == QLatin1String("unavailable") || r == QLatin1String("not found") || r == QLatin1String("address incomplete"))
        return QStringLiteral("Not available");
    if (r == QLatin1String("no answer") || r == QLatin1String("request timeout"))
        return QStringLiteral("No answer");
    if (r == QLatin1String("answered elsewhere"))
        return QStringLiteral("Answered on another device");
    return QStringLiteral("Call ended");
}

QString endedText(const std::optional<QString>& reason)
{
    return l10n::tr(endedTextEnglish(reason));
}

} // namespace kivo::sip
