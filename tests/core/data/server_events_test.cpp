// The session's event stream end to end: the local Kivo server's stream, the topic counters
// and a data provider that reloads on them, on a fake clock.
#include "core/api/event_stream.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/data/server_link.h"
#include "provider_test_support.h"
#include "silent_proxy.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::api;
using namespace kivo::data;
using namespace kivo::testing;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

class ServerEvents : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        events = f.c.listen(kivoEventsProvider, [this](const state::AsyncValue<KivoEvent>& v) {
            if (v.isData())
                names << v.settled()->name;
        });
    }
    QJsonArray streamRequests() { return server().requests(u"/api/phone/events"_s); }
    bool waitFor(std::function<bool()> f, int ms = 10000) { return QTest::qWaitFor(std::move(f), ms); }
    // Signs in and waits for the stream to be accepted.
    void connect()
    {
        f.signIn(server().address(), server().signIn());
        ASSERT_TRUE(waitFor([&] { return names.contains(u"connected"_s); }));
    }
    // Opens a stream of another device now and waits for the server's answer to it. A stream
    // request the app sent before this one has reached the server's log by then.
    void streamMarker()
    {
        KivoApi other(server().address(), server().signIn());
        const std::unique_ptr<EventStream> marker = other.events(f.clock);
        ASSERT_TRUE(marker);
        bool answered = false;
        QObject::connect(marker.get(), &EventStream::event, [&] { answered = true; });
        QObject::connect(marker.get(), &EventStream::signedOut, [&] { answered = true; });
        marker->start();
        ASSERT_TRUE(waitFor([&] { return answered; }));
    }

    ProviderFixture f{ProviderFixture::Stream::real};
    state::Subscription events;
    QStringList names;
};

} // namespace

TEST_F(ServerEvents, TwoCallsEventsRaiseTheCounterOnceAndReloadOnce)
{
    auto history = f.c.listen(historyProvider, [](const HistoryValue&) {});
    connect();
    f.settled(historyProvider);
    f.clock->advance(400ms); // "connected" settles: the history reloads
    f.c.flush();
    f.settled(historyProvider);
    const auto before = server().requests(u"/api/phone/history"_s).size();
    const int calls0 = f.c.read(kivoTopicsProvider).value(u"calls"_s);

    server().emitEvent(u"calls"_s);
    ASSERT_TRUE(waitFor([&] { return names.count(u"calls"_s) == 1; }));
    f.clock->advance(100ms);
    server().emitEvent(u"calls"_s, u"{\"id\": 2}"_s);
    ASSERT_TRUE(waitFor([&] { return names.count(u"calls"_s) == 2; }));
    f.clock->advance(399ms);
    f.c.flush();
    EXPECT_EQ(f.c.read(kivoTopicsProvider).value(u"calls"_s), calls0);
    f.clock->advance(1ms);
    EXPECT_EQ(f.c.read(kivoTopicsProvider).value(u"calls"_s), calls0 + 1);
    f.c.flush();
    f.settled(historyProvider);
    f.clock->advance(5s);
    f.c.flush();
    f.settled(historyProvider); // a reload started by the flush has its answer, so its request is logged
    EXPECT_EQ(f.c.read(kivoTopicsProvider).value(u"calls"_s), calls0 + 1);
    EXPECT_EQ(server().requests(u"/api/phone/history"_s).size(), before + 1);
}

// A busy organisation's server sends "directory" every 300 ms for 10 s: the directory is still
// fetched again every second or two while it lasts, not only once it is over.
TEST_F(ServerEvents, AnEventStormStillRefreshesWhileItLasts)
{
    auto directory = f.c.listen(directoryProvider, [](const auto&) {});
    connect();
    f.settled(directoryProvider);
    f.clock->advance(400ms);
    f.c.flush();
    f.settled(directoryProvider);
    const auto before = server().requests(u"/api/phone/directory"_s).size();
    for (int i = 1; i <= 34; ++i) {
        server().emitEvent(u"directory"_s);
        ASSERT_TRUE(waitFor([&] { return names.count(u"directory"_s) == i; }));
        f.clock->advance(300ms);
        f.c.flush();
        f.settled(directoryProvider);
    }
    EXPECT_EQ(server().requests(u"/api/phone/directory"_s).size(), before + 6);
}

