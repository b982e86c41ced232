// The loopback stream relay against the local Kivo server: what it forwards, what it refuses,
// how it fails, when a session's addresses stop working, and that a long recording streams
// through it without being held.
#include "api_test_support.h"
#include "sound_fixture.h"
#include "core/audio/stream_relay.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace kivo::audio::test {
namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using kivo::testing::KivoServerProcess;

// The tests append queries to this path when they need several addresses for one recording. The
// server's request log is still searched by the path alone, because the log keeps the query in a
// field of its own.
const QString recording = u"/api/phone/recordings/1765000001.11/mixed"_s;

// Header names are lowered when stored, so a lookup does not depend on how the sender spelled
// them. A header that never came reads as an empty value and fails its comparison. If a name
// repeats, the last value stays.
struct Answer {
    int status = 0; // 0: no answer
    QByteArray body;
    QMap<QByteArray, QByteArray> headers; // lower-case names
};

// Each test gets a signed-in session client, a relay and a separate network manager that plays the
// part of the media player. The player knows nothing of the session, so a bearer token in the
// server's log must have been added on the relay's side.
class StreamRelayTest : public kivo::testing::LocalServerTest {
protected:
    // The base set-up has to come first, because the server is asked for a token right after it. A
    // failed assertion here keeps the test body from running with an empty token.
    void SetUp() override
    {
        LocalServerTest::SetUp();
        token = server().signIn();
        ASSERT_FALSE(token.isEmpty());
        api = std::make_shared<api::KivoApi>(server().address(), token);
        // The client's time limits follow this fake clock, so a test reaches a limit by advancing
        // it and not by waiting.
        api->setClock(clock);
    }

    // Sends one request and processes events until it finishes, for at most ten seconds. A timeout
    // is recorded as a failure but does not stop the test, which then goes on with whatever has
    // arrived.
    Answer fetch(const QUrl& url, const QByteArray& method = "GET", const QList<std::pair<QByteArray, QByteArray>>& headers = {})
    {
        QNetworkRequest request(url);
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply* reply = client.sendCustomRequest(request, method);
        Answer a;
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000)) << url.toString().toStdString();
        // A reply without an HTTP status has an invalid attribute here, and that converts to 0.
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.body = reply->readAll();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            a.headers[name.toLower()] = value;
        reply->deleteLater();
        return a;
    }
    // Asks the server without the relay, adding the token itself, to get the reference that
    // relayed bodies are compared with. It leaves an entry in the server's request log too, so
    // tests that index or count the log must allow for it.
    Answer direct(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& headers = {})
    {
        auto all = headers;
        all.append({"Authorization", "Bearer " + token.toUtf8()});
        return fetch(QUrl(server().address() + path), "GET", all);
    }
    // Asking for an address is also what makes the path servable, so some tests call this and drop
    // the result. If the relay gives none, the failure is recorded and an empty address is
    // returned.
    QUrl relayUrl(const QString& path)
    {
        const std::optional<QUrl> url = relay.url(api, path);
        EXPECT_TRUE(url.has_value());
        return url.value_or(QUrl());
    }
    // The token of a relay address.
    static QString tokenOf(const QUrl& url) { return url.path().section(u'/', 1, 1); }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    StreamRelay relay;
    QNetworkAccessManager client;
    QString token;
    // This is the reference that keeps the session client alive. The relay does not do so: its
    // addresses stop working once the client is gone.
    std::shared_ptr<api::KivoApi> api;
};

