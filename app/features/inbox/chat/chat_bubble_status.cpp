/*
 * The first case that applies wins, so a failed, missing or pending delivery hides the readers,
 * and just a line about readers can be tapped open.
 */
#include "chat_bubble_status.h"

#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"

#include <QDateTime>

namespace kivo::inbox {

BubbleStatus bubbleStatus(const BubbleStatusInput& in)
{
    using l10n::tr;
    if (in.delivery == QLatin1String("failed"))
        return {tr(QStringLiteral("Not delivered")), false};
    if (in.delivery == QLatin1String("none"))
        return {tr(QStringLiteral("Not sent: no webhook")), false};
    if (in.delivery == QLatin1String("pending"))
        return {tr(QStringLiteral("Sending…")), false};
    if (in.readTimes.isEmpty())
        return {};
    // A conversation that is not direct but has one other person falls through to the plain line,
    // without a count.
    if (!in.direct && in.otherParticipants > 1) {
        const QString count = QStringLiteral("%1/%2").arg(in.readTimes.size()).arg(in.otherParticipants);
        return {tr(QStringLiteral("Seen by")) + u' ' + tr(count), true};
    }
    QString text = tr(QStringLiteral("Seen"));
    // Below 1 the time is unknown and no clock is added.
    if (const qint64 at = in.readTimes.first(); at >= 1)
        text += l10n::partsSeparator + l10n::formatClock(QDateTime::fromSecsSinceEpoch(at));
    return {text, true};
}

} // namespace kivo::inbox
