/*
 * Turns a sorted message list into display rows, adding time rows and marking where each sender's
 * run starts and ends. chatRows() works out the local dates first, then compares each message with
 * its neighbours.
 */
#include "chat_timeline_rows.h"

#include <QDateTime>

namespace kivo::inbox {

namespace {
QDate localDay(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).date();
}
} // namespace

namespace {
// With the local dates worked out already: a date takes a time-zone lookup, once per message.
bool sameRun(const ChatMessage& a, QDate aDay, const ChatMessage& b, QDate bDay)
{
    // A gap of exactly 3600 seconds already splits the run, in step with the `>=` test for time
    // rows.
    return a.sender == b.sender && a.inbound == b.inbound && aDay == bDay && qAbs(b.createdAt - a.createdAt) < runGapSeconds;
}
} // namespace

bool sameRun(const ChatMessage& a, const ChatMessage& b)
{
    return sameRun(a, localDay(a.createdAt), b, localDay(b.createdAt));
}

QList<ChatRow> chatRows(const QList<ChatMessage>& messages, const QString& me)
{
    qint64 lastOwnId = -1;
    for (const ChatMessage& m : messages) {
        // Later matches overwrite earlier ones, leaving the newest own message; -1 means there is
        // none.
        if (m.sender.compare(me, Qt::CaseInsensitive) == 0)
            lastOwnId = m.id;
    }
    QList<QDate> days;
    days.reserve(messages.size());
    for (const ChatMessage& m : messages)
        days.append(localDay(m.createdAt));
    QList<ChatRow> rows;
    rows.reserve(messages.size() * 2);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const ChatMessage& m = messages[i];
        const bool first = i == 0, last = i + 1 == messages.size();
        // One sender's messages at 10:00, 10:20 and 11:20 get time rows before the first and
        // third; the first two form one run and the third stands alone.
        if (first || days[i - 1] != days[i] || m.createdAt - messages[i - 1].createdAt >= runGapSeconds)
            rows.append(ChatTimeRow{m.createdAt});
        rows.append(ChatMessageRow{m, m.sender.compare(me, Qt::CaseInsensitive) == 0,
            first || !sameRun(messages[i - 1], days[i - 1], m, days[i]),
            last || !sameRun(m, days[i], messages[i + 1], days[i + 1]), m.id == lastOwnId});
    }
    return rows;
}

} // namespace kivo::inbox
