// Chat notifications: which conversations count as newly unread, then the watcher against the
// local Kivo server with the host's notification channel and the window faked.
#include "chat_ids.h"
#include "features/inbox/chat/chat_notifications.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/chat/chat_screen_model.h"
#include "features/inbox/inbox_state.h"
#include "chat_test_support.h"
#include "wait.h"

#include "../../../core/call_ui/desktop_fakes.h"
#include "core/data/data_providers.h"
#include "core/navigation/navigation.h"
#include "core/platform/host_channels.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::inbox;
using kivo::inbox::test::ids;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Only the id and the count are filled in. The other fields keep their defaults, so the tests
// built on this vary nothing but the unread number.
ChatConversation unread(const QString& id, int n)
{
    ChatConversation c;
    c.id = id;
    c.unread = n;
    return c;
}

TEST(ChatNotify, OnlyGrowingCountsAreNew)
{
    // Counts are compared per id, and an id missing from `known` behaves like zero. So "new" (none
    // to 1) and "grew" (1 to 2) are reported, while "same" (2 to 2), "fell" (3 to 1), "read" (1 to
    // 0) and "quiet" (none to 0) are not. The result follows the order of the list, which is why
    // "new" precedes "grew".
    const QHash<QString, int> known{{"same", 2}, {"grew", 1}, {"fell", 3}, {"read", 1}};
    const QList<ChatConversation> list{unread("same", 2), unread("new", 1), unread("grew", 2), unread("fell", 1),
        unread("read", 0), unread("quiet", 0)};
    EXPECT_EQ(ids(newlyUnread(known, list)), (QStringList{"new", "grew"}));
    // Once a list's own counts are the known ones, the same list reports nothing. A reload without
    // news relies on this.
    EXPECT_TRUE(newlyUnread(unreadCounts(list), list).isEmpty());
}

TEST(ChatNotify, TheRequestNamesTheConversation)
{
    ChatConversation c = unread("42", 1);
    c.participants = {{"A", "a"}, {"B", "b"}};
    // Markup in a message has to reach the request unchanged, neither interpreted nor stripped.
    c.lastBody = "<b>not bold</b>";
    const QVariantMap r = notificationRequest(c, "/icon.png");
    EXPECT_EQ(r.value("title"), "A, B");
    EXPECT_EQ(r.value("body"), "<b>not bold</b>");
    EXPECT_EQ(r.value("action"), "Open");
    // The "chat:" prefix is what openChatFromMac looks for when a notification is clicked, so both
    // sides have to agree on it.
    EXPECT_EQ(r.value("number"), "chat:42");
    EXPECT_EQ(r.value("icon"), "/icon.png");
}

TEST(ChatNotify, TheIconIsOneOfOursInAPrivateFolder)
{
    QTemporaryDir home;
    // The data folder is redirected before the first icon is asked for, so the file is written
    // under the temporary directory and the path check below can hold.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString gold = notificationIconFile("gold");
    ASSERT_FALSE(gold.isEmpty());
    EXPECT_TRUE(gold.startsWith(home.path()));
    EXPECT_TRUE(gold.endsWith("/gold.png"));
    // The mask keeps just the two read bits for group and others, and both must be off. The
    // owner's bits may be anything.
    EXPECT_EQ(QFile(gold).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // A name that is not one of the known icons, even one written as a path, ends at default.png
    // and never becomes part of the file name.
    for (const char* stranger : {"../../etc/passwd", "nope", ""})
        EXPECT_TRUE(notificationIconFile(stranger).endsWith("/default.png")) << stranger;
}

class ChatNotifications : public LocalServerTest {
protected:
    test::ChatFixture f;
    platform::test::FakeHost host;
    call_ui::test::FakeWindow window;
    // Declared after the container fixture and therefore destroyed before it, so no subscription
    // outlives the container it listens to.
    std::vector<state::Subscription> subs;

    void SetUp() override
    {
        LocalServerTest::SetUp();
        host.serve("kivo/notifications");
        // Both overrides are in place before start() listens to the watcher, so the watcher finds
        // the fake host and the fake window from its first read.
        f.c.overrideWith(platform::hostMessengerProvider, state::overrideValue(platform::hostMessengerProvider, host.app()));
        f.c.overrideWith(platform::windowManagerProvider,
            state::overrideValue(platform::windowManagerProvider, static_cast<platform::WindowManager*>(&window)));
    }
    // Signs in, then starts the watcher, then waits for the list. The first loaded list gives the
    // counts that later ones are compared with, so a test must not add messages before this
    // returns.
    void start()
    {
        f.signInAs(server().address(), server().signIn());
        subs.push_back(f.c.listen(chatNotificationsProvider, [](const int&) {}));
        KIVO_WAIT_FOR(f.c.read(chatConversationsProvider).isData());
    }
    // A message from someone else reaches `conversation`, and the list reloads.
    void arrives(const QString& conversation)
    {
        server().request("POST", "/_control/inbox/message",
            QStringLiteral(R"({"conversation": "%1", "sender": "reza", "body": "news"})").arg(conversation).toUtf8());
        f.raise("inbox");
        KIVO_WAIT_FOR(f.c.read(chatConversationsProvider).isData());
    }
    // Lists the "number" of each recorded call in posting order and keeps duplicates, so comparing
    // the whole list also shows that nothing was posted twice.
    QStringList shown()
    {
        QStringList out;
        for (const auto& call : host.callsOf("kivo/notifications"))
            out << call.argument.toMap().value("number").toString();
        return out;
    }
};

TEST_F(ChatNotifications, UnreadAtStartIsQuietAndANewMessageNotifiesOnce)
{
    start();
    arrives("conv-2");
    // The sample inbox already has unread conversations at sign-in. Comparing the exact list
    // proves that they stayed quiet and that conv-2 alone was posted.
    KIVO_WAIT_EQ(shown(), QStringList{"chat:conv-2"});
    const QVariantMap request = host.callsOf("kivo/notifications").first().argument.toMap();
    EXPECT_EQ(request.value("title"), "Reza Karimi, Mina Rahimi");
    EXPECT_EQ(request.value("body"), "news");
    f.raise("connected"); // the same counts again
    arrives("conv-1");
    KIVO_WAIT_EQ(shown(), (QStringList{"chat:conv-2", "chat:conv-1"}));
}

TEST_F(ChatNotifications, TheOpenChatIsQuietOnlyWhileTheUserLooksAtIt)
{
    start();
    // The open chat is set directly, without a screen, so nothing marks conv-1 as read. Its count
    // grows in every round, and the state of the window alone decides whether it notifies.
    f.c.notifier(openChatProvider).set(u"conv-1"_s);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool notified;
    };
    // The cases share one window and run in this order, each starting from the state the previous
    // one left. That is why "hidden" first undoes the minimising and "behind another app" first
    // shows the window again.
    const Case cases[] = {
        {"focused", [&] { window.visible = true; window.minimized = false; window.setFocused(true); }, false},
        {"minimised", [&] { window.userMinimizes(); }, true},
        {"hidden", [&] { window.minimized = false; window.hide(); }, true},
        {"behind another app", [&] { window.show(); window.otherAppInFront(); }, true},
    };
    for (const Case& k : cases) {
        k.arrange();
        // Drops the calls of the earlier cases, so shown() speaks for this one only.
        host.calls.clear();
        arrives("conv-1");
        arrives("conv-3"); // a later notification marks that the first one had its turn
        KIVO_WAIT_FOR(shown().contains("chat:conv-3"));
        EXPECT_EQ(shown().contains("chat:conv-1"), k.notified) << k.what;
    }
}