TEST_F(StreamRelayTest, ForwardsARecordingWithTheBearerTokenOnly)
{
    const QUrl url = relayUrl(recording);
    EXPECT_EQ(url.host(), u"127.0.0.1"_s);
    EXPECT_TRUE(QRegularExpression(u"^/[0-9a-z]{12}/api/phone/recordings/1765000001.11/mixed$"_s).match(url.path()).hasMatch())
        << url.toString().toStdString();
    // From here the log holds the relayed request at index 0 and the direct one, made for
    // comparison, at index 1.
    server().clearRequests();
    const Answer a = fetch(url);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, direct(recording).body);
    EXPECT_EQ(a.headers["content-type"], "audio/wav");
    EXPECT_EQ(a.headers["accept-ranges"], "bytes");
    // This is 44 + 16000 bytes, the one-second case of the size sum in the hour-long test below.
    EXPECT_EQ(a.headers["content-length"], "16044");

    const QJsonArray log = server().requests(recording);
    ASSERT_EQ(log.size(), 2);
    const QJsonObject forwarded = log[0].toObject();
    EXPECT_EQ(KivoServerProcess::header(forwarded, u"Authorization"_s), u"Bearer "_s + token);
    // The forwarded request carries the token but not the client's version header, and a player
    // that asked for no range must not gain one on the way.
    EXPECT_TRUE(KivoServerProcess::header(forwarded, u"X-Kivo-App-Version"_s).isNull());
    EXPECT_TRUE(KivoServerProcess::header(forwarded, u"Range"_s).isNull());
}

TEST_F(StreamRelayTest, RangesPassBothWays)
{
    const Answer whole = direct(recording);
    // Offsets count from 0, so byte 1000 to the end of 16044 bytes is 1000-16043, which leaves
    // 15044 bytes.
    const Answer a = fetch(relayUrl(recording), "GET", {{"Range", "bytes=1000-"}});
    EXPECT_EQ(a.status, 206);
    EXPECT_EQ(a.headers["content-range"], "bytes 1000-16043/16044");
    EXPECT_EQ(a.headers["content-length"], "15044");
    EXPECT_EQ(a.body, whole.body.mid(1000));
    // The direct fetch is logged first and without a range, so the relayed request is the last
    // entry.
    EXPECT_EQ(KivoServerProcess::header(server().requests(recording).last().toObject(), u"Range"_s), u"bytes=1000-"_s);

    // The server's own refusals come back unchanged.
    const Answer beyond = fetch(relayUrl(recording), "GET", {{"Range", "bytes=90000-"}});
    EXPECT_EQ(beyond.status, 416);
    EXPECT_EQ(beyond.headers["content-range"], "bytes */16044");
    // The relay answers 404 itself for addresses it does not know. The JSON type and the message
    // show that this one was handed out and that the refusal came from the server.
    const Answer missing = fetch(relayUrl(u"/api/phone/recordings/1765000001.11/none"_s));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.headers["content-type"], "application/json");
    EXPECT_TRUE(missing.body.contains("Audio is not available."));
}

TEST_F(StreamRelayTest, TheQueryGoesAlongUnchanged)
{
    // The encoded space has to arrive as it was written: decoding and encoding it again on the way
    // could turn it into another spelling.
    const QString path = recording + u"?x=1&name=a%20b"_s;
    EXPECT_EQ(fetch(relayUrl(path)).status, 200);
    EXPECT_EQ(server().requests(recording).last().toObject().value(u"query"_s).toString(), u"x=1&name=a%20b"_s);
}

TEST_F(StreamRelayTest, HeadGivesTheLengthWithoutTheBody)
{
    // The method must reach the server as HEAD. A GET with its body dropped would look the same to
    // the player but make the server send the whole recording.
    const Answer a = fetch(relayUrl(recording), "HEAD");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.headers["content-length"], "16044");
    EXPECT_TRUE(a.body.isEmpty());
    EXPECT_EQ(server().requests(recording).last().toObject().value(u"method"_s).toString(), u"HEAD"_s);
}