// At sign-in the history is fetched once: the stream's first connection, at the same moment,
// missed nothing; a reconnection, or a first connection that came late, may have.
TEST_F(ServerEvents, OnlyAConnectionThatMayHaveMissedEventsFetchesAgain)
{
    QList<bool> catchUps;
    auto seen = f.c.listen(kivoEventsProvider, [&](const state::AsyncValue<KivoEvent>& v) {
        if (v.isData() && v.settled()->name == u"connected"_s)
            catchUps << v.settled()->catchUp;
    });
    auto history = f.c.listen(historyProvider, [](const HistoryValue&) {});
    auto topics = f.c.listen(kivoTopicsProvider, [](const TopicCounts&) {});
    connect();
    f.settled(historyProvider);
    f.clock->advance(400ms);
    f.c.flush();
    EXPECT_EQ(f.c.read(kivoTopicsProvider).value(u"connected"_s), 0);
    EXPECT_FALSE(f.c.read(historyProvider).isLoading());
    EXPECT_EQ(server().requests(u"/api/phone/history"_s).size(), 1);

    server().request("POST", u"/_control/close-streams"_s, "{}");
    ASSERT_TRUE(waitFor([&] { return f.clock->pendingTimers() > 0; }));
    f.clock->advance(2s);
    ASSERT_TRUE(waitFor([&] { return names.count(u"connected"_s) == 2; }));
    f.clock->advance(400ms);
    f.c.flush();
    f.settled(historyProvider);
    EXPECT_EQ(f.c.read(kivoTopicsProvider).value(u"connected"_s), 1);
    EXPECT_EQ(server().requests(u"/api/phone/history"_s).size(), 2) << "a reconnection catches up";
    EXPECT_EQ(catchUps, (QList<bool>{false, true}));

    // Signed in again while the server's stream is held: its first connection comes late.
    server().request("POST", u"/_control/stream"_s, R"({"mode": "hold"})");
    f.signIn(server().address(), server().signIn());
    ASSERT_TRUE(waitFor([&] { return streamRequests().size() == 3; }));
    f.clock->advance(std::chrono::milliseconds(kFreshConnectionMs + 1));
    server().request("POST", u"/_control/stream"_s, R"({"mode": "normal"})");
    server().request("POST", u"/_control/close-streams"_s, "{}");
    ASSERT_TRUE(waitFor([&] { return catchUps.size() == 3; }, 20000));
    EXPECT_TRUE(catchUps.last()) << "a late first connection catches up";
}

TEST_F(ServerEvents, AfterTheServerClosesTheNextRequestResumesFromTheLastId)
{
    connect();
    const auto id = server().request("POST", u"/_control/event"_s, R"({"event": "rooms", "id": 41})").object()[u"id"_s];
    EXPECT_EQ(id.toString(), u"41"_s);
    ASSERT_TRUE(waitFor([&] { return names.contains(u"rooms"_s); }));
    server().emitEvent(u"inbox"_s).toInt(); // a later event with the server's own id...
    server().request("POST", u"/_control/event"_s, R"({"event": "status", "id": 41})");
    ASSERT_TRUE(waitFor([&] { return names.contains(u"status"_s); }));
    server().request("POST", u"/_control/close-streams"_s, "{}");
    ASSERT_TRUE(waitFor([&] { return f.clock->pendingTimers() > 0; }));
    f.clock->advance(1999ms);
    // The pause is the only timer; when it ends, the next attempt starts inside advance().
    EXPECT_EQ(f.clock->pendingTimers(), 1) << "still pausing";
    EXPECT_EQ(streamRequests().size(), 1);
    f.clock->advance(1ms);
    ASSERT_TRUE(waitFor([&] { return streamRequests().size() == 2; }));
    const QJsonArray asked = streamRequests();
    EXPECT_TRUE(KivoServerProcess::header(asked[0].toObject(), u"Last-Event-ID"_s).isNull());
    EXPECT_EQ(KivoServerProcess::header(asked[1].toObject(), u"Last-Event-ID"_s), u"41"_s);
    ASSERT_TRUE(waitFor([&] { return names.count(u"connected"_s) == 2; }));
}

