#pragma once
// A user's call history as the benchmarks load it.
#include "core/api/call_record.h"

#include <QList>
#include <QRandomGenerator>

namespace kivo::bench {

// Newest first, a few minutes apart over many days; callers repeat, some calls miss, some are
// recorded, and every 40th belongs to one of a few rooms.
inline QList<api::CallRecord> history(int count)
{
    QRandomGenerator random(7);
    QList<api::CallRecord> out;
    out.reserve(count);
    QDateTime at(QDate(2026, 12, 16), QTime(18, 0));
    QString number = QStringLiteral("09121234567");
    for (int i = 0; i < count; ++i) {
        api::CallRecord c;
        c.id = QStringLiteral("1765%1.%2").arg(100000 + i).arg(i);
        at = at.addSecs(-60 * int(random.bounded(1, 90)));
        c.startedAt = at;
        c.duration = std::chrono::seconds(random.bounded(0, 600));
        if (random.bounded(3) != 0) // a new caller two times in three
            number = i % 4 == 0 ? QStringLiteral("+98 912 %1").arg(random.bounded(1000000, 9999999))
                                : QStringLiteral("0912%1").arg(random.bounded(1000000, 9999999));
        c.number = i % 9 == 0 ? QString::number(100 + i % 40) : number;
        c.direction = i % 9 == 0 ? api::CallRecordDirection::internal
                                 : (i % 2 ? api::CallRecordDirection::inbound : api::CallRecordDirection::outbound);
        c.answered = i % 5 != 0;
        if (i % 6 == 0)
            c.recordings = {QStringLiteral("in"), QStringLiteral("out")};
        if (i % 40 == 0)
            c.roomId = QStringLiteral("room-%1").arg(i % 200);
        out.append(c);
    }
    return out;
}

} // namespace kivo::bench
