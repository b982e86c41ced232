// The chat providers against the local Kivo server's sample inbox: what they hold signed out and
// signed in, what reloads them, and which client the start channels belong to.
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/inbox_state.h"
#include "chat_test_support.h"
#include "core/data/data_providers.h"
#include "core/data/server_link.h"
#include "wait.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::inbox;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class ChatProviders : public LocalServerTest {
protected:
    test::ChatFixture f;
    // Destroyed before `f`, because members go in reverse order, so the subscriptions end while
    // their container still exists.
    std::vector<state::Subscription> subs;

    // Holds a subscription until the test ends, so the provider stays listened to and its reloads
    // go on. The callback ignores the value because the tests read the provider themselves.
    template <class P>
    void keep(const P& p)
    {
        subs.push_back(f.c.listen(p, [](const auto&) {}));
    }
    // Returns the list once loading has ended. After a failed reload that is still the earlier
    // list; after a failed first load there is none, and the empty result makes a size check fail
    // instead of dereferencing null.
    QList<ChatConversation> conversations()
    {
        const auto v = f.settled(chatConversationsProvider);
        return v.settled() ? *v.settled() : QList<ChatConversation>{};
    }
};

TEST_F(ChatProviders, SignedOutThereIsNothing)
{
    keep(chatConversationsProvider);
    keep(unreadChatProvider);
    const auto v = f.settled(chatConversationsProvider);
    // Being signed out counts as loaded with nothing in it, neither an error nor a load that never
    // ends, so a view needs no special case for it.
    ASSERT_TRUE(v.isData());
    EXPECT_TRUE(v.settled()->isEmpty());
    EXPECT_EQ(f.c.read(unreadChatProvider), 0);
    EXPECT_EQ(f.c.read(meProvider), "");
    EXPECT_FALSE(canSendSms(f.c));
}

TEST_F(ChatProviders, TheListReadsTheServerAndReloadsOnInboxEvents)
{
    f.signInAs(server().address(), server().signIn());
    keep(chatConversationsProvider);
    keep(unreadChatProvider);
    // In the server's order: the newest conversation first.
    const auto list = conversations();
    // The indexing below depends on this size, so the test has to stop here if it is wrong.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].channelId, "sms-1");
    EXPECT_EQ(list[1].id, "conv-1");
    EXPECT_TRUE(list[1].direct);
    EXPECT_EQ(list[1].participants, (QList<ChatParticipant>{{"Reza Karimi", "reza"}}));
    EXPECT_EQ(list[1].lastBody, "See you at the sync");
    EXPECT_GT(list[1].lastMessageAt, 0);
    EXPECT_EQ(list[2].participants.size(), 2);
    EXPECT_EQ(f.c.read(unreadChatProvider), 3);
    EXPECT_TRUE(canSendSms(f.c));

    server().request("POST", "/_control/inbox/message",
        R"({"conversation": "conv-2", "sender": "mina", "senderName": "Mina Rahimi", "body": "One more"})");
    f.raise("voicemail");
    // The new message is already on the server, so a reload caused by this event would raise the
    // total to 4.
    EXPECT_EQ(f.c.read(unreadChatProvider), 3) << "another kind of event leaves the list alone";
    f.raise("inbox");
    KIVO_WAIT_EQ(f.c.read(unreadChatProvider), 4);
    // conv-2 was last in the list before this message and now stands ahead of sms-1 and conv-1.
    EXPECT_EQ(conversations()[0].lastBody, "One more") << "the conversation with news comes first";
}

TEST_F(ChatProviders, AReloadKeepsTheEarlierListWhileItRunsAndAfterItFails)
{
    f.signInAs(server().address(), server().signIn());
    keep(chatConversationsProvider);
    keep(unreadChatProvider);
    ASSERT_EQ(conversations().size(), 3);
    // Scripted after the first load has succeeded, so the failure meets the reload and not the
    // sign-in.
    server().script(QJsonObject{{"path", "/api/phone/inbox/conversations"}, {"status", 500},
        {"json", QJsonObject{{"error", "Inbox is down."}}}});
    f.raise("connected");
    // Read while the reload is still under way: the total is taken from the list already held and
    // does not drop to 0 in between.
    EXPECT_EQ(f.c.read(unreadChatProvider), 3);
    const auto failed = f.settled(chatConversationsProvider);
    EXPECT_EQ(failed.errorMessage(), "Inbox is down.");
    // An error and an earlier value can be present together. Code that shows the list should look
    // at settled() and not take hasError() to mean there is nothing to show.
    ASSERT_TRUE(failed.settled());
    EXPECT_EQ(failed.settled()->size(), 3);
    EXPECT_EQ(f.c.read(unreadChatProvider), 3);
}