// Reading a chat lowers its count at once: the next message in it notifies although no server
// event followed the read mark.
TEST_F(ChatNotifications, AChatJustReadNotifiesItsNextMessage)
{
    start();
    window.visible = true;
    window.minimized = false;
    window.setFocused(true);
    {
        ChatScreenModel screen(&f.c);
        screen.setConversationId(u"conv-1"_s);
        screen.setViewing(true);
        // The total falls from 3 to 2 because conv-1 had one unread message. If its recorded count
        // stayed at 1, the next message would raise the real count from 0 to 1, which is no growth
        // against 1, and no notification would come.
        KIVO_WAIT_EQ(f.c.read(unreadChatProvider), 2);
    }
    // The screen is gone by now while the window is still focused, so the chat no longer counts as
    // being looked at.
    arrives("conv-1");
    KIVO_WAIT_EQ(shown(), QStringList{"chat:conv-1"});
}

TEST_F(ChatNotifications, ANewSessionPrimesAgain)
{
    start();
    f.signOut();
    // Signed out, the list settles as empty. If those empty counts remained the baseline, each
    // conversation unread at the next sign-in would look like growth from zero.
    KIVO_WAIT_FOR(f.c.read(chatConversationsProvider).isData());
    start();
    arrives("conv-1");
    // The conversations unread at the new sign-in stay quiet.
    KIVO_WAIT_EQ(shown(), QStringList{"chat:conv-1"});
}

TEST_F(ChatNotifications, ClickingOneOpensItsConversation)
{
    // Window, section and inbox kind all start somewhere else, so each check below needs a real
    // change. No sign-in is needed, because the id is only stored as pending.
    window.visible = false;
    f.c.notifier(navigation::sectionProvider).show(navigation::AppSection::recents);
    f.c.notifier(inboxKindProvider).set(InboxKind::feedback);
    // A number without the chat prefix is refused and leaves the pending chat alone. The window
    // log at the end would also show it if this call had touched the window.
    EXPECT_FALSE(openChatFromMac(f.c, "call:1"));
    EXPECT_EQ(f.c.read(pendingChatProvider), std::nullopt);
    EXPECT_TRUE(openChatFromMac(f.c, "chat:42"));
    EXPECT_EQ(f.c.read(navigation::sectionProvider), navigation::AppSection::voicemail);
    EXPECT_EQ(f.c.read(inboxKindProvider), InboxKind::chat);
    EXPECT_EQ(f.c.read(pendingChatProvider), u"42"_s);
    EXPECT_EQ(window.log, (QStringList{"show", "focus"}));
}

TEST_F(ChatNotifications, DoNotDisturbPostsNothingAndStillRecordsTheCounts)
{
    start();
    const auto client = f.c.read(session::apiProvider);
    // Waits twice: for the server to accept the status, then for the provider to hold it after the
    // event. Without the second wait a message could arrive while the watcher still sees the old
    // status.
    auto setStatus = [&](const QString& status) {
        bool done = false;
        client->setStatus(status, 0, [&](const auto&) { done = true; });
        KIVO_WAIT_FOR(done);
        f.raise("status");
        KIVO_WAIT_FOR(f.c.read(data::ownStatusProvider).isData() && f.c.read(data::ownStatusProvider).settled()->status == status);
    };
    setStatus(u"dnd"_s);
    arrives("conv-1");
    setStatus(u"available"_s);
    // This reload brings the whole list again, conv-1 included. Because conv-1's higher count was
    // recorded during do-not-disturb, only conv-3 has grown.
    arrives("conv-3");
    KIVO_WAIT_FOR(!shown().isEmpty());
    EXPECT_EQ(shown(), QStringList{"chat:conv-3"}) << "what came in during do-not-disturb stays quiet";
}

} // namespace
