// The engine's lines: the status fold, the log, the watchdog and disconnecting, on fake agents
// and a fake clock.
#include "fake_line_agent.h"
#include "core/sip/call_text.h"

#include <gtest/gtest.h>

using namespace kivo::sip;
using namespace kivo::sip::test;
using namespace std::chrono_literals;

TEST(EngineLines, ConnectWithoutAccountsOnlySaysConnecting)
{
    EngineBed bed;
    bed.engine->connect({});
    ASSERT_EQ(bed.statuses.size(), 1);
    EXPECT_EQ(bed.statuses[0], (SipStatus{TransportStatus::connecting, RegistrationStatus::registering, std::nullopt, {}}));
    bed.clock->advance(120s);
    EXPECT_EQ(bed.statuses.size(), 1);
    EXPECT_TRUE(bed.log.isEmpty());
}

TEST(EngineLines, StartsEachLineWithItsSettings)
{
    EngineBed bed;
    SipAccount a = EngineBed::account(7, QStringLiteral("1201"), QStringLiteral("Office"));
    a.displayName = QStringLiteral("Sara K");
    bed.engine->connect({a, EngineBed::account(8, QStringLiteral("1202"))});
    ASSERT_EQ(bed.agents.size(), 2);
    const UaSettings& s = bed.agents[0]->settings;
    EXPECT_EQ(s.webSocketUrl, QUrl(QStringLiteral("wss://sip.example.test/ws")));
    EXPECT_EQ(s.uri, QStringLiteral("sip:1201@example.test"));
    EXPECT_EQ(s.authorizationUser, QStringLiteral("1201"));
    EXPECT_EQ(s.password, QStringLiteral("1201pw"));
    EXPECT_EQ(s.displayName, QStringLiteral("Sara K"));
    EXPECT_EQ(bed.agents[1]->settings.displayName, QStringLiteral("1202"));
    EXPECT_EQ(s.userAgent, QStringLiteral("Kivo Phone"));
    EXPECT_EQ(s.registerExpires, 300);
    EXPECT_EQ(s.recoveryMinMs, 2000);
    EXPECT_EQ(s.recoveryMaxMs, 30000);
    EXPECT_EQ(bed.agents[0]->starts, 1);
    EXPECT_EQ(bed.log, (QStringList{QStringLiteral("Connecting to wss://sip.example.test/ws as sip:1201@example.test"),
                           QStringLiteral("Connecting to wss://sip.example.test/ws as sip:1202@example.test")}));
    EXPECT_EQ(bed.engine->lastStatus().lines, (QMap<int, RegistrationStatus>{{7, RegistrationStatus::registering}, {8, RegistrationStatus::registering}}));
}

// The engine log is shown in the settings and copied into reports: an address that carries a
// user name and password is logged without them, and still used as given.
TEST(EngineLines, TheLogNeverShowsCredentialsOfTheAddress)
{
    EngineBed bed;
    SipAccount a = EngineBed::account(7, QStringLiteral("1201"));
    a.wssUrl = QStringLiteral("wss://1201:s3cret@sip.example.test/ws");
    bed.engine->connect({a});
    ASSERT_EQ(bed.agents.size(), 1);
    EXPECT_EQ(bed.agents[0]->settings.webSocketUrl, QUrl(a.wssUrl));
    EXPECT_EQ(bed.log, QStringList{QStringLiteral("Connecting to wss://sip.example.test/ws as sip:1201@example.test")});

    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"wss://u:p@host:8443/ws?x=1", "wss://host:8443/ws?x=1"},
        {"wss://user@host", "wss://host"},
        {"wss://a@b:c@host/ws", "wss://host/ws"},
        {"wss://host/ws@path", "wss://host/ws@path"},
        {"wss://host?q=a@b", "wss://host?q=a@b"},
        {"user:pw@host/ws", "host/ws"},
        {"/ws@x", "/ws@x"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::loggedAddress(QString::fromUtf8(c.url)), QString::fromUtf8(c.logged)) << c.url;
}

TEST(EngineLines, FoldOfSeveralLines)
{
    EngineBed bed;
    bed.engine->connect({EngineBed::account(1, QStringLiteral("1201")), EngineBed::account(2, QStringLiteral("1202"))});
    FakeAgent* first = bed.agents[0];
    FakeAgent* second = bed.agents[1];

    second->refused(403, QStringLiteral("Forbidden"));
    SipStatus s = bed.engine->lastStatus();
    EXPECT_EQ(s.registration, RegistrationStatus::registering) << "a line still registering hides the other's failure";
    EXPECT_EQ(s.error, QStringLiteral("403 Forbidden"));

    first->registers();
    s = bed.engine->lastStatus();
    EXPECT_EQ(s.transport, TransportStatus::connected);
    EXPECT_EQ(s.registration, RegistrationStatus::registered);
    EXPECT_EQ(s.error, std::nullopt);
    EXPECT_EQ(s.lines, (QMap<int, RegistrationStatus>{{1, RegistrationStatus::registered}, {2, RegistrationStatus::failed}}));
    EXPECT_TRUE(bed.engine->canCall());
}

