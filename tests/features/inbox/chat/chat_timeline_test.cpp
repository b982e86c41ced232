// The merged timeline of one conversation: older pages until the history ends, a jumped window
// and its newer pages, messages being sent with local ids, and the anchor the view keeps still.
#include "features/inbox/chat/chat_timeline.h"

#include <gtest/gtest.h>

using namespace kivo::inbox;

namespace {

// Times grow with the ids, a minute for each, so the order by id and the order by time agree.
// Message 25 is at 1,001,500, which the jumps to a day rely on.
ChatMessage msg(qint64 id, const char* sender = "reza")
{
    ChatMessage m;
    m.id = id;
    m.sender = QString::fromUtf8(sender);
    m.body = QStringLiteral("m%1").arg(id);
    m.createdAt = 1'000'000 + id * 60;
    return m;
}

// Both ends are included: range(11, 20) is ten messages.
QList<ChatMessage> range(qint64 from, qint64 to)
{
    QList<ChatMessage> out;
    for (qint64 id = from; id <= to; ++id)
        out << msg(id);
    return out;
}

QList<qint64> ids(const ChatTimeline& t)
{
    QList<qint64> out;
    for (const ChatMessage& m : t.messages())
        out << m.id;
    return out;
}

LatestChatPage latest(qint64 from, qint64 to, bool older)
{
    return {range(from, to), older};
}

} // namespace

// A list that has not loaded and a loaded list without messages are different states: hasList()
// tells them apart, while startOlder() gives nothing in either.
TEST(ChatTimeline, NothingToShowUntilThePageLoads)
{
    ChatTimeline t(QStringLiteral("sara"));
    EXPECT_FALSE(t.hasList());
    EXPECT_FALSE(t.startOlder());
    t.setLatest({});
    EXPECT_TRUE(t.hasList());
    EXPECT_TRUE(t.messages().isEmpty());
    EXPECT_FALSE(t.startOlder()) << "nothing is loaded, so there is nothing to page back from";
}

// startOlder() hands out the oldest loaded id as the point to page back from and blocks a second
// request until olderArrived() or olderFailed() is called. The history ends when a page says so or
// when it brings no id that is new, since asking again from the same id would go on without end.
TEST(ChatTimeline, OlderPagesUntilTheHistoryEnds)
{
    struct Row {
        const char* name;
        QList<ChatMessage> page;
        std::optional<bool> older;
        bool expectedHasOlder;
    };
    const Row rows[] = {
        {"a page that says more exist", range(1, 10), true, true},
        {"a page that says none", range(1, 10), false, false},
        {"a page that says nothing counts as more", range(1, 10), std::nullopt, true},
        {"an empty page ends the history", {}, true, false},
        {"a page only of loaded ids ends the history, whatever it says", range(11, 12), true, false},
    };
    for (const Row& r : rows) {
        ChatTimeline t;
        t.setLatest(latest(11, 20, true));
        const auto before = t.startOlder();
        ASSERT_EQ(before, 11) << r.name;
        EXPECT_FALSE(t.startOlder()) << r.name << ": one older request at a time";
        t.olderArrived(*before, r.page, r.older);
        EXPECT_EQ(t.hasOlder(), r.expectedHasOlder) << r.name;
        // Ids below 11 are the new ones, so the first three rows reach 20 messages, while the
        // empty page and the page of 11 and 12 stay at 10.
        EXPECT_EQ(t.messages().size(), 10 + std::count_if(r.page.begin(), r.page.end(), [](auto& m) { return m.id < 11; }))
            << r.name;
        EXPECT_EQ(t.startOlder().has_value(), r.expectedHasOlder) << r.name;
    }
}

// A failure frees the request without moving the starting point or ending the history, so the next
// try asks from 11 again.
TEST(ChatTimeline, AFailedOlderPageIsAskedForAgain)
{
    ChatTimeline t;
    t.setLatest(latest(11, 20, true));
    ASSERT_TRUE(t.startOlder());
    t.olderFailed();
    EXPECT_EQ(t.startOlder(), 11);
}

