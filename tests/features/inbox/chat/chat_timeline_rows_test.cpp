// Time rows and runs of bubbles: an hour apart, across local midnight, another sender or
// another direction start anew.
#include "features/inbox/chat/chat_timeline_rows.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace kivo::inbox;

namespace {

// Local times, so the rows' local dates hold in any time zone the test runs in.
qint64 local(int hour, int minute, int second = 0, int day = 10)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second)).toSecsSinceEpoch();
}

ChatMessage msg(qint64 id, const char* sender, qint64 at, bool inbound = false)
{
    ChatMessage m;
    m.id = id;
    m.sender = QString::fromUtf8(sender);
    m.createdAt = at;
    m.inbound = inbound;
    return m;
}

// "T" for a time row, "m" / "M" for a message row that starts a run ("M"), then "<" when it
// ends its run, and "*" for the user's newest message.
QString shape(const QList<ChatRow>& rows)
{
    QStringList out;
    for (const ChatRow& r : rows) {
        if (std::holds_alternative<ChatTimeRow>(r)) {
            out << QStringLiteral("T");
            continue;
        }
        const auto& m = std::get<ChatMessageRow>(r);
        QString s = m.firstOfRun ? QStringLiteral("M") : QStringLiteral("m");
        if (m.lastOfRun)
            s += u'<';
        if (m.lastOwn)
            s += u'*';
        out << s;
    }
    return out.join(u' ');
}

} // namespace

TEST(ChatTimelineRows, TimeRowsAndRuns)
{
    struct Row {
        const char* name;
        QList<ChatMessage> messages;
        const char* expected;
    };
    const Row rows[] = {
        {"empty", {}, ""},
        {"one message: a time row and a run of one", {msg(1, "reza", local(9, 0))}, "T M<"},
        {"3599 s apart stay one run", {msg(1, "reza", local(9, 0)), msg(2, "reza", local(9, 59, 59))}, "T M m<"},
        {"3600 s apart: a time row and two runs", {msg(1, "reza", local(9, 0)), msg(2, "reza", local(10, 0))},
            "T M< T M<"},
        {"seconds apart across local midnight", {msg(1, "reza", local(23, 59, 50, 9)), msg(2, "reza", local(0, 0, 5))},
            "T M< T M<"},
        {"another sender: a new run, no time row", {msg(1, "reza", local(9, 0)), msg(2, "sara", local(9, 1))},
            "T M< M<*"},
        {"senders compare case and all", {msg(1, "reza", local(9, 0)), msg(2, "Reza", local(9, 1))}, "T M< M<"},
        {"the same sender coming in from outside starts a run",
            {msg(1, "+98912", local(9, 0), true), msg(2, "+98912", local(9, 1), false)}, "T M< M<"},
        {"only the user's newest message is marked",
            {msg(1, "SARA", local(9, 0)), msg(2, "sara", local(9, 1)), msg(3, "reza", local(9, 2))}, "T M< M<* M<"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(shape(chatRows(r.messages, QStringLiteral("sara"))), QString::fromUtf8(r.expected)) << r.name;
}

TEST(ChatTimelineRows, MineIgnoresCaseAndTimeRowsCarryTheirMessagesTime)
{
    const auto rows = chatRows({msg(1, "Sara", local(9, 0)), msg(2, "reza", local(11, 0))}, QStringLiteral("sara"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(std::get<ChatMessageRow>(rows[1]).mine);
    EXPECT_FALSE(std::get<ChatMessageRow>(rows[3]).mine);
    EXPECT_EQ(std::get<ChatTimeRow>(rows[2]).at, local(11, 0));
}
