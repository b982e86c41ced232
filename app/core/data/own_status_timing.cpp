/*
 * Pure time rules for the user's status: each function works from the values passed in, so the
 * caller keeps the clock, the timer and the set of re-sent codes.
 */
#include "own_status_timing.h"

#include <QTimeZone>

#include <algorithm>

namespace kivo::data {

bool timeLimited(const QString& code)
{
    return code == QLatin1String("dnd") || code == QLatin1String("invisible");
}

int minutesUntilMorning(const QDateTime& now)
{
    // At 23:30 this gives 510 minutes, at 00:30 it gives 1890, barring a clock change.
    const QDateTime local = now.toLocalTime();
    const QDateTime morning(local.date().addDays(1), QTime(8, 0), local.timeZone());
    return int(local.secsTo(morning) / 60);
}

bool needsResend(const api::OwnStatus& status, const QSet<QString>& resent)
{
    return timeLimited(status.status) && status.until <= 0 && !resent.contains(status.status);
}

std::optional<QDateTime> rereadAt(const api::OwnStatus& status, const QDateTime& now)
{
    if (status.until <= 0)
        return std::nullopt;
    const QDateTime end = QDateTime::fromSecsSinceEpoch(status.until);
    if (now.msecsTo(end) < 0)
        return std::nullopt;
    return end.addSecs(2);
}

std::chrono::milliseconds timerStep(const QDateTime& due, const QDateTime& now)
{
    constexpr qint64 day = 24LL * 60 * 60 * 1000;
    // An end 30 hours away gives 24 hours, then 6; one already past gives 0.
    return std::chrono::milliseconds(std::clamp<qint64>(now.msecsTo(due), 0, day));
}

} // namespace kivo::data