TEST(ChatTimeline, AJumpIntoAWindowWithNewerMessages)
{
    ChatTimeline t;
    t.setLatest(latest(90, 100, true));
    kivo::api::ChatPage page;
    page.newer = true;
    page.older = true;
    // The page carries the flags and the messages come beside it. The last two arguments are the
    // message asked for and a time, with 0 for the one not used.
    const auto target = t.jumpArrived(page, range(20, 40), 30, 0);
    EXPECT_EQ(target, 30);
    EXPECT_TRUE(t.detached());
    EXPECT_EQ(t.anchor(), 30);
    EXPECT_TRUE(t.anchorHeld());
    EXPECT_EQ(ids(t).first(), 20);
    EXPECT_EQ(ids(t).last(), 40) << "only the window shows, not the newest page";

    // A message that arrives meanwhile waits until the window reaches it.
    t.setLatest(latest(90, 101, true));
    EXPECT_EQ(t.messages().last().id, 40);

    // At the bottom, follow(true) would otherwise move the anchor to the newest message and pull
    // the view away from the jump's target.
    t.follow(true);
    EXPECT_EQ(t.anchor(), 30) << "a jump holds the anchor";

    // The newer request starts one past the window's last id, 40 + 1, and like the older one it
    // blocks a second until its page arrives.
    EXPECT_EQ(t.startNewer(), 41);
    EXPECT_FALSE(t.startNewer());
    // The page overlaps the window at 38 to 40; the count at the end shows that these are not
    // added twice.
    t.newerArrived(41, range(38, 60), true);
    EXPECT_TRUE(t.detached());
    EXPECT_EQ(t.messages().last().id, 60);
    EXPECT_EQ(t.startNewer(), 61);
    // The window now ends at 89, right before the newest page's 90, and the page says nothing
    // newer follows, so the two are joined: 20 to 101 is 82 messages.
    t.newerArrived(61, range(61, 89), false);
    EXPECT_FALSE(t.detached()) << "the window reached the newest messages";
    EXPECT_EQ(ids(t).size(), 101 - 20 + 1) << "the window and the newest page, each message once";
}

// The choice goes in order: the page's own anchor, then the message asked for, then the first
// message at or after the time, and the page's last when none of these fits. A time one second
// before message 25 skips 24, which is 59 seconds earlier.
TEST(ChatTimeline, WhichMessageAJumpShows)
{
    struct Row {
        const char* name;
        std::optional<qint64> anchor;
        qint64 around, at;
        std::optional<qint64> expected;
    };
    const qint64 at25 = msg(25).createdAt;
    const Row rows[] = {
        {"the page's anchor wins", 33, 30, 0, 33},
        {"the message asked for", std::nullopt, 30, 0, 30},
        {"a message the page lacks: its last", std::nullopt, 99, 0, 40},
        {"a day: its first message", std::nullopt, 0, at25 - 1, 25},
        {"a day after every message: the last", std::nullopt, 0, msg(50).createdAt, 40},
    };
    for (const Row& r : rows) {
        ChatTimeline t;
        t.setLatest(latest(90, 100, true));
        kivo::api::ChatPage page;
        page.anchor = r.anchor;
        EXPECT_EQ(t.jumpArrived(page, range(20, 40), r.around, r.at), r.expected) << r.name;
        EXPECT_FALSE(t.detached()) << r.name << ": a page that says nothing newer is merged with the newest";
        EXPECT_EQ(t.messages().last().id, 100) << r.name;
    }
    ChatTimeline t;
    t.setLatest(latest(90, 100, true));
    // No target comes back, and the newest page's 11 messages, 90 to 100, stay as they were.
    EXPECT_FALSE(t.jumpArrived({}, {}, 30, 0)) << "an empty page changes nothing";
    EXPECT_EQ(t.messages().size(), 11);
}

// Leaving the window also releases the anchor the jump held. With none set, even follow(false) has
// to pick one, or the view would have nothing to keep still.
TEST(ChatTimeline, BackToTheLatestDropsTheWindow)
{
    ChatTimeline t;
    t.setLatest(latest(90, 100, true));
    kivo::api::ChatPage page;
    page.newer = true;
    t.jumpArrived(page, range(20, 40), 30, 0);
    t.toLatest();
    EXPECT_FALSE(t.detached());
    EXPECT_FALSE(t.anchorHeld());
    EXPECT_EQ(t.messages().first().id, 90);
    EXPECT_TRUE(t.hasOlder()) << "the newest page's word again";
    t.follow(false);
    EXPECT_EQ(t.anchor(), 100) << "with no anchor set it takes the newest message";
}

