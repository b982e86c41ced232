/*
 * Turns messages, oldest first, into timeline rows: a time row where the day changes or a long gap
 * lies, and a message row that knows whether it opens or closes a run.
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

bool sameRun(const ChatMessage& a, const ChatMessage& b)
{
    return a.sender == b.sender && a.inbound == b.inbound && localDay(a.createdAt) == localDay(b.createdAt)
        && qAbs(b.createdAt - a.createdAt) < runGapSeconds;
}

QList<ChatRow> chatRows(const QList<ChatMessage>& messages, const QString& me)
{
    // Later matches overwrite earlier ones, so the last own message in list order wins.
    qint64 lastOwnId = -1;
    for (const ChatMessage& m : messages) {
        if (m.sender.compare(me, Qt::CaseInsensitive) == 0)
            lastOwnId = m.id;
    }
    QList<ChatRow> rows;
    rows.reserve(messages.size() * 2);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const ChatMessage& m = messages[i];
        const ChatMessage* p = i > 0 ? &messages[i - 1] : nullptr;
        const ChatMessage* n = i + 1 < messages.size() ? &messages[i + 1] : nullptr;
        // These conditions also end a run in sameRun, so a message under a time row opens a new
        // run. A change of sender alone opens a run without a time row.
        if (!p || localDay(p->createdAt) != localDay(m.createdAt) || m.createdAt - p->createdAt >= runGapSeconds)
            rows.append(ChatTimeRow{m.createdAt});
        rows.append(ChatMessageRow{m, m.sender.compare(me, Qt::CaseInsensitive) == 0, !p || !sameRun(*p, m),
            !n || !sameRun(m, *n), m.id == lastOwnId});
    }
    return rows;
}

} // namespace kivo::inbox
