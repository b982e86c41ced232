#pragma once
// When the user's own status ends and what the status reader does about it: the minutes to
// 08:00 tomorrow, the one re-send of a time-limited status that came back without an end, and
// the end timer, which a single Qt timer cannot hold for long ends.
#include "core/api/endpoint_results.h"

#include <QDateTime>
#include <QSet>
#include <chrono>
#include <optional>

namespace kivo::data {

// "dnd" and "invisible" never stay without an end.
bool timeLimited(const QString& code);

// Whole minutes from `now` to 08:00 local time on the next calendar day (also after midnight).
int minutesUntilMorning(const QDateTime& now);

// True when `status` is time-limited, has no end, and was not re-sent in this session yet
// (`resent`): a server that keeps dropping the end cannot make the reader loop.
bool needsResend(const api::OwnStatus& status, const QSet<QString>& resent);

// When the status should be read again: 2 s after its end; none without an end or when the
// end has passed.
std::optional<QDateTime> rereadAt(const api::OwnStatus& status, const QDateTime& now);

// The next delay towards `due`: at most a day, so a far end is reached in several steps.
std::chrono::milliseconds timerStep(const QDateTime& due, const QDateTime& now);

} // namespace kivo::data
