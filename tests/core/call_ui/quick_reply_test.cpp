/*
 * Checks the short text replies that can be sent to a caller, against a real server process with
 * scripted answers. A colleague with a user name is reached by chat; any other number needs at
 * least six characters and a start channel that the server offers. can() answers at once from what
 * is known, prime() fetches the channels for it in the background, and send() starts a
 * conversation, posts the message and reports one bool. Requests are asynchronous, so the tests
 * wait for a callback or a recorded request before they look at the result.
 */
#include "core/api/kivo_api.h"
#include "core/call_ui/quick_reply.h"
#include "server_fixture.h"
#include "wait.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace kivo;
namespace QuickReply = kivo::call_ui::QuickReply;

namespace {

api::Colleague colleague(const char* extension, const char* username)
{
    api::Colleague c;
    c.extension = QString::fromLatin1(extension);
    c.username = QString::fromLatin1(username);
    return c;
}

class QuickReplyTest : public ::testing::Test {
protected:
    // The sign-in makes requests of its own; clearing the record keeps them out of the counts in
    // the tests.
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.failure().toStdString();
        client = std::make_unique<api::KivoApi>(server.address(), server.signIn());
        server.clearRequests();
    }
    // The bodies of the POSTs to a path, in order.
    QList<QJsonObject> posted(const char* path)
    {
        QList<QJsonObject> out;
        for (const QJsonValue& r : server.requests(QString::fromLatin1(path)))
            if (r[QLatin1String("method")] == QLatin1String("POST"))
                out << QJsonDocument::fromJson(r[QLatin1String("body")].toString().toUtf8()).object();
        return out;
    }
    bool sendNow(const QString& number, const QString& text)
    {
        // The optional tells "not answered yet" from "answered false". A timeout is recorded as a
        // failure and then returned as false.
        std::optional<bool> sent;
        QuickReply::send(client.get(), people, number, text, [&](bool ok) { sent = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent.has_value(); }, 10000));
        return sent.value_or(false);
    }
    void noStartChannels()
    {
        server.script({{"path", "/api/phone/inbox/conversations"}, {"method", "GET"},
            {"json", QJsonObject{{"conversations", QJsonArray()}, {"startChannels", QJsonArray()}}}});
    }

    // Declared before the client, so the client is destroyed first, while the server it talks to
    // still exists.
    kivo::testing::KivoServerProcess server;
    std::unique_ptr<api::KivoApi> client;
    QList<api::Colleague> people{colleague("102", "reza"), colleague("105", "")};
};

} // namespace

TEST_F(QuickReplyTest, WhoCanBeReached)
{
    EXPECT_FALSE(QuickReply::can(nullptr, people, QStringLiteral("102")));
    // Before the channels are known: colleagues only.
    EXPECT_TRUE(QuickReply::can(client.get(), people, QStringLiteral("102")));
    EXPECT_FALSE(QuickReply::can(client.get(), people, QStringLiteral("09121234567")));
    // Two calls in a row lead to a single request, counted below. The outside number stays
    // unreachable right after them because the answer has not come in yet.
    QuickReply::prime(client.get());
    QuickReply::prime(client.get());
    EXPECT_FALSE(QuickReply::can(client.get(), people, QStringLiteral("09121234567")));
    KIVO_WAIT_FOR(QuickReply::can(client.get(), people, QStringLiteral("09121234567")));
    EXPECT_EQ(server.requests(QStringLiteral("/api/phone/inbox/conversations")).size(), 1);

    struct Row {
        const char* number;
        bool reachable;
    };
    const Row rows[] = {
        {"102", true},
        {"105", false},    // a colleague without a user name counts as an outside number, too short
        {"123456", true},  // the shortest outside number
        {"12345", false},
        {"", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(QuickReply::can(client.get(), people, QString::fromLatin1(r.number)), r.reachable) << r.number;

    // A new client starts unknown.
    api::KivoApi other(server.address(), server.signIn());
    EXPECT_FALSE(QuickReply::can(&other, people, QStringLiteral("123456")));
}

TEST_F(QuickReplyTest, NoChannelsLeaveOutsideNumbersUnreachable)
{
    noStartChannels();
    QuickReply::prime(client.get());
    KIVO_WAIT_EQ(server.requests(QStringLiteral("/api/phone/inbox/conversations")).size(), 1);
    bool marker = false;
    // The request alone does not show that prime() has taken in its answer, and can() would be
    // false before that anyway. Waiting for a later request makes sure the empty channel list is
    // what decides.
    client->chatStartChannels([&](auto) { marker = true; }); // answered after prime's answer
    KIVO_WAIT_FOR(marker);
    EXPECT_FALSE(QuickReply::can(client.get(), people, QStringLiteral("09121234567")));
}

TEST_F(QuickReplyTest, SendsAsAChatOrAnSms)
{
    EXPECT_TRUE(sendNow(QStringLiteral("102"), QStringLiteral("In a meeting")));
    EXPECT_TRUE(sendNow(QStringLiteral("09121234567"), QStringLiteral("Call you back")));
    // One started conversation per reply. The chat names the colleague's user name, while the SMS
    // names the channel and the outside number; the text follows in a separate request to the
    // messages path.
    const QList<QJsonObject> started = posted("/api/phone/inbox/conversations");
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0][QLatin1String("usernames")], QJsonArray{QStringLiteral("reza")});
    EXPECT_EQ(started[1][QLatin1String("channel")], QStringLiteral("sms-1"));
    EXPECT_EQ(started[1][QLatin1String("external")], QStringLiteral("09121234567"));
    const QList<QJsonObject> sent = posted("/api/phone/inbox/messages");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0][QLatin1String("body")], QStringLiteral("In a meeting"));
    EXPECT_EQ(sent[1][QLatin1String("body")], QStringLiteral("Call you back"));
}

TEST_F(QuickReplyTest, FailuresAreFalse)
{
    // Channels known when primed, gone when sending: nothing is started.
    QuickReply::prime(client.get());
    KIVO_WAIT_FOR(QuickReply::can(client.get(), people, QStringLiteral("123456")));
    noStartChannels();
    // send() does not rely on the primed channels but goes by the server's present answer, so it
    // fails although can() was true a moment ago.
    EXPECT_FALSE(sendNow(QStringLiteral("123456"), QStringLiteral("x")));
    EXPECT_TRUE(posted("/api/phone/inbox/conversations").isEmpty());

    server.script({{"path", "/api/phone/inbox/messages"}, {"status", 500}, {"json", QJsonObject{{"error", "Down"}}}});
    // The conversation can be started here and only the message is refused, which must still come
    // out as false.
    EXPECT_FALSE(sendNow(QStringLiteral("102"), QStringLiteral("x")));
    EXPECT_FALSE(sendNow(QStringLiteral("12345"), QStringLiteral("x")));
    EXPECT_FALSE([&] {
        std::optional<bool> sent;
        QuickReply::send(nullptr, people, QStringLiteral("102"), QStringLiteral("x"), [&](bool ok) { sent = ok; });
        // The default is true so that a callback that was not called fails the check. Nothing
        // waits here, so without a client send() has to report before it returns.
        return sent.value_or(true);
    }());
}