// The stream and every request of the session's client tell whether the server can be
// reached: a connection that gets no answer says why, the next answer clears it.
TEST_F(ServerEvents, AServerThatStopsAnsweringIsToldUntilItAnswersAgain)
{
    auto link = f.c.listen(serverLinkProvider, [](const ServerLink&) {});
    connect();
    EXPECT_EQ(f.c.read(serverLinkProvider), ServerLink{});
    const QString why = u"Could not reach %1 ("_s.arg(server().address());

    // The stream's next attempt is cut off before any answer (the client tries a GET whose
    // connection closed under it once more, itself).
    server().script({{"path", "/api/phone/events"}, {"close", true}, {"times", 2}});
    server().request("POST", u"/_control/close-streams"_s, "{}");
    ASSERT_TRUE(waitFor([&] { return f.clock->pendingTimers() > 0; }));
    f.clock->advance(2000ms);
    ASSERT_TRUE(waitFor([&] { return !f.c.read(serverLinkProvider).reachable; }));
    EXPECT_TRUE(f.c.read(serverLinkProvider).problem.startsWith(why)) << f.c.read(serverLinkProvider).problem.toStdString();

    // A request that is answered: reachable again.
    auto directory = f.c.listen(directoryProvider, [](const auto&) {});
    f.settled(directoryProvider);
    ASSERT_TRUE(waitFor([&] { return f.c.read(serverLinkProvider).reachable; }));

    // A request cut off before its answer: unreachable, from the request alone.
    server().script({{"path", "/api/phone/directory"}, {"close", true}, {"times", 2}});
    f.c.invalidate(directoryProvider);
    f.settled(directoryProvider);
    ASSERT_TRUE(waitFor([&] { return !f.c.read(serverLinkProvider).reachable; }));
    EXPECT_TRUE(f.c.read(serverLinkProvider).problem.startsWith(why));

    // The stream's next attempt is answered: reachable.
    ASSERT_TRUE(waitFor([&] { return f.clock->pendingTimers() > 0; }));
    f.clock->advance(4000ms);
    ASSERT_TRUE(waitFor([&] { return f.c.read(serverLinkProvider).reachable; }));
}

