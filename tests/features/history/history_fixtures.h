#pragma once
// Calls of the history built in one line each, for the Calls list's rules.
#include "core/api/call_record.h"

#include <QDateTime>
#include <QTimeZone>

namespace kivo::history::test {

using Dir = api::CallRecordDirection;

// Local noon of 16 Dec 2026 less `minutesAgo`.
inline QDateTime at(int minutesAgo, QDate day = QDate(2026, 12, 16))
{
    return QDateTime(day, QTime(12, 0)).addSecs(-60LL * minutesAgo);
}

inline api::CallRecord call(const QString& id, Dir direction, const QString& number, QDateTime started = at(0),
    bool answered = true)
{
    api::CallRecord c;
    c.id = id;
    c.direction = direction;
    c.number = number;
    c.startedAt = std::move(started);
    c.answered = answered;
    c.outcome = answered ? QStringLiteral("ANSWERED") : QStringLiteral("NO ANSWER");
    return c;
}

inline api::CallRecord missed(const QString& id, const QString& number, QDateTime started = at(0))
{
    return call(id, Dir::inbound, number, std::move(started), false);
}

} // namespace kivo::history::test