TEST_F(StreamRelayTest, EverythingElseIsRefused)
{
    const QUrl url = relayUrl(recording);
    // A second address with a query is handed out so that the "?x=2" row proves an exact match.
    // Without it, that row would only show that an unknown query is refused.
    relayUrl(recording + u"?x=1"_s);
    const QString t = tokenOf(url);
    const QString base = u"http://127.0.0.1:%1"_s.arg(relay.port());
    // Changes the first character to one that surely differs and is still allowed in a token: 'a'
    // becomes 'b', anything else becomes 'a'. The length stays right, so only the value can be the
    // reason for the refusal.
    QString otherToken = t;
    otherToken[0] = otherToken[0] == u'a' ? u'b' : u'a';
    server().clearRequests();
    // An address that is not served gives 404 whatever the method, and 405 needs a served one. The
    // last row fixes that order: a POST without the token gets 404, so the answer does not reveal
    // that the path exists. The overlong token shows that the whole token is compared and not just
    // its beginning.
    const struct {
        const char* name;
        QString url;
        QByteArray method;
        int status;
    } cases[] = {
        {"another token", base + u'/' + otherToken + recording, "GET", 404},
        {"the token alone", base + u'/' + t, "GET", 404},
        {"the token and a slash", base + u'/' + t + u'/', "GET", 404},
        {"no token", base + recording, "GET", 404},
        {"a path not handed out", base + u'/' + t + u"/api/phone/me"_s, "GET", 404},
        {"another recording", base + u'/' + t + u"/api/phone/recordings/1765000001.11/in"_s, "GET", 404},
        {"another query", base + u'/' + t + recording + u"?x=2"_s, "GET", 404},
        {"a token too long", base + u'/' + t + u'x' + recording, "GET", 404},
        {"POST", url.toString(), "POST", 405},
        {"PUT", url.toString(), "PUT", 405},
        {"DELETE", url.toString(), "DELETE", 405},
        {"POST without the token", base + recording, "POST", 404},
    };
    for (const auto& c : cases) {
        const Answer a = fetch(QUrl(c.url), c.method);
        EXPECT_EQ(a.status, c.status) << c.name;
        if (c.status == 405) {
            EXPECT_EQ(a.headers["allow"], "GET, HEAD");
        }
    }
    EXPECT_EQ(server().requests().size(), 0); // nothing reached the server
}

// A session that plays recording after recording keeps only the latest addresses: the relay
// holds no more than targetsKept of them, and one handed out again counts as new.
TEST_F(StreamRelayTest, OnlyTheLatestAddressesAreServed)
{
    // With N for targetsKept, n=0 to n=N makes N+1 addresses, so n=0 drops out and n=1 becomes the
    // oldest. Handing n=1 out again moves it to the newest place, and "last" then pushes out n=2.
    // Without that renewal n=1 would be the one to go.
    const QUrl first = relayUrl(recording + u"?n=0"_s);
    const QUrl again = relayUrl(recording + u"?n=1"_s);
    for (int n = 2; n <= StreamRelay::targetsKept; ++n)
        relayUrl(recording + u"?n=%1"_s.arg(n));
    relayUrl(recording + u"?n=1"_s);
    const QUrl latest = relayUrl(recording + u"?n=last"_s);
    EXPECT_EQ(fetch(first).status, 404) << "the oldest address is no longer served";
    EXPECT_EQ(fetch(again).status, 200);
    EXPECT_EQ(fetch(latest).status, 200);
}

TEST_F(StreamRelayTest, EachSessionHasItsOwnTokenWhichEndsWithIt)
{
    const QUrl first = relayUrl(recording);
    // A different path in the same session shares the token, so the token marks the session and
    // not the recording.
    EXPECT_EQ(tokenOf(relayUrl(u"/api/phone/voicemail-greetings/default/101/unavailable/audio"_s)), tokenOf(first));
    auto next = std::make_shared<api::KivoApi>(server().address(), server().signIn());
    const std::optional<QUrl> second = relay.url(next, recording);
    ASSERT_TRUE(second);
    EXPECT_NE(tokenOf(*second), tokenOf(first));

    relay.keepOnly(next); // the first session ended
    EXPECT_EQ(fetch(first).status, 404);
    EXPECT_EQ(fetch(*second).status, 200);
    // This releases the last owner of the second client. The address must stop working with no
    // call to the relay at all.
    next.reset(); // and the second one's client is gone
    EXPECT_EQ(fetch(*second).status, 404);
}

TEST_F(StreamRelayTest, AnUnreachableServerGives502)
{
    // An address is given although nothing listens at that port. The failure shows only when the
    // player fetches it.
    auto gone = std::make_shared<api::KivoApi>(u"http://127.0.0.1:%1"_s.arg(kivo::testing::closedLoopbackPort()), token);
    const std::optional<QUrl> url = relay.url(gone, recording);
    ASSERT_TRUE(url);
    EXPECT_EQ(fetch(*url).status, 502);
}

