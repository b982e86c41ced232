/*
 * Sends events to the topic counters by hand and moves a fake clock to see when a name's count
 * rises. Events go in through onEvent, and the counts come back as a map read from the container.
 * A burst settles after 400 ms without another event of the same name, and a cap on the wait lets
 * an unbroken burst be counted too. A provider that calls reloadOn follows the counts of the names
 * it lists, and its rebuild is checked after a flush.
 */
#include "core/data/kivo_topics.h"
#include "core/state/fake_clock.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace std::chrono_literals;

namespace {
int g_callsBuilds = 0;
// Gives a higher number on each build, so a rebuild changes the value and listeners hear it. The
// number lives outside the container, so a test must set it to 0 before counting builds.
const state::Provider<int> callsListProvider("callsList", [](state::Ref& ref) {
    data::reloadOn(ref, {QStringLiteral("calls"), QStringLiteral("connected")});
    return ++g_callsBuilds;
});

struct Fixture {
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::Container c;
    Fixture()
    {
        // Replaced before a test can read the topics, so their timers run on the clock the test
        // advances.
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
    }
    data::KivoTopics& topics() { return c.notifier(data::kivoTopicsProvider); }
    int count(const QString& n) { return c.read(data::kivoTopicsProvider).value(n, 0); }
};
} // namespace

TEST(KivoTopics, ABurstRaisesOnce400msAfterItsLastEvent)
{
    Fixture f;
    f.topics().onEvent(QStringLiteral("calls"));
    f.clock->advance(100ms);
    f.topics().onEvent(QStringLiteral("calls"));
    // The second event, at 100 ms, starts the 400 ms wait afresh: the rise is due at 500 ms, and
    // this stops at 499.
    f.clock->advance(399ms);
    EXPECT_EQ(f.count(QStringLiteral("calls")), 0);
    f.clock->advance(1ms);
    EXPECT_EQ(f.count(QStringLiteral("calls")), 1);
    f.clock->advance(5s);
    EXPECT_EQ(f.count(QStringLiteral("calls")), 1);
}

// A burst that never pauses for 400 ms (a busy organisation's presence changes) still raises
// its counter every 1.5 s while it lasts, and once more after it ends.
TEST(KivoTopics, AnEndlessBurstStillRaisesEveryLongestWait)
{
    Fixture f;
    QList<int> counts;
    // Entry i is read at (i + 1) * 300 ms: entry 4 at 1.5 s, entry 9 at 3 s, the last at 10.2 s,
    // after six full waits of 1.5 s.
    for (int i = 0; i < 34; ++i) { // every 300 ms for 10 s
        f.topics().onEvent(QStringLiteral("directory"));
        f.clock->advance(300ms);
        counts << f.count(QStringLiteral("directory"));
    }
    EXPECT_EQ(counts[3], 0) << "a burst is still folded";
    EXPECT_EQ(counts[4], 1) << "1.5 s after the burst began";
    EXPECT_EQ(counts[9], 2);
    EXPECT_EQ(counts.last(), 6);
    f.clock->advance(400ms);
    EXPECT_EQ(f.count(QStringLiteral("directory")), 7) << "the burst's last events are counted too";
    f.clock->advance(10s);
    EXPECT_EQ(f.count(QStringLiteral("directory")), 7);
}

// The counters hold the names the app reloads on; any other name a server sends takes no room.
TEST(KivoTopics, OnlyKnownNamesAreCounted)
{
    Fixture f;
    for (int i = 0; i < 100; ++i)
        f.topics().onEvent(QStringLiteral("made-up-%1").arg(i));
    f.topics().onEvent(QStringLiteral("inbox"));
    // The hundred unknown names started no timer; the one pending belongs to "inbox".
    EXPECT_EQ(f.clock->pendingTimers(), 1);
    f.clock->advance(1s);
    EXPECT_EQ(f.c.read(data::kivoTopicsProvider), (data::TopicCounts{{QStringLiteral("inbox"), 1}}));
}

TEST(KivoTopics, NamesAreTimedIndependently)
{
    Fixture f;
    f.topics().onEvent(QStringLiteral("calls"));
    f.clock->advance(300ms);
    f.topics().onEvent(QStringLiteral("rooms"));
    // The clock is now at 400 ms: "calls" is due, while "rooms", sent at 300 ms, is due at 700.
    f.clock->advance(100ms);
    EXPECT_EQ(f.count(QStringLiteral("calls")), 1);
    EXPECT_EQ(f.count(QStringLiteral("rooms")), 0);
    f.clock->advance(300ms);
    EXPECT_EQ(f.count(QStringLiteral("rooms")), 1);
}

TEST(KivoTopics, ReloadOnRebuildsOnlyForItsNames)
{
    Fixture f;
    g_callsBuilds = 0;
    int heard = 0;
    auto sub = f.c.listen(callsListProvider, [&](const int&) { ++heard; });
    EXPECT_EQ(g_callsBuilds, 1);

    f.topics().onEvent(QStringLiteral("rooms"));
    f.clock->advance(500ms);
    f.c.flush();
    EXPECT_EQ(g_callsBuilds, 1) << "another name must not rebuild it";

    f.topics().onEvent(QStringLiteral("calls"));
    f.topics().onEvent(QStringLiteral("connected"));
    f.clock->advance(500ms);
    f.c.flush();
    EXPECT_EQ(g_callsBuilds, 2) << "two names rising together rebuild it once";
    EXPECT_EQ(heard, 1);
}

TEST(KivoTopics, DisposingCancelsPendingTimers)
{
    Fixture f;
    f.topics().onEvent(QStringLiteral("calls"));
    EXPECT_EQ(f.clock->pendingTimers(), 1);
    f.c.invalidate(data::kivoTopicsProvider);
    f.clock->advance(1s);
    EXPECT_EQ(f.clock->pendingTimers(), 0);
}
