/*
 * Exercises the provider container: values are built on first read, built again after an
 * invalidate or a change in something they watch, and released when nobody holds them. The
 * providers are shared by the tests, but each test makes its own containers, so built values do
 * not pass from one test to the next. The build counters and the list of pending loads are global,
 * and tests that rely on them reset them first. Where a change is worked off later, a test calls
 * flush() or waits on the event loop before it checks.
 */
#include "core/state/container.h"

#include <QTest>
#include <gtest/gtest.h>
#include "wait.h"
#include <stdexcept>

using namespace kivo::state;

namespace {

// The builder returns the new count, so the value read also tells which build it came from: 1 at
// first, 2 after an invalidate.
int g_builds = 0;
const Provider<int> countedProvider("counted", [](Ref&) { return ++g_builds; });

const Provider<QString> nameProvider("name", [](Ref&) { return QStringLiteral("Sara"); });
// watch() both reads the name and records the dependency, which is why overriding the name in a
// container changes the greeting there.
const Provider<QString> greetingProvider("greeting", [](Ref& ref) {
    return QStringLiteral("Hello ") + ref.watch(nameProvider);
});

class Counter : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    // The change goes through setState, which compares it with the old value and tells the
    // listeners.
    void increment() { setState(state() + 1); }
};
const NotifierProvider<Counter> counterProvider("counter");
const Provider<int> doubledProvider("doubled", [](Ref& ref) { return ref.watch(counterProvider) * 2; });

int g_memberBuilds = 0;
int g_memberDisposals = 0;
// Each key has a member of its own. The dispose callback is registered inside the builder, so it
// belongs to that one build.
const auto memberFamily = family<QString, QString>(
    "member",
    [](Ref& ref, const QString& key) {
        ++g_memberBuilds;
        ref.onDispose([] { ++g_memberDisposals; });
        return key.toUpper();
    });

} // namespace

TEST(Container, BuildsLazilyOnceAndAgainAfterInvalidate)
{
    Container c;
    g_builds = 0;
    // Asking whether a value exists must not create it, which the build count confirms.
    EXPECT_FALSE(c.exists(countedProvider));
    EXPECT_EQ(g_builds, 0);
    EXPECT_EQ(c.read(countedProvider), 1);
    EXPECT_EQ(c.read(countedProvider), 1);
    c.invalidate(countedProvider);
    EXPECT_EQ(g_builds, 1) << "invalidate alone must not build";
    EXPECT_EQ(c.read(countedProvider), 2);
}

TEST(Container, WatchersRebuildAndListenersHearChanges)
{
    Container c;
    std::vector<int> heard;
    auto sub = c.listen(doubledProvider, [&](const int& v) { heard.push_back(v); });
    c.notifier(counterProvider).increment();
    c.notifier(counterProvider).increment();
    c.flush();
    EXPECT_EQ(c.read(doubledProvider), 4);
    // The two increments take the counter from 0 to 2 before the flush, so the doubled value is
    // worked out once, as 4. The value 2 in between is not heard, nor is the initial 0.
    EXPECT_EQ(heard, std::vector<int>{4});

    // A watcher with nobody listening is rebuilt when read again.
    EXPECT_EQ(c.read(greetingProvider), QStringLiteral("Hello Sara"));
}

TEST(Container, EqualValuesDoNotNotify)
{
    Container c;
    int calls = 0;
    auto sub = c.listen(counterProvider, [&](const int&) { ++calls; });
    // The counter is built as 0, so setting 0 changes nothing and the listener stays silent.
    c.notifier(counterProvider).setState(0);
    EXPECT_EQ(calls, 0);
    c.notifier(counterProvider).setState(3);
    // No flush is needed here: a notifier's direct listeners are called within setState, unlike
    // those of a provider derived from it.
    EXPECT_EQ(calls, 1);
    sub.close();
    c.notifier(counterProvider).setState(4);
    EXPECT_EQ(calls, 1);
}