TEST(EngineLines, RefusedLineFailsWithItsReason)
{
    EngineBed bed;
    bed.engine->connect({EngineBed::account(1, QStringLiteral("blocked"))});
    bed.agents[0]->connected = true;
    Q_EMIT bed.agents[0]->transportEvent(TransportEvent{TransportState::Connected, {}});
    bed.agents[0]->refused(403, QStringLiteral("Forbidden"));
    const SipStatus s = bed.engine->lastStatus();
    EXPECT_EQ(s.registration, RegistrationStatus::failed);
    EXPECT_EQ(s.error, QStringLiteral("403 Forbidden"));
    EXPECT_EQ(bed.log.mid(1), (QStringList{QStringLiteral("Transport (blocked): CONNECTED"),
                                  QStringLiteral("Registration (blocked): REGISTRATION_FAILED (403 Forbidden)")}));

    Q_EMIT bed.agents[0]->transportEvent(TransportEvent{TransportState::Disconnected, Cause{std::nullopt, QStringLiteral("Connection Error"), QStringLiteral("closed")}});
    EXPECT_EQ(bed.log.last(), QStringLiteral("Transport (blocked): DISCONNECTED (closed)"));
    EXPECT_EQ(bed.engine->lastStatus().error, QStringLiteral("closed"));
    EXPECT_EQ(bed.engine->lastStatus().transport, TransportStatus::disconnected);
}

TEST(EngineLines, WatchdogRetriesEverMoreSlowly)
{
    EngineBed bed;
    bed.engine->connect({EngineBed::account(1, QStringLiteral("1201"))});
    QList<int> reconnectsAt; // seconds since the first connect
    const QDateTime start = bed.clock->now();
    for (int s = 0; s < 260; s += 5) {
        const qsizetype before = bed.agents.size();
        bed.clock->advance(5s);
        if (bed.agents.size() > before)
            reconnectsAt << int(start.secsTo(bed.clock->now()));
    }
    EXPECT_EQ(reconnectsAt, (QList<int>{5, 15, 35, 75, 135, 195, 255}));
    EXPECT_EQ(bed.log.count(QStringLiteral("Not registered: connecting again")), 7);

    // Once every line registers, the count starts again.
    bed.agents.last()->registers();
    bed.clock->advance(5s);
    bed.agents.last()->connected = bed.agents.last()->registered = false;
    const qsizetype made = bed.agents.size();
    bed.clock->advance(5s);
    EXPECT_EQ(bed.agents.size(), made + 1) << "5 s after the last connect again";
}

TEST(EngineLines, NetworkChangeReconnectsAtOnceEvenWhenRegistered)
{
    EngineBed bed;
    bed.oneLine();
    bed.clock->advance(5s);
    EXPECT_EQ(bed.agents.size(), 1);
    bed.signature = QStringLiteral("198.51.100.7");
    bed.clock->advance(5s);
    ASSERT_EQ(bed.agents.size(), 2);
    EXPECT_TRUE(bed.log.contains(QStringLiteral("Network changed: connecting again")));
    EXPECT_EQ(bed.agents[0]->stops, 1) << "the old agent is stopped";

    // No usable address: nothing is retried until one exists again.
    bed.signature = QString();
    bed.clock->advance(120s);
    EXPECT_EQ(bed.agents.size(), 2);
    // A listing that fails keeps the previous signature: no change, and retries go on.
    bed.signature = std::nullopt;
    bed.clock->advance(5s);
    EXPECT_EQ(bed.agents.size(), 3);
}

TEST(EngineLines, NoReconnectUnderACallButItsMediaMoves)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1203"));
    bed.clock->advance(5s);
    line->registered = false;
    bed.signature = QStringLiteral("198.51.100.7");
    bed.clock->advance(60s);
    EXPECT_EQ(bed.agents.size(), 1);
    EXPECT_EQ(c->restarts, 1) << "the network changed once";

    // The network watch: while the transport is down the restart waits for it.
    line->connected = false;
    Q_EMIT line->transportEvent(TransportEvent{TransportState::Disconnected, {}});
    bed.engine->networkChanged();
    EXPECT_EQ(c->restarts, 1);
    line->connected = true;
    Q_EMIT line->transportEvent(TransportEvent{TransportState::Connected, {}});
    EXPECT_EQ(c->restarts, 2);
    EXPECT_EQ(bed.agents.size(), 1);
}

TEST(EngineLines, NetworkWatchReconnectsIdleLines)
{
    EngineBed bed;
    bed.oneLine();
    bed.engine->networkChanged();
    EXPECT_EQ(bed.agents.size(), 2);
    EXPECT_EQ(bed.log.last(), QStringLiteral("Connecting to wss://sip.example.test/ws as sip:1201@example.test"));
}

