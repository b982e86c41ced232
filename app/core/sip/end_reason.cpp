#include "end_reason.h"

#include "core/sip/ua/ua_types.h"

namespace kivo::sip {

EndReason endReasonOf(const std::optional<QString>& reason)
{
    const QString r = reason.value_or(QString()).toLower();
    if (r == QLatin1String("busy"))
        return EndReason::busy;
    if (r == QLatin1String("rejected") || r == QLatin1String("declined"))
        return EndReason::declined;
    if (r == QLatin1String("unavailable") || r == QLatin1String("not found") || r == QLatin1String("address incomplete"))
        return EndReason::notAvailable;
    if (r == QLatin1String("no answer") || r == QLatin1String("request timeout"))
        return EndReason::noAnswer;
    if (r == answeredElsewhereReason)
        return EndReason::answeredElsewhere;
    if (r == causes::MediaError.toLower())
        return EndReason::noAudio;
    return EndReason::ended;
}

} // namespace kivo::sip