TEST_F(StreamRelayTest, AServerThatDoesNotAnswerGives502AfterTheLimit)
{
    server().script({{"path", recording}, {"delay", 30}});
    QNetworkReply* reply = client.get(QNetworkRequest(relayUrl(recording)));
    // The request has to be under way before the clock moves, or the advance could fall before the
    // limit starts to count.
    KIVO_WAIT_FOR(server().requests(recording).size() == 1);
    // The wait stops one millisecond short of the limit, and pending events are run so that an
    // early end would show. The last millisecond must then finish the request.
    clock->advance(api->limits().head - 1ms);
    QTest::qWait(0);
    EXPECT_FALSE(reply->isFinished());
    clock->advance(1ms);
    KIVO_WAIT_FOR(reply->isFinished());
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 502);
    reply->deleteLater();
}

// The forwarded request is the session client's: its redirect rule and its limits hold, and
// the relay itself never handles the token.
TEST_F(StreamRelayTest, RedirectsStayWithTheServer)
{
    const QString moved = u"/api/phone/recordings/1765000001.11/moved"_s;
    // The same port under another host name is another origin.
    const QString elsewhere = u"http://localhost:%1/api/phone/elsewhere"_s.arg(server().port());
    struct Row {
        const char* name;
        QString location;
        int status;
        QString reached; // the path the token went to, besides the first
    };
    const Row rows[] = {
        {"within the server", recording, 200, recording},
        {"to another origin", elsewhere, 502, u"/api/phone/elsewhere"_s},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        server().clearRequests();
        // The redirect is scripted for one request. The log is cleared for each row, so the counts
        // below belong to that row alone.
        server().script({{"path", moved}, {"status", 302}, {"headers", QJsonObject{{"Location", r.location}}}, {"times", 1}});
        EXPECT_EQ(fetch(relayUrl(moved)).status, r.status);
        const QJsonArray followed = server().requests(r.reached);
        if (r.status == 200) {
            ASSERT_EQ(followed.size(), 1);
            EXPECT_EQ(KivoServerProcess::header(followed[0].toObject(), u"Authorization"_s), u"Bearer "_s + token);
        } else {
            EXPECT_TRUE(followed.isEmpty());
        }
    }
}