// follow() is told whether the view is at the bottom. Away from it the anchor stays at 10 when 11
// arrives, so what is being read does not move.
TEST(ChatTimeline, TheAnchorFollowsOnlyAtTheBottom)
{
    ChatTimeline t;
    t.setLatest(latest(1, 10, false));
    t.follow(true);
    EXPECT_EQ(t.anchor(), 10);
    t.setLatest(latest(1, 11, false));
    t.follow(false);
    EXPECT_EQ(t.anchor(), 10) << "reading above: a new message comes in below the anchor";
    t.follow(true);
    EXPECT_EQ(t.anchor(), 11);
}

// A sent message has two ids in turn: the local one it is shown under, then the server's, tied to
// it by sentAs(). The pending copy goes when a newest page holds the server's id, not at the
// answer, so the message is not missing in between.
TEST(ChatTimeline, SentMessagesKeepTheirRowUntilTheServersCopyArrives)
{
    ChatTimeline t(QStringLiteral("sara"));
    t.setLatest(latest(1, 10, false));
    const qint64 local = firstLocalId;
    t.addPending(local, QStringLiteral("hello"), 5);
    t.addPending(firstLocalId + 1, QStringLiteral("again"), 5);
    EXPECT_EQ(t.messages().at(10).id, local);
    EXPECT_EQ(t.messages().at(10).sender, QStringLiteral("sara"));

    t.sentAs(local, 11);
    EXPECT_TRUE(t.isPending(local)) << "until the newest page holds it";
    EXPECT_EQ(t.identityOf(11), local);
    LatestChatPage page = latest(1, 10, false);
    page.messages << msg(11, "sara");
    t.setLatest(page);
    EXPECT_FALSE(t.isPending(local));
    // Ten loaded messages, the server's 11 and the second pending one make 12.
    EXPECT_EQ(t.messages().size(), 12) << "the server's copy once, and the other pending one";
    // The tie outlives the pending copy, so a view that keys its rows by identity sees the same
    // row and does not remove one and insert another.
    EXPECT_EQ(t.identityOf(11), local) << "the row keeps its identity";
}

TEST(ChatTimeline, NoGhostBubbles)
{
    ChatTimeline t(QStringLiteral("sara"));
    t.setLatest(latest(1, 10, false));
    const qint64 unnumbered = firstLocalId;
    t.addPending(unnumbered, QStringLiteral("no id"), 5);
    // A server id of 0 means the send went through without a number. No later message can be
    // matched to it, so the next newest page removes the pending copy.
    t.sentAs(unnumbered, 0);
    EXPECT_TRUE(t.isPending(unnumbered)) << "shown until the page reloads";
    LatestChatPage page = latest(1, 10, false);
    page.messages << msg(11, "sara");
    t.setLatest(page);
    EXPECT_FALSE(t.isPending(unnumbered)) << "the reloaded page has the server's copy";
    EXPECT_EQ(t.messages().size(), 11);

    const qint64 refused = firstLocalId + 1;
    t.addPending(refused, QStringLiteral("refused"), 5);
    t.sendFailed(refused);
    // The same reload that cleared the unnumbered message leaves this one, since a refused message
    // has no server copy to replace it.
    t.setLatest(page);
    ASSERT_TRUE(t.isPending(refused)) << "a failed message stays, marked";
    EXPECT_EQ(t.messages().last().delivery, QStringLiteral("failed"));
}

// The mark compares the newest server id with the last one marked read. Before a page loads there
// is nothing to mark, and a pending message's local id must not count, or the server would be told
// of an id it does not know.
TEST(ChatTimeline, ReadMarksFollowTheNewestPage)
{
    ChatTimeline t;
    EXPECT_FALSE(t.needsReadMark());
    t.setLatest(latest(1, 10, false));
    EXPECT_TRUE(t.needsReadMark());
    t.markedRead(t.newestId());
    EXPECT_FALSE(t.needsReadMark());
    t.addPending(firstLocalId, QStringLiteral("mine"), 5);
    EXPECT_FALSE(t.needsReadMark()) << "a message being sent is not the server's";
    t.setLatest(latest(1, 11, false));
    EXPECT_TRUE(t.needsReadMark());
}