TEST(Container, FamilyMembersAreReleasedWhenUnwatched)
{
    Container c;
    // Other runs of the family would leave their counts behind, so both are set to zero first.
    g_memberBuilds = g_memberDisposals = 0;
    {
        auto a = c.listen(memberFamily(QStringLiteral("a")), [](const QString&) {});
        auto b = c.listen(memberFamily(QStringLiteral("b")), [](const QString&) {});
        EXPECT_EQ(c.read(memberFamily(QStringLiteral("a"))), QStringLiteral("A"));
        // Reading member "a" while it is listened to uses the value already built, so two keys
        // mean two builds.
        EXPECT_EQ(g_memberBuilds, 2);
        c.flush();
        EXPECT_TRUE(c.exists(memberFamily(QStringLiteral("a"))));
    }
    // Leaving the block closed both subscriptions. This flush carries out the release that follows
    // from it.
    c.flush();
    EXPECT_FALSE(c.exists(memberFamily(QStringLiteral("a"))));
    EXPECT_FALSE(c.exists(memberFamily(QStringLiteral("b"))));
    EXPECT_EQ(g_memberDisposals, 2);
    // A member read once, without a watcher, goes at the next turn of the event loop.
    c.read(memberFamily(QStringLiteral("c")));
    KIVO_WAIT_FOR(!c.exists(memberFamily(QStringLiteral("c"))));
}

// Keys that come and go (every text typed into a search) must not leave a member each behind:
// a member no container holds is freed, one that another container or an override holds stays.
TEST(Container, FamilyMembersThatNoContainerHoldsAreFreed)
{
    // The family is local so that its size counts only the keys used in this test.
    const auto texts = family<QString, QString>("texts", [](Ref&, const QString& key) { return key; });
    Container a, b;
    auto heldByB = b.listen(texts(QStringLiteral("kept")), [](const QString&) {});
    // The override alone keeps the member for "x", with no listener on it.
    a.overrideWith(texts(QStringLiteral("x")), overrideValue(texts(QStringLiteral("x")), QStringLiteral("X")));
    // Each subscription ends with its round, so the flush of the next round, or the one after the
    // loop, can release the member.
    for (int i = 0; i < 200; ++i) {
        auto typed = a.listen(texts(QString::number(i)), [](const QString&) {});
        a.flush();
    }
    // Container a takes and drops a member that b still listens to. Releasing it in a must not
    // free it for b.
    auto alsoInA = a.listen(texts(QStringLiteral("kept")), [](const QString&) {});
    alsoInA.close();
    a.flush();
    // Of the 202 keys used, only "kept", held by b, and "x", held by the override, remain.
    KIVO_WAIT_EQ(texts.size(), std::size_t(2));
    EXPECT_EQ(b.read(texts(QStringLiteral("kept"))), QStringLiteral("kept"));
    EXPECT_EQ(a.read(texts(QStringLiteral("x"))), QStringLiteral("X"));
    EXPECT_EQ(a.read(texts(QStringLiteral("7"))), QStringLiteral("7")) << "a freed key is built anew";
}

TEST(Container, DependencyOfAWatchedMemberStaysAliveUntilTheWatcherGoes)
{
    Container c;
    // Static, so that the builder of top can name leaf without a capture.
    static const Provider<int> leaf("leaf", [](Ref&) { return 7; }, Dispose::Auto);
    static const Provider<int> top("top", [](Ref& r) { return r.watch(leaf) + 1; }, Dispose::Auto);
    auto sub = c.listen(top, [](const int&) {});
    c.flush();
    EXPECT_TRUE(c.exists(leaf));
    // Only top had a listener. Once it is released nothing watches leaf, and a single flush has to
    // clear both.
    sub.close();
    c.flush();
    EXPECT_FALSE(c.exists(top));
    EXPECT_FALSE(c.exists(leaf));
}