TEST_F(StreamRelayTest, AStalledOrOversizedAnswerEndsShort)
{
    const QByteArray audio(4000, 'a');
    struct Row {
        const char* name;
        QJsonObject reply;
        qint64 maxBytes;
    };
    // The byte limit also picks the way each row ends. 1 << 20 is far above the 4000 bytes, so the
    // first row can end only through the idle limit. 1000 is below them, so the second row ends on
    // size with the clock standing still.
    const Row rows[] = {
        {"stalled", {{"contentType", "audio/wav"}, {"body", QString::fromLatin1(audio)}, {"stall", 30}}, 1 << 20},
        {"larger than a recording may be", {{"contentType", "audio/wav"}, {"body", QString::fromLatin1(audio)}}, 1000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto limits = api->limits();
        // Limits stay on the shared client from row to row, so each row sets its own before it
        // asks for the stream.
        limits.audioBytes = r.maxBytes;
        api->setLimits(limits);
        QJsonObject script = r.reply;
        script["path"] = recording;
        script["times"] = 1;
        server().script(script);
        QNetworkReply* reply = client.get(QNetworkRequest(relayUrl(recording)));
        if (r.maxBytes > qint64(audio.size())) {
            // Half the body is in; then the server goes silent.
            KIVO_WAIT_FOR(reply->bytesAvailable() >= audio.size() / 2);
            clock->advance(api->limits().bodyIdle);
        }
        KIVO_WAIT_FOR(reply->isFinished());
        // In the stalled row, body bytes have reached the player, so the status can no longer be
        // changed. The player learns of the failure from the broken transfer and the missing
        // bytes.
        EXPECT_NE(reply->error(), QNetworkReply::NoError);
        EXPECT_LT(reply->readAll().size(), audio.size());
        reply->deleteLater();
    }
}

TEST_F(StreamRelayTest, CloseDropsOpenStreamsAndTheNextAddressStartsAgain)
{
    // The delay is used up by the first request, so the fetch after closing gets an ordinary
    // answer.
    server().script({{"path", recording}, {"delay", 30}, {"times", 1}});
    QNetworkReply* reply = client.get(QNetworkRequest(relayUrl(recording)));
    // Closing before the request had reached the server would not test an open stream.
    KIVO_WAIT_FOR(server().requests(recording).size() == 1);
    relay.close();
    KIVO_WAIT_FOR(reply->isFinished());
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    reply->deleteLater();
    // No separate restart is needed: asking for an address after close() makes the relay serve
    // again.
    EXPECT_EQ(fetch(relayUrl(recording)).status, 200);
}

TEST_F(StreamRelayTest, TheProviderStopsServingWhenTheSessionEnds)
{
    SoundFixture f;
    f.session(api);
    // This is the relay held by the provider in the fixture's container, not the member the other
    // tests use, so its end depends on the session change alone.
    const std::optional<QUrl> url = f.c.read(streamRelayProvider)->url(api, recording);
    ASSERT_TRUE(url);
    EXPECT_EQ(fetch(*url).status, 200);
    f.session(nullptr);
    EXPECT_EQ(fetch(*url).status, 404);
}

// Gives the resident memory of the whole test process, relay included. From a line such as "VmRSS:
// 51234 kB" it drops the six-character label, trims the blanks and takes 51234. Where the file or
// the line is missing it gives -1, and the caller's check for a positive value stops the test.
qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

TEST_F(StreamRelayTest, AnHourLongRecordingStreamsWithoutBeingHeld)
{
    const QString path = u"/api/phone/recordings/1765009999.1/mix"_s;
    ASSERT_EQ(server().request("POST", u"/_control/history"_s,
                               R"({"id": "1765009999.1", "recordings": ["mix"], "recordingSeconds": 3600})").status, 200);
    const qint64 size = 44 + qint64(3600) * 16000;
    const qint64 before = residentKiB();
    ASSERT_GT(before, 0);

    // A plain socket as the player: it reads whatever has arrived and keeps nothing.
    const QUrl url = relayUrl(path);
    QTcpSocket player;
    player.connectToHost(QHostAddress::LocalHost, quint16(url.port()));
    ASSERT_TRUE(player.waitForConnected(5000));
    player.write("GET " + url.path(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray head;
    qint64 received = 0;
    qint64 peak = before;
    QObject::connect(&player, &QTcpSocket::readyRead, &player, [&] {
        QByteArray data = player.readAll();
        // The head may come in several pieces, or together with the first body bytes. It is
        // gathered up to the blank line, and what follows counts as body. The body part has to be
        // copied out before the head is cut.
        if (!head.contains("\r\n\r\n")) {
            head += data;
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            data = head.mid(end + 4);
            head.truncate(end + 4);
        }
        // Memory is read only when the total passes a full MiB, for instance from 1048000 to
        // 1049000 bytes, where the shifted value goes from 0 to 1. Reading it for each arriving
        // piece would slow the stream.
        const qint64 mark = received >> 20;
        received += data.size();
        if ((received >> 20) != mark)
            peak = std::max(peak, residentKiB());
    });
    // A plain event loop, not a polling wait, so the stream runs at the speed of loopback.
    QEventLoop loop;
    // The request does not ask for the connection to be closed, so the test relies on the relay
    // closing it after the last byte.
    QObject::connect(&player, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // If the connection has already ended, its signal has passed and the loop would sit idle until
    // the sixty-second timer.
    if (player.state() == QAbstractSocket::ConnectedState)
        loop.exec();
    // After a timeout the socket is still connected, so this check tells a finished stream from
    // one that was given up.
    ASSERT_EQ(player.state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(head.startsWith("HTTP/1.1 200 ")) << head.constData();
    EXPECT_TRUE(head.contains("Content-Length: " + QByteArray::number(size))) << head.constData();
    EXPECT_EQ(received, size);
    // Holding it whole would take 55 MiB; the relay keeps at most a few hundred KiB in flight.
    EXPECT_LT(peak - before, 24 * 1024) << "grew from " << before << " KiB to " << peak << " KiB";
}

} // namespace
} // namespace kivo::audio::test