// A list that fails at sign-in is not left failed: it is fetched again after 2 s, then 4 s, and
// once it has loaded no more than its events ask for.
TEST_F(ChatProviders, AFirstLoadThatFailsIsFetchedAgainWithGrowingPauses)
{
    // Counts the requests the server has seen for this path, so a retry is noticed whether it
    // succeeds or fails.
    auto asked = [&] { return server().requests(u"/api/phone/inbox/conversations"_s).size(); };
    // Two failures use up the first load and the first retry, so the second retry is the one that
    // loads.
    server().script(QJsonObject{{"path", "/api/phone/inbox/conversations"}, {"status", 500},
        {"json", QJsonObject{{"error", "Inbox is down."}}}, {"times", 2}});
    f.signInAs(server().address(), server().signIn());
    keep(chatConversationsProvider);
    struct Step {
        std::chrono::milliseconds pause;
        bool loaded;
    };
    // After the first failure the pause is 2000 ms and that retry fails too. After the second
    // failure it is 4000 ms and that retry loads the three conversations.
    for (const Step& step : {Step{std::chrono::milliseconds(2000), false}, Step{std::chrono::milliseconds(4000), true}}) {
        const auto failed = f.settled(chatConversationsProvider);
        ASSERT_TRUE(failed.hasError());
        EXPECT_FALSE(failed.settled()) << "nothing to show yet";
        const auto before = asked();
        // Stops one millisecond short, at 1999 ms and then at 3999 ms, to pin the pause from
        // below. The single millisecond that follows has to bring exactly one request.
        f.clock->advance(step.pause - std::chrono::milliseconds(1));
        f.c.flush();
        EXPECT_EQ(asked(), before) << step.pause.count() << " ms: not yet";
        f.clock->advance(std::chrono::milliseconds(1));
        f.c.flush();
        KIVO_WAIT_EQ(asked(), before + 1);
        if (step.loaded) {
            ASSERT_EQ(conversations().size(), 3);
            EXPECT_EQ(f.c.read(unreadChatProvider), 3);
        }
    }
    const auto loaded = asked();
    // Ten minutes is far longer than either pause, so a retry timer still running after the
    // successful load would show up as another request.
    f.clock->advance(std::chrono::minutes(10));
    f.c.flush();
    EXPECT_EQ(asked(), loaded) << "loaded: its events keep it fresh";
}

// A first load cut off before its answer is fetched again as soon as the server answers again,
// without waiting out its pause.
TEST_F(ChatProviders, AFirstLoadThatGotNoAnswerIsFetchedAgainWhenTheServerAnswers)
{
    server().script(QJsonObject{{"path", "/api/phone/inbox/conversations"}, {"close", true}, {"times", 2}});
    f.signInAs(server().address(), server().signIn());
    keep(chatConversationsProvider);
    // The link is listened to before the failure is awaited, so its change to unreachable is
    // followed from the start.
    auto link = f.c.listen(data::serverLinkProvider, [](const auto&) {});
    ASSERT_TRUE(f.settled(chatConversationsProvider).hasError());
    KIVO_WAIT_FOR(!f.c.read(data::serverLinkProvider).reachable);

    // Any answer of the server: here the directory's.
    keep(data::directoryProvider);
    // The fake clock is never advanced in this test, so the pause cannot have run out. The list
    // can only be fetched again because the server became reachable.
    KIVO_WAIT_FOR(f.c.read(data::serverLinkProvider).reachable);
    f.c.flush();
    // Waits for a value and not just for the end of loading, since the failed first load has
    // already ended without one.
    KIVO_WAIT_FOR(f.c.read(chatConversationsProvider).settled() != nullptr);
    EXPECT_EQ(conversations().size(), 3);
}

TEST_F(ChatProviders, AReplyTheModelsCannotReadFailsTheList)
{
    f.signInAs(server().address(), server().signIn());
    // The conversation carries an id and nothing else. One unreadable entry fails the whole list
    // instead of being skipped, and with no earlier list there is nothing to fall back on.
    server().script(QJsonObject{{"path", "/api/phone/inbox/conversations"},
        {"json", QJsonObject{{"conversations", QJsonArray{QJsonObject{{"id", "c"}}}}, {"startChannels", QJsonArray{}}}}});
    keep(chatConversationsProvider);
    const auto v = f.settled(chatConversationsProvider);
    EXPECT_TRUE(v.hasError());
    EXPECT_FALSE(v.settled());
}

TEST_F(ChatProviders, StartChannelsBelongToTheClientThatFetchedThem)
{
    f.signInAs(server().address(), server().signIn());
    keep(chatConversationsProvider);
    ASSERT_EQ(conversations().size(), 3);
    // Kept so the channels can be asked for by client: startChannelsOf() answers for the client it
    // is given, and canSendSms() for the current session.
    const auto first = f.c.read(session::apiProvider);
    ASSERT_TRUE(startChannelsOf(f.c, first));
    EXPECT_EQ(startChannelsOf(f.c, first)->at(0).name, "Office SMS");

    // The half-second delay leaves a gap after the second sign-in in which the new client has no
    // answer yet. The two checks after the sign-in run inside that gap.
    server().script(QJsonObject{{"path", "/api/phone/inbox/conversations"}, {"delay", 0.5},
        {"json", QJsonObject{{"conversations", QJsonArray{}}, {"startChannels", QJsonArray{}}}}});
    f.signInAs(server().address(), server().signIn());
    EXPECT_FALSE(canSendSms(f.c)) << "the other client's channels are not this session's";
    EXPECT_FALSE(startChannelsOf(f.c, f.c.read(session::apiProvider)));
    const auto v = f.settled(chatConversationsProvider);
    ASSERT_TRUE(v.isData());
    // Tells "not fetched yet" (nothing, as above) from "fetched, and there are none" (an empty
    // list). canSendSms() is false for both.
    EXPECT_TRUE(startChannelsOf(f.c, f.c.read(session::apiProvider)));
    EXPECT_FALSE(canSendSms(f.c)) << "a server without start channels offers no SMS";
}