TEST(EngineLines, DisconnectEndsCallsUnregistersAndStops)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1203"));
    bool done = false;
    bed.engine->disconnect([&] { done = true; });
    EXPECT_EQ(c->ends, QList<int>{0});
    EXPECT_EQ(line->unregisters, 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(line->stops, 1);
    EXPECT_EQ(bed.engine->lastStatus(), SipStatus{});
    EXPECT_EQ(bed.log.last(), QStringLiteral("Disconnected"));
    bed.clock->advance(60s);
    EXPECT_EQ(bed.agents.size(), 1) << "no watchdog after a disconnect";
}

TEST(EngineLines, DisconnectGivesUpOnASilentRegistrarAfterFiveSeconds)
{
    EngineBed bed;
    bed.engine->connect({EngineBed::account(1, QStringLiteral("1201")), EngineBed::account(2, QStringLiteral("1202"))});
    for (FakeAgent* a : {bed.agents[0].data(), bed.agents[1].data()}) {
        a->registers();
        a->answerUnregister = false;
    }
    bool done = false;
    bed.engine->disconnect([&] { done = true; });
    EXPECT_EQ(bed.agents[0]->unregisters, 1);
    EXPECT_EQ(bed.agents[1]->unregisters, 0) << "one line after the other";
    bed.agents[0]->pendingUnregister.takeFirst()();
    EXPECT_EQ(bed.agents[1]->unregisters, 1);
    bed.clock->advance(4900ms);
    EXPECT_FALSE(done);
    bed.clock->advance(100ms);
    EXPECT_TRUE(done);
    EXPECT_EQ(bed.engine->lastStatus(), SipStatus{});
}

TEST(EngineLines, ConnectWaitsForARunningDisconnectAndRequestsJoin)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    line->answerUnregister = false;
    int disconnected = 0;
    bed.engine->disconnect([&] { ++disconnected; });
    bed.engine->connect({EngineBed::account(1, QStringLiteral("1201"))});
    bed.engine->connect({EngineBed::account(2, QStringLiteral("1202"))});
    bed.clock->advance(5s); // a watchdog tick would have come now: it waits too
    EXPECT_EQ(disconnected, 1) << "the unregister ran out of time";
    ASSERT_EQ(bed.agents.size(), 2) << "the two connects ran as one, after the disconnect";
    EXPECT_EQ(bed.agents[1]->settings.authorizationUser, QStringLiteral("1202"));
}

TEST(EngineLines, NewSettingsReachTheNextCallWithoutAReconnect)
{
    EngineBed bed;
    // Not connected: nothing to take them.
    bed.engine->updateAccounts({EngineBed::account(1, QStringLiteral("1201"))});
    bed.clock->advance(60s);
    EXPECT_TRUE(bed.agents.isEmpty());

    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1203"));
    SipAccount rotated = EngineBed::account(1, QStringLiteral("1201"));
    rotated.iceServers = {{{QStringLiteral("urls"), QStringLiteral("turn:turn.example.test:3478")},
        {QStringLiteral("username"), QStringLiteral("1201")}, {QStringLiteral("credential"), QStringLiteral("rotated")}}};
    rotated.wssUrl = QStringLiteral("wss://sip2.example.test/ws");
    bed.engine->updateAccounts({rotated});
    EXPECT_EQ(bed.agents.size(), 1);
    EXPECT_EQ(line->stops, 0);
    EXPECT_TRUE(c->ends.isEmpty());
    EXPECT_EQ(bed.find(c->id())->phase(), CallPhase::active);

    line->report(c, CallEventKind::Ended, Originator::Remote);
    FakeCall* next = bed.talking(line, QStringLiteral("1204"));
    ASSERT_EQ(line->lastMedia.iceServers.size(), 1);
    EXPECT_EQ(line->lastMedia.iceServers[0].credential, QStringLiteral("rotated"));
    EXPECT_TRUE(line->lastMedia.relayOnly);

    // The next connect, once the calls are over, registers with every new setting.
    line->report(next, CallEventKind::Ended, Originator::Remote);
    bed.clock->advance(5s);
    line->registered = false;
    bed.clock->advance(60s);
    ASSERT_GE(bed.agents.size(), 2);
    EXPECT_EQ(bed.agents.last()->settings.webSocketUrl, QUrl(QStringLiteral("wss://sip2.example.test/ws")));
}

TEST(EngineLines, StoppedLineEndsItsCallsHere)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1203"));
    bed.engine->connect({EngineBed::account(1, QStringLiteral("1201"))});
    const auto info = bed.find(c->id());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->phase(), CallPhase::ended);
    EXPECT_EQ(info->endReason(), QStringLiteral("Line stopped"));
    bed.clock->advance(2500ms);
    EXPECT_TRUE(bed.engine->currentCalls().isEmpty());
}

TEST(EngineLines, NothingFiresAfterDispose)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    bed.talking(line, QStringLiteral("1203"));
    bed.engine->dispose();
    EXPECT_EQ(bed.clock->pendingTimers(), 0);
    const qsizetype logged = bed.log.size();
    bed.clock->advance(120s);
    EXPECT_EQ(bed.log.size(), logged);
}
