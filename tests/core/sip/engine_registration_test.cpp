// The engine's lines against the real test registrar on loopback: log lines, the status fold,
// a refused line, the registrar going away and coming back, disconnecting.
#include "core/sip/call_engine.h"
#include "core/sip/ua_line_agent.h"
#include "fake_media.h"
#include "kamailio_server.h"
#include "wait.h"
#include "qt_print.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::sip;
using namespace kivo::sip::test;

namespace {

// Nothing here moves time by hand, so waits run on the system clock. The engine is declared after
// the server and is therefore destroyed before it.
class Registration : public testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can use the engine
    // without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        EngineDeps deps;
        deps.clock = state::systemClock();
        deps.makeAgent = uaLineAgents(media);
        engine = std::make_unique<CallEngine>(std::move(deps));
        // Connected before any connect(), so the exact list comparisons below also see the first
        // line.
        QObject::connect(engine.get(), &SipService::log, engine.get(), [this](const QString& l) { log << l; });
    }

    // Reads the URL from the server, so it is called only after SetUp has started it.
    SipAccount account(int id, const QString& user)
    {
        SipAccount a;
        a.id = id;
        a.wssUrl = server.wsUrl();
        a.domain = QStringLiteral("kivo.test");
        a.username = user;
        a.password = user + QStringLiteral("pw");
        return a;
    }

    KamailioServer server;
    std::shared_ptr<FakeMediaFactory> media = std::make_shared<FakeMediaFactory>();
    std::unique_ptr<CallEngine> engine;
    QStringList log;
};

} // namespace

TEST_F(Registration, RegistersWithItsLogLines)
{
    engine->connect({account(1, QStringLiteral("alice"))});
    KIVO_WAIT_EQ(engine->lastStatus().registration, RegistrationStatus::registered);
    EXPECT_EQ(engine->lastStatus().transport, TransportStatus::connected);
    EXPECT_EQ(engine->lastStatus().error, std::nullopt);
    // Compares the whole list, so an extra, missing or reordered line fails as well.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Connecting to %1 as sip:alice@kivo.test").arg(server.wsUrl()),
                       QStringLiteral("Transport (alice): CONNECTING"), QStringLiteral("Transport (alice): CONNECTED"),
                       QStringLiteral("Registration (alice): REGISTERED")}));
    EXPECT_TRUE(engine->canCall());

    bool done = false;
    engine->disconnect([&] { done = true; });
    KIVO_WAIT_FOR(done);
    // The first four lines were checked above; exactly these two may follow them.
    EXPECT_EQ(log.mid(4), (QStringList{QStringLiteral("Registration (alice): UNREGISTERED"), QStringLiteral("Disconnected")}));
    EXPECT_EQ(engine->lastStatus(), SipStatus{});
    EXPECT_FALSE(engine->canCall());
}

TEST_F(Registration, RefusedLineAndTheFoldOfTwo)
{
    engine->connect({account(1, QStringLiteral("blocked"))});
    KIVO_WAIT_EQ(engine->lastStatus().registration, RegistrationStatus::failed);
    EXPECT_EQ(engine->lastStatus().error, QStringLiteral("403 Forbidden"));
    EXPECT_TRUE(log.contains(QStringLiteral("Registration (blocked): REGISTRATION_FAILED (403 Forbidden)"))) << log.join('\n').toStdString();

    // Id 1 now belongs to another user on the same engine. The wait covers both lines, because the
    // overall status could already read registered before the second line is refused.
    engine->connect({account(1, QStringLiteral("alice")), account(2, QStringLiteral("blocked"))});
    KIVO_WAIT_FOR(engine->lastStatus().lines.value(2) == RegistrationStatus::failed
        && engine->lastStatus().lines.value(1) == RegistrationStatus::registered);
    // One registered line is enough for the overall status, and the 403 of the other does not show
    // up as the error.
    EXPECT_EQ(engine->lastStatus().registration, RegistrationStatus::registered);
    EXPECT_EQ(engine->lastStatus().error, std::nullopt);
}

TEST_F(Registration, RegistrarRestartGivesANewRegistration)
{
    engine->connect({account(1, QStringLiteral("alice"))});
    KIVO_WAIT_EQ(engine->lastStatus().registration, RegistrationStatus::registered);
    server.kill();
    KIVO_WAIT_EQ(engine->lastStatus().transport, TransportStatus::disconnected);
    EXPECT_FALSE(log.filter(QStringLiteral("Transport (alice): DISCONNECTED")).isEmpty());
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // The first registration's line is still in the log, so finding one proves nothing; the count
    // has to rise, say from 1 to 2. No second connect() is made, so the engine must come back with
    // the account it already has.
    const qsizetype registered = log.count(QStringLiteral("Registration (alice): REGISTERED"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.count(QStringLiteral("Registration (alice): REGISTERED")) > registered; }, 30000))
        << log.join('\n').toStdString();
    EXPECT_EQ(engine->lastStatus().registration, RegistrationStatus::registered);
}
