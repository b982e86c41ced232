// The one texting hook once the root has bound it, against the local server: an SMS from a Calls
// row or the caller page starts on the server's only channel and opens the Inbox on it; a quick
// reply to a colleague or to an outside number is posted once, into the conversation the server
// made, with its text, and a refusal opens nothing.
#include "core/call_ui/texting.h"
#include "core/data/data_providers.h"
#include "core/navigation/navigation.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/chat/chat_sends.h"
#include "features/inbox/inbox_state.h"
#include "provider_test_support.h"
#include "root/texting_seams.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets its own container with the texting seams bound in SetUp, and reads the hook back
// from it through textingProvider. Signing in is left to the tests, so that they can check the
// signed-out answers first.
class TextingAgainstServer : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        root::bindTextingSeams(f.c);
        m_directory = f.c.listen(data::directoryProvider, [](const auto&) {});
    }
    call_ui::Texting texting() { return f.c.read(call_ui::textingProvider); }
    // Filters the server's recorded requests for the path down to POSTs and parses each recorded
    // body, which is a string, back into an object. A body that is not a JSON object comes out as
    // an empty one, so it still counts towards the size but fails a comparison of its contents.
    QJsonArray posts(const QString& path)
    {
        QJsonArray out;
        for (const QJsonValue& r : server().requests(path))
            if (r[u"method"_s].toString() == u"POST"_s)
                out.append(QJsonDocument::fromJson(r[u"body"_s].toString().toUtf8()).object());
        return out;
    }
    // Sends the reply and waits for its outcome.
    QString reply(const QString& number, const QString& text)
    {
        // Success is reported as an empty string, so the starting value has to be something else
        // for the wait to tell "no answer yet" from success.
        QString outcome = u"none"_s;
        texting().quickReply(number, text, [&](const QString& failure) { outcome = failure; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome != u"none"_s; }, 10000));
        return outcome;
    }

    ProviderFixture f;
    // Declared after the fixture that owns the container, so it is destroyed first, while the
    // container it listens to still exists.
    state::Subscription m_directory;
};

TEST_F(TextingAgainstServer, AQuickReplyIsPostedOnceIntoTheConversationTheServerMade)
{
    EXPECT_FALSE(texting().canQuickReply(u"102"_s)) << "signed out";
    f.signIn(server().address(), server().signIn());
    f.settled(data::directoryProvider);
    EXPECT_TRUE(texting().canQuickReply(u"102"_s)) << "a colleague at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return texting().canQuickReply(u"09121234567"_s); }, 10000))
        << "an outside number once the server has named its SMS channels";
    // Asked after the channels have arrived, so the refusal is about the number itself and not
    // about data still loading.
    EXPECT_FALSE(texting().canQuickReply(u"12345"_s));

    // started is the exact body expected when the conversation is created: a colleague is given by
    // username, an outside number by SMS channel and external number.
    struct Row {
        const char* number;
        QJsonObject started;
        const char* text;
    };
    const Row rows[] = {
        {"102", QJsonObject{{"usernames", QJsonArray{"reza"}}}, "I'll call you back."},
        {"09121234567", QJsonObject{{"channel", "sms-1"}, {"external", "09121234567"}}, "I'm in a meeting."},
    };
    for (const Row& r : rows) {
        // The counts below are per row: without clearing, the second row would find two
        // conversation POSTs, its own and the first row's.
        server().clearRequests();
        EXPECT_EQ(reply(QString::fromUtf8(r.number), QString::fromUtf8(r.text)), QString()) << r.number;
        const QJsonArray started = posts(u"/api/phone/inbox/conversations"_s);
        ASSERT_EQ(started.size(), 1) << r.number;
        EXPECT_EQ(started[0].toObject(), r.started) << r.number;
        const QJsonArray sent = posts(u"/api/phone/inbox/messages"_s);
        ASSERT_EQ(sent.size(), 1) << r.number << ": posted once";
        EXPECT_EQ(sent[0][u"body"_s].toString(), QString::fromUtf8(r.text)) << r.number;
        const QString conversation = sent[0][u"conversation"_s].toString();
        EXPECT_TRUE(conversation.startsWith(u"conv-"_s)) << r.number << ": the server's new conversation";
        // Both rows share one container, so the list may still hold the first row's send; last()
        // picks the one just made.
        const QList<inbox::OutgoingText> sends = f.c.read(inbox::chatSendsProvider);
        ASSERT_FALSE(sends.isEmpty());
        EXPECT_EQ(sends.last().conversation, conversation) << "through the chats' own send";
        EXPECT_EQ(sends.last().stage, inbox::OutgoingText::Stage::sent);
    }
}

TEST_F(TextingAgainstServer, AnSmsStartsOnTheOnlyChannelAndOpensTheInboxOnIt)
{
    EXPECT_FALSE(texting().canSendSms()) << "signed out";
    // The chats' list names the channels, as the Inbox's badge has it load in the app.
    const state::Subscription chats = f.c.listen(inbox::chatConversationsProvider, [](const auto&) {});
    f.signIn(server().address(), server().signIn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return texting().canSendSms(); }, 10000))
        << "once the server has named its SMS channels";
    // Stays empty unless the picker callback is called with choices.
    QVariantList asked;
    QString outcome = u"none"_s;
    call_ui::startSms(f.c, u"09121234567"_s, [&](const QVariantList& choices) { asked = choices; },
        [&](const QString& failure) { outcome = failure; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome != u"none"_s; }, 10000));
    EXPECT_EQ(outcome, QString());
    EXPECT_TRUE(asked.isEmpty()) << "one channel: nothing to pick";
    const QJsonArray started = posts(u"/api/phone/inbox/conversations"_s);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].toObject(), (QJsonObject{{"channel", "sms-1"}, {"external", "09121234567"}}));
    // The pending chat is waited for on its own, as the success reported above does not by itself
    // show that it has been set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.c.read(inbox::pendingChatProvider).has_value(); }, 10000));
    // The Inbox opens as the voicemail section with its kind set to chat, so both are checked: the
    // section alone would not tell which kind is shown.
    EXPECT_EQ(f.c.read(navigation::sectionProvider), navigation::AppSection::voicemail);
    EXPECT_EQ(f.c.read(inbox::inboxKindProvider), inbox::InboxKind::chat);
}

TEST_F(TextingAgainstServer, ARefusedReplyFailsAndKeepsNothingOpen)
{
    f.signIn(server().address(), server().signIn());
    f.settled(data::directoryProvider);
    // Scripts just the message POST, so the refusal comes at the sending step and not when the
    // conversation is created.
    server().script({{"path", "/api/phone/inbox/messages"}, {"method", "POST"}, {"status", 403},
        {"json", QJsonObject{{"error", "You cannot write here."}}}});
    // The starting "none" is not empty either, but a reply that never came has already failed the
    // test inside reply().
    EXPECT_FALSE(reply(u"102"_s, u"Can't talk right now."_s).isEmpty());
    // The refused text stays in the list of sends, marked as failed, rather than being dropped.
    EXPECT_EQ(f.c.read(inbox::chatSendsProvider).last().stage, inbox::OutgoingText::Stage::failed);
    EXPECT_EQ(f.c.read(navigation::sectionProvider), navigation::AppSection::recents) << "the Inbox is not opened";
}

} // namespace
