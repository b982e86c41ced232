// Registration and transport recovery against the test registrar on loopback.
#include "fake_media.h"
#include "kamailio_server.h"
#include "ua_probe.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace kivo::sip;
using namespace kivo::sip::test;

namespace {

class Registration : public testing::Test {
protected:
    // The object is assigned before its start is asserted, so the failure message can be taken
    // from it and TearDownTestSuite has something to delete. One server process then serves all
    // the tests of the fixture.
    static void SetUpTestSuite()
    {
        server = new KamailioServer;
        ASSERT_TRUE(server->start()) << server->error().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // The one user name fills the address, the digest user and the display name. The test CA is
    // set for plain connections too, so a test can switch to wss by the flag alone. Each agent is
    // handed a pointer to the fixture's media factory and must be gone before the fixture is.
    std::unique_ptr<UserAgent> makeUa(const QString& user, const QString& password, bool secure = false)
    {
        UaSettings s;
        s.webSocketUrl = QUrl(secure ? server->wssUrl() : server->wsUrl());
        s.uri = QStringLiteral("sip:%1@127.0.0.1").arg(user);
        s.authorizationUser = user;
        s.password = password;
        s.displayName = user;
        s.extraCaFile = server->caFile();
        s.unregisterTimeoutMs = 2000;
        return std::make_unique<UserAgent>(s, &media);
    }
    // For tests that need unusual settings: they take a copy of settings() from an agent that was
    // not started, change it and build a second agent here.
    std::unique_ptr<UserAgent> makeUa(const UaSettings& s) { return std::make_unique<UserAgent>(s, &media); }

    static KamailioServer* server;
    FakeMediaFactory media;
};
KamailioServer* Registration::server = nullptr;

} // namespace

TEST_F(Registration, RegistersAfterADigestChallenge)
{
    // The same exchange runs over plain and TLS sockets: REGISTER, 401, REGISTER with credentials,
    // 200.
    for (bool secure : {false, true}) {
        auto ua = makeUa(QStringLiteral("alice"), QStringLiteral("alicepw"), secure);
        // Attached before start() so the first Connecting event is recorded, and declared after
        // the agent so that it is destroyed first.
        UaProbe probe(ua.get());
        ua->start();
        ASSERT_TRUE(probe.waitFor(RegistrationState::Registered)) << "secure " << secure;
        EXPECT_EQ(probe.transport.first().state, TransportState::Connecting);
        EXPECT_EQ(probe.count(TransportState::Connected), 1);
        EXPECT_EQ(probe.receivedCount("SIP/2.0 401 "), 1);
        EXPECT_EQ(probe.receivedCount("SIP/2.0 200 "), 1);
        EXPECT_TRUE(ua->isRegistered());
        const QByteArray& firstRegister = probe.sent.first();
        // The Via header names the real transport, WS or WSS, while the URI parameter checked next
        // stays ws in both rounds.
        EXPECT_TRUE(firstRegister.contains(secure ? "Via: SIP/2.0/WSS " : "Via: SIP/2.0/WS ")) << firstRegister.constData();
        EXPECT_TRUE(firstRegister.contains(".invalid;transport=ws>")) << firstRegister.constData();
        EXPECT_TRUE(firstRegister.contains("Expires: 300\r\n"));
        EXPECT_TRUE(firstRegister.contains("User-Agent: Kivo Phone\r\n"));
        // Index 1 is the answer to the challenge. The digest needs the nonce from the 401, so the
        // credentials are looked for in this request and not in the first.
        EXPECT_TRUE(probe.sent.at(1).contains("Authorization: Digest username=\"alice\""));
        ua->stop();
    }
}

TEST_F(Registration, RefreshesBeforeTheExpiryRunsOut)
{
    auto ua = makeUa(QStringLiteral("alice"), QStringLiteral("alicepw"));
    // This is a copy, so it outlives the first agent, which is destroyed when ua is assigned
    // again.
    UaSettings s = ua->settings();
    s.registerExpires = 2;
    ua = makeUa(s);
    UaProbe probe(ua.get());
    ua->start();
    ASSERT_TRUE(probe.waitFor(RegistrationState::Registered, 1));
    // Granted 2 s: the refresh goes out after 1 s, well before the end, and is granted again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.receivedCount("SIP/2.0 200 ") >= 3; }, 5000));
    EXPECT_EQ(probe.count(RegistrationState::Registered), 1) << "a refresh is no news";
    EXPECT_EQ(probe.count(RegistrationState::Unregistered), 0);
    // Three grants with two requests each make six: a refresh is challenged like the first
    // registration. More may have gone out by the time this is counted, so this is a lower bound.
    EXPECT_GE(probe.sentCount("REGISTER "), 6);
    EXPECT_TRUE(ua->isRegistered());
}

TEST_F(Registration, UnregistersWithExpiresZero)
{
    auto ua = makeUa(QStringLiteral("bob"), QStringLiteral("bobpw"));
    UaProbe probe(ua.get());
    ua->start();
    ASSERT_TRUE(probe.waitFor(RegistrationState::Registered));
    bool done = false;
    ua->unregister([&] { done = true; });
    // Five seconds is longer than the 2000 ms unregister timeout set in makeUa, so the wait does
    // not give up before the agent's own limit has passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    ASSERT_EQ(probe.count(RegistrationState::Unregistered), 1);
    // An empty cause marks an unregistration that was asked for, as opposed to one forced by a
    // failure.
    EXPECT_TRUE(probe.registration.last().cause.isEmpty());
    EXPECT_FALSE(ua->isRegistered());
    // Earlier REGISTER requests carry the normal expiry, so the last one sent is the one to look
    // at. It must give zero both in the header and in the contact parameter.
    QByteArray last;
    for (const QByteArray& m : probe.sent)
        if (m.startsWith("REGISTER "))
            last = m;
    EXPECT_TRUE(last.contains("Expires: 0\r\n")) << last.constData();
    EXPECT_TRUE(last.contains(";expires=0")) << last.constData();
}

TEST_F(Registration, RefusalsCarryTheirCodeAndPhrase)
{
    // The first row fails on the digest answer, the second is a known user whom the server
    // refuses, so both a 401 and a 403 must reach the cause unchanged.
    const struct {
        const char* user;
        const char* password;
        int code;
        const char* phrase;
    } cases[] = {
        {"alice", "wrong", 401, "Unauthorized"},
        {"blocked", "blockedpw", 403, "Forbidden"},
    };
    for (const auto& c : cases) {
        auto ua = makeUa(QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        UaProbe probe(ua.get());
        ua->start();
        ASSERT_TRUE(probe.waitFor(RegistrationState::RegistrationFailed)) << c.user;
        const Cause& cause = probe.registration.last().cause;
        // A missing status code becomes 0 here and so fails the comparison with a readable
        // message.
        EXPECT_EQ(cause.statusCode.value_or(0), c.code) << c.user;
        EXPECT_EQ(cause.reasonPhrase, QLatin1String(c.phrase)) << c.user;
        EXPECT_EQ(probe.count(RegistrationState::Registered), 0);
        // With a wrong password the first request gets the ordinary challenge and the second is
        // refused with another 401. A third request would mean the agent repeats a password
        // already turned down.
        EXPECT_LE(probe.sentCount("REGISTER "), 2) << "one digest answer, then give up";
    }
}

TEST_F(Registration, UntrustedCertificateIsNeverAccepted)
{
    auto ua = makeUa(QStringLiteral("alice"), QStringLiteral("alicepw"), true);
    UaSettings s = ua->settings();
    // Without the test CA the server's certificate has no issuer the client knows, so the TLS
    // handshake has to fail.
    s.extraCaFile.clear();
    // A minute's delay keeps a second connection attempt out of the checks below.
    s.recoveryMinMs = 60000;
    ua = makeUa(s);
    UaProbe probe(ua.get());
    ua->start();
    ASSERT_TRUE(probe.waitFor(TransportState::Disconnected));
    EXPECT_EQ(probe.count(TransportState::Connected), 0);
    // No SIP message may leave before the certificate is accepted, so not even the first REGISTER
    // is recorded.
    EXPECT_TRUE(probe.sent.isEmpty());
    EXPECT_FALSE(probe.transport.last().cause.reasonPhrase.isEmpty());
}

TEST(RegistrationRecovery, KamailioRestartGivesDisconnectedConnectedAndANewRegistration)
{
    // This test kills its server, so it uses one of its own and leaves the fixture's shared one
    // running.
    KamailioServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    FakeMediaFactory media;
    UaSettings s;
    s.webSocketUrl = QUrl(server.wsUrl());
    s.uri = QStringLiteral("sip:carol@127.0.0.1");
    s.authorizationUser = QStringLiteral("carol");
    s.password = QStringLiteral("carolpw");
    UserAgent ua(s, &media);
    UaProbe probe(&ua);
    ua.start();
    ASSERT_TRUE(probe.waitFor(RegistrationState::Registered));

    server.kill();
    ASSERT_TRUE(probe.waitFor(TransportState::Disconnected, 1, 5000));
    // Losing the connection also ends the registration, and it is reported once although nobody
    // called unregister.
    EXPECT_EQ(probe.count(RegistrationState::Unregistered), 1);
    // The same server object is started again and the agent's settings are not touched, so the
    // agent must find the server at the URL it already has.
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // The count includes the registration from before the kill, so 2 means one new one. The long
    // limit leaves room for the delays between connection attempts.
    ASSERT_TRUE(probe.waitFor(RegistrationState::Registered, 2, 30000));
    EXPECT_EQ(probe.count(TransportState::Connected), 2);
    // The order the engine sees: connected, then disconnected, then connected again.
    QList<TransportState> edges;
    // Attempts made while the server is down may report Disconnected several times. Connecting
    // events and repeats are dropped, so Connected, Disconnected, Connecting, Disconnected,
    // Connecting, Connected becomes Connected, Disconnected, Connected.
    for (const TransportEvent& e : probe.transport)
        if (e.state != TransportState::Connecting && (edges.isEmpty() || edges.last() != e.state))
            edges << e.state;
    EXPECT_EQ(edges, (QList<TransportState>{TransportState::Connected, TransportState::Disconnected, TransportState::Connected}));
    ua.stop();
}

TEST_F(Registration, KivoctlRegisterPrintsTheEventsUntilStopped)
{
    const QString kivoctl = QStringLiteral(KIVO_KIVOCTL_PATH);
    ASSERT_TRUE(QFile::exists(kivoctl)) << "kivoctl is not built: " << kivoctl.toStdString();
    QProcess p;
    // The child starts from the parent's environment, to which only the password is added, so the
    // password does not appear among the arguments.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIVO_SIP_PASSWORD"), QStringLiteral("bobpw"));
    p.setProcessEnvironment(env);
    p.start(kivoctl, {QStringLiteral("register"), QStringLiteral("--url"), server->wssUrl(), QStringLiteral("--user"),
                         QStringLiteral("bob"), QStringLiteral("--domain"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("--ca-file"), server->caFile(), QStringLiteral("--for"), QStringLiteral("1")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    QStringList seen;
    // The output is one JSON object per line. The piece after the last newline is empty, parses to
    // an empty object and is skipped.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (!o.isEmpty())
            seen << o[QStringLiteral("event")].toString() + QLatin1Char(' ') + o[QStringLiteral("state")].toString();
    }
    // The whole list is compared, so an extra or repeated event fails too. Unregistering comes
    // before the disconnect because it needs the connection. The last entry ends in a space
    // because the stopped event has no state.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("transport CONNECTING"), QStringLiteral("transport CONNECTED"),
                        QStringLiteral("registration REGISTERED"), QStringLiteral("registration UNREGISTERED"),
                        QStringLiteral("transport DISCONNECTED"), QStringLiteral("stopped ")}));
}