TEST_F(ChatProviders, TheLatestPageOfAConversation)
{
    f.signInAs(server().address(), server().signIn());
    const auto& page = chatMessagesProvider(u"conv-3"_s);
    keep(page);
    auto v = f.settled(page);
    ASSERT_TRUE(v.isData()) << v.errorMessage().toStdString();
    ASSERT_EQ(v.settled()->messages.size(), 2);
    EXPECT_TRUE(v.settled()->messages[0].inbound);
    // The two messages are the whole conversation, so there is no earlier page to offer.
    EXPECT_FALSE(v.settled()->older);

    server().request("POST", "/_control/inbox/message", R"({"conversation": "conv-3", "sender": "+989121234567", "body": "Hello?", "inbound": true})");
    // The inbox event reloads a message page that is being listened to as well as the conversation
    // list, and the new message is last in the page.
    f.raise("inbox");
    v = f.settled(page);
    ASSERT_EQ(v.settled()->messages.size(), 3);
    EXPECT_EQ(v.settled()->messages.last().body, "Hello?");

    const auto& missing = chatMessagesProvider(u"conv-none"_s);
    keep(missing);
    // An unknown id ends as an error with a readable text, not as an empty page that would look
    // like a conversation without messages.
    EXPECT_EQ(f.settled(missing).errorMessage(), "That conversation does not exist.");
}

TEST_F(ChatProviders, TheClientLearnsHowFarTheServerClockIsAhead)
{
    f.signInAs(server().address(), server().signIn());
    const auto client = f.c.read(session::apiProvider);
    EXPECT_FALSE(client->serverClockOffset());
    keep(chatConversationsProvider);
    // Called only to wait until an answer has arrived, since the offset is learned from answers
    // and is unset before the first one.
    conversations();
    const qint64 expected = server().now().toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(client->serverClockOffset());
    // Both clocks are cut to whole seconds and some time passes between the answer and this check,
    // so two seconds of difference are allowed.
    EXPECT_NEAR(double(*client->serverClockOffset()), double(expected), 2.0);
}

TEST(InboxState, StartsEmptyAndOnChats)
{
    // A bare container without session or server is enough, because these providers hold plain
    // view state.
    state::Container c;
    EXPECT_EQ(c.read(inboxKindProvider), InboxKind::chat);
    EXPECT_EQ(c.read(chatLineFilterProvider), std::nullopt);
    EXPECT_FALSE(c.read(voicemailNewOnlyProvider));
    EXPECT_EQ(c.read(voicemailMailboxProvider), "");
    EXPECT_FALSE(c.read(feedbackNewOnlyProvider));
    EXPECT_EQ(c.read(feedbackBoxProvider), "");
    EXPECT_EQ(c.read(voicemailFocusProvider), std::nullopt);
    EXPECT_EQ(c.read(openChatProvider), std::nullopt);
    EXPECT_EQ(c.read(selectedChatProvider), std::nullopt);
    EXPECT_EQ(c.read(pendingChatProvider), std::nullopt);
    EXPECT_EQ(c.read(voicemailFoundProvider), std::nullopt);
    EXPECT_EQ(c.read(feedbackFoundProvider), std::nullopt);

    EXPECT_EQ(c.notifier(chatLineFilterProvider).set(QString()), QString());
    EXPECT_EQ(c.read(chatLineFilterProvider), QString()) << "the empty filter is not the same as none";
}

TEST(InboxState, AClosingChatScreenClearsOnlyItsOwnConversation)
{
    state::Container c;
    auto& open = c.notifier(openChatProvider);
    open.set(u"a"_s);
    open.set(u"b"_s); // the split view built the next screen before the first one closed
    // Closing "a" must not touch "b", which is open by now. An unconditional clear would leave the
    // visible chat counted as closed, and its messages would notify while the user reads them.
    open.clearIf(u"a"_s);
    EXPECT_EQ(c.read(openChatProvider), u"b"_s);
    open.clearIf(u"b"_s);
    EXPECT_EQ(c.read(openChatProvider), std::nullopt);
}

TEST(InboxState, EveryNewConversationRequestIsHeard)
{
    state::Container c;
    int heard = 0;
    auto sub = c.listen(newConversationRequestProvider, [&](const int&) { ++heard; });
    // Every request yields a new number, 0 and then 1, so asking twice in a row is two changes and
    // both are heard. Listening does not report the current value, or `heard` would be 3.
    EXPECT_EQ(c.notifier(newConversationRequestProvider).request(), 0);
    EXPECT_EQ(c.notifier(newConversationRequestProvider).request(), 1);
    EXPECT_EQ(heard, 2);
}

} // namespace