namespace {
// A fake backend: each load is answered by the test through `pending`.
std::vector<Resolver<QStringList>> pending;
// Each build adds one resolver at the end, so pending.back() answers the latest load and the size
// counts the loads started.
const AsyncProvider<QStringList> listProvider("list", [](Ref&, Resolver<QStringList> done) {
    pending.push_back(done);
});
} // namespace

TEST(Container, AsyncValueKeepsSettledDataThroughReloadAndFailure)
{
    Container c;
    pending.clear();
    std::vector<AsyncValue<QStringList>> seen;
    auto sub = c.listen(listProvider, [&](const AsyncValue<QStringList>& v) { seen.push_back(v); });
    AsyncValue<QStringList> v = c.read(listProvider);
    EXPECT_TRUE(v.isLoading());
    EXPECT_EQ(v.settled(), nullptr);

    pending.back()(QStringList{"a"});
    v = c.read(listProvider);
    ASSERT_TRUE(v.isData());
    EXPECT_EQ(*v.settled(), QStringList{"a"});

    // The listener keeps the provider in use, so the flush starts a second load at once and
    // pending.back() is now a new resolver.
    c.invalidate(listProvider);
    c.flush();
    v = c.read(listProvider);
    EXPECT_TRUE(v.isLoading());
    ASSERT_NE(v.settled(), nullptr) << "reloading keeps the last data";
    EXPECT_EQ(*v.settled(), QStringList{"a"});

    pending.back().fail(std::make_exception_ptr(std::runtime_error("Server unreachable")));
    v = c.read(listProvider);
    EXPECT_FALSE(v.isLoading());
    EXPECT_TRUE(v.hasError());
    EXPECT_EQ(v.errorMessage(), QStringLiteral("Server unreachable"));
    ASSERT_NE(v.settled(), nullptr) << "a failed reload keeps the last data";
    EXPECT_EQ(*v.settled(), QStringList{"a"});
    // The first answer, the reload and the failure each changed the value after the listener was
    // added, which makes at least three calls.
    EXPECT_GE(seen.size(), 3u);
}

TEST(Container, StaleAsyncResultsAreDropped)
{
    Container c;
    pending.clear();
    auto sub = c.listen(listProvider, [](const AsyncValue<QStringList>&) {});
    c.invalidate(listProvider);
    c.flush();
    // The first load is still open when the second starts. Index 0 is then the outdated one, and
    // its late answer must not end the loading state.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_TRUE(pending[0].stale());
    pending[0](QStringList{"old"});
    EXPECT_TRUE(c.read(listProvider).isLoading());
    pending[1](QStringList{"new"});
    EXPECT_EQ(*c.read(listProvider).settled(), QStringList{"new"});
    sub.close();
}

TEST(Container, OverridesReplaceABuilderInOneContainerOnly)
{
    Container a;
    Container b;
    // Only the name is overridden. The greeting keeps its builder and picks up the new name
    // because watch() looks it up in the container doing the build.
    b.overrideWith(nameProvider, overrideValue(nameProvider, QStringLiteral("Reza")));
    EXPECT_EQ(a.read(greetingProvider), QStringLiteral("Hello Sara"));
    EXPECT_EQ(b.read(greetingProvider), QStringLiteral("Hello Reza"));
}

TEST(Container, ListenersMayUnsubscribeWhileNotified)
{
    Container c;
    Subscription first;
    int secondCalls = 0;
    // The callback closes its own subscription in the middle of a notification, so the variable is
    // declared beforehand and captured by reference. The second listener must still be called in
    // that round, and again in the next.
    first = c.listen(counterProvider, [&](const int&) { first.close(); });
    auto second = c.listen(counterProvider, [&](const int&) { ++secondCalls; });
    c.notifier(counterProvider).increment();
    c.notifier(counterProvider).increment();
    EXPECT_EQ(secondCalls, 2);
    EXPECT_FALSE(first.active());
}