TEST_F(ServerEvents, A503OnEveryAttemptBacksOffToAMinute)
{
    server().request("POST", u"/_control/stream"_s, R"({"mode": "status", "status": 503})");
    f.signIn(server().address(), server().signIn());
    ASSERT_TRUE(waitFor([&] { return streamRequests().size() == 1 && f.clock->pendingTimers() == 1; }));
    int attempts = 1;
    for (auto wait : {2s, 4s, 8s, 16s, 32s, 60s, 60s}) {
        f.clock->advance(std::chrono::milliseconds(wait) - 1ms);
        EXPECT_EQ(f.clock->pendingTimers(), 1) << wait.count() << " s: not yet";
        f.clock->advance(1ms);
        ++attempts;
        ASSERT_TRUE(waitFor([&] { return streamRequests().size() == attempts && f.clock->pendingTimers() == 1; }))
            << "after " << wait.count() << " s";
    }
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(ServerEvents, SignedOutOrA401EndsTheStreamForGood)
{
    for (const char* cause : {"signed-out event", "401 on the next attempt"}) {
        server().reset();
        names.clear();
        connect();
        if (cause == std::string_view("signed-out event")) {
            server().emitEvent(u"signed-out"_s);
        } else {
            server().request("POST", u"/_control/stream"_s, R"({"mode": "status", "status": 401})");
            server().request("POST", u"/_control/close-streams"_s, "{}");
            ASSERT_TRUE(waitFor([&] { return f.clock->pendingTimers() > 0; }));
            f.clock->advance(2s);
        }
        const struct { const char* name; } r{cause};
        ASSERT_TRUE(waitFor([&] { return f.c.read(kivoEventsProvider).hasError(); })) << r.name;
        const auto v = f.c.read(kivoEventsProvider);
        try {
            std::rethrow_exception(v.error());
        } catch (const KivoApiException& e) {
            EXPECT_EQ(e.error, u"Signed out"_s) << r.name;
            EXPECT_EQ(e.status, 401) << r.name;
        } catch (...) {
            ADD_FAILURE() << r.name << ": not a KivoApiException";
        }
        const auto asked = streamRequests().size();
        f.clock->advance(10min);
        f.watch->changed();
        streamMarker();
        EXPECT_EQ(streamRequests().size(), asked + 1) << r.name << ": never again, only the marker";
        f.signOut();
    }
}

TEST_F(ServerEvents, ANetworkChangeReplacesAHeldConnectionAtOnce)
{
    server().request("POST", u"/_control/stream"_s, R"({"mode": "hold"})");
    f.signIn(server().address(), server().signIn());
    // The log answers after the stream's request was sent, so the client has had its say on
    // sending it; a held connection then says nothing more until it is dropped.
    ASSERT_TRUE(waitFor([&] { return streamRequests().size() == 1; }));
    EXPECT_TRUE(names.isEmpty()) << "a held connection says nothing, not even its status";
    server().request("POST", u"/_control/stream"_s, R"({"mode": "normal"})");
    Q_EMIT f.watch->changed(); // e.g. the machine woke up
    ASSERT_TRUE(waitFor([&] { return names == QStringList{u"connected"_s}; }));
    EXPECT_EQ(streamRequests().size(), 2);
}

TEST_F(ServerEvents, ASignedOutAppOpensNoStream)
{
    auto history = f.c.listen(historyProvider, [](const HistoryValue&) {});
    f.clock->advance(1min);
    EXPECT_TRUE(f.c.read(kivoEventsProvider).isLoading());
    // Signing in opens a stream; one opened while signed out would have reached the server first.
    connect();
    EXPECT_EQ(streamRequests().size(), 1);
    EXPECT_EQ(names, QStringList{u"connected"_s});

    // Signing out closes the open stream. Signed in again, the new stream hears a later event
    // only after the old one, had it stayed open, heard the first.
    f.signOut();
    server().emitEvent(u"calls"_s);
    connect();
    ASSERT_TRUE(waitFor([&] { return names.count(u"connected"_s) == 2; }));
    server().emitEvent(u"rooms"_s);
    ASSERT_TRUE(waitFor([&] { return names.contains(u"rooms"_s); }));
    EXPECT_FALSE(names.contains(u"calls"_s));
}

// A server that falls silent (its packets dropped; or its sockets cut as well, so the stream
// comes back into the silence) is said to be away within ten seconds of the clock, though no
// request fails on its own by then and nothing was refused. A server that is merely quiet is
// not. When it answers again, the stream reconnects and the lists are fetched again.
TEST_F(ServerEvents, ASilentServerIsToldWithinTenSecondsAndRecoveryFollows)
{
    const QString noAnswer = u"Kivo did not respond. Check your connection."_s;
    struct Row {
        const char* name;
        SilentProxy::Cut cut;
    };
    const Row rows[] = {{"packets dropped", SilentProxy::Cut::no}, {"sockets cut as well", SilentProxy::Cut::yes}};
    for (const Row& r : rows) {
        server().reset();
        names.clear();
        SilentProxy proxy(quint16(server().port()));
        ASSERT_TRUE(proxy.listening());
        auto link = f.c.listen(serverLinkProvider, [](const ServerLink&) {});
        auto directory = f.c.listen(directoryProvider, [](const auto&) {});
        f.signIn(proxy.address(), server().signIn(), ProviderFixture::Limits::fakeClock);
        ASSERT_TRUE(waitFor([&] { return names.contains(u"connected"_s); })) << r.name;
        f.settled(directoryProvider);
        f.clock->advance(400ms);
        f.c.flush();

        // Quiet, but there: the server is asked after, and its answer keeps the stream.
        int answered = 0;
        QObject::connect(f.c.read(session::apiProvider).get(), &KivoApi::reached, &proxy,
            [&](bool yes, const QString&) { answered += yes ? 1 : 0; });
        f.clock->advance(EventStream::quietBeforeProbe);
        ASSERT_TRUE(waitFor([&] { return answered == 1; })) << r.name;
        EXPECT_EQ(server().requests(u"/api/phone/status"_s).size(), 1) << r.name;
        EXPECT_TRUE(f.c.read(serverLinkProvider).reachable) << r.name;

        // Silent from the moment of its last answer.
        server().clearRequests();
        proxy.fallSilent(r.cut);
        if (r.cut == SilentProxy::Cut::yes) {
            // The stream hears its connection end and pauses 2 s; then it tries again into the
            // silence, and its wait for an answer runs out.
            ASSERT_TRUE(waitFor([&] { return f.clock->pendingTimers() == 1; })) << r.name;
            f.clock->advance(2s);
            ASSERT_TRUE(waitFor([&] { return proxy.heldRequests() == 1; })) << r.name;
            f.clock->advance(6s);
        } else {
            // The quiet runs out, the server is asked, and the answer does not come.
            f.clock->advance(EventStream::quietBeforeProbe);
            ASSERT_TRUE(waitFor([&] { return proxy.heldRequests() == 1; })) << r.name;
            f.clock->advance(4s);
        }
        ASSERT_TRUE(waitFor([&] { return !f.c.read(serverLinkProvider).reachable; })) << r.name;
        EXPECT_EQ(f.c.read(serverLinkProvider).problem, noAnswer) << r.name;

        // Back: the next attempt of the stream gets through, and the lists are fetched again.
        const auto connections = names.count(u"connected"_s);
        proxy.speakAgain();
        f.clock->advance(r.cut == SilentProxy::Cut::yes ? 4s : 2s);
        ASSERT_TRUE(waitFor([&] { return names.count(u"connected"_s) == connections + 1; })) << r.name;
        ASSERT_TRUE(waitFor([&] { return f.c.read(serverLinkProvider).reachable; })) << r.name;
        f.clock->advance(400ms);
        f.c.flush();
        f.settled(directoryProvider);
        EXPECT_EQ(server().requests(u"/api/phone/directory"_s).size(), 1) << r.name;
        EXPECT_FALSE(f.c.read(directoryProvider).hasError()) << r.name;
        f.signOut();
    }
}
