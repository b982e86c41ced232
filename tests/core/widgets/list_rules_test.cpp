// Lists under a floating header: bringing a found item into view, its glow, pulling to
// refresh, and the inset the header publishes.
#include "core/state/fake_clock.h"
#include "core/widgets/found_flash.h"
#include "core/widgets/header_inset.h"
#include "core/widgets/pull_refresh.h"

#include <gtest/gtest.h>

using namespace kivo::widgets;
using namespace std::chrono_literals;

// Tests the rules that place a long list under a floating header, by feeding plain numbers to the
// code and checking what comes back. The scroll and glow checks call pure functions, while the
// pull and inset checks drive one object through a sequence of calls, where each call depends on
// the state left by the one before. Inset timing runs on a fake clock that moves when a test
// advances it, so no test waits in real time.
TEST(ScrollTowards, JumpsOnlyWhenTheEntryIsFarFromView)
{
    // With every row 100 high, row i starts at i * 100, which keeps the expected targets readable.
    const auto rows = [](int) { return 100.0; };
    // A voicemail list: a 44-high day heading before every third card of 92.
    const auto mixed = [](int i) { return i % 3 == 0 ? 44.0 : 92.0; };
    struct Row {
        const char* label;
        found::Viewport view;
        int index;
        std::function<double(int)> heightOf;
        // An empty target means the list stays where it is, which is a different answer from a
        // target of 0.
        std::optional<double> target;
    };
    // The target puts the row's top three tenths of the viewport below the view's start: 5000 -
    // 0.3 * 600 = 4820. The result is held inside the list, so the same row in a list ending at
    // 4000 gives 4000, and index 0 gives 0 instead of -180. In the mixed list the 40 rows before
    // index 40 are 14 headings and 26 cards.
    const Row rows_[] = {
        { "index 0 is at the top", { 2000, 600, 0, 9000 }, 0, rows, 0 },
        { "already visible", { 0, 600, 0, 9000 }, 3, rows, std::nullopt },
        { "within 250 below", { 0, 600, 0, 9000 }, 8, rows, std::nullopt },
        { "exactly 250 below is far", { 0, 650, 0, 9000 }, 9, rows, 900 - 195 },
        { "5,000 below in a 600 viewport", { 0, 600, 0, 9000 }, 50, rows, 5000 - 180 },
        { "far above", { 5000, 600, 0, 9000 }, 10, rows, 1000 - 180 },
        { "clamped to the list's end", { 0, 600, 0, 4000 }, 50, rows, 4000 },
        { "headings and cards differ", { 0, 600, 0, 9000 }, 40, mixed, 14 * 44 + 26 * 92 - 180 },
    };
    for (const Row& r : rows_)
        EXPECT_EQ(found::scrollTowards(r.view, r.index, r.heightOf), r.target) << r.label;
}

TEST(FoundFlash, RevealsAtThreeTenthsAndGlowsInTwoPulses)
{
    // A 100-high row at 1,000 in a 600 viewport: 150 of the 500 free above it.
    EXPECT_DOUBLE_EQ(found::revealOffset({ 0, 600, 0, 9000 }, 1000, 100), 850);
    // 40 - 150 would be -110, so the result stops at 0.
    EXPECT_DOUBLE_EQ(found::revealOffset({ 0, 600, 0, 9000 }, 40, 100), 0) << "never above the list's start";

    EXPECT_DOUBLE_EQ(found::glowStrength(0), 0);
    // The glow is zero at the start, halfway and at the end, which makes two pulses. The second
    // peak is weaker: both fit 1 - 0.3 * t, giving 0.925 at 0.25 and 0.775 at 0.75.
    EXPECT_NEAR(found::glowStrength(0.25), 0.925, 1e-9);
    EXPECT_NEAR(found::glowStrength(0.5), 0, 1e-9);
    EXPECT_NEAR(found::glowStrength(0.75), 0.775, 1e-9);
    EXPECT_NEAR(found::glowStrength(1), 0, 1e-9);
}

TEST(PullRefresh, OneReloadPerPullPastTheTrigger)
{
    PullRefresh pull;
    EXPECT_FALSE(pull.pulled(40));
    EXPECT_EQ(pull.phase(), PullRefresh::Phase::Pulling);
    // Progress is the share of the 100 trigger distance: 40 / 100.
    EXPECT_DOUBLE_EQ(pull.progress(40), 0.4);
    EXPECT_FALSE(pull.pulled(99.5));
    EXPECT_TRUE(pull.pulled(100)) << "the trigger distance starts the reload";
    EXPECT_FALSE(pull.pulled(130)) << "pulling further starts nothing more";
    // Falling back below the trigger during a reload must not arm it again, which the next pull to
    // 140 proves.
    EXPECT_FALSE(pull.pulled(60));
    EXPECT_FALSE(pull.pulled(140)) << "nor a second crossing while it runs";
    EXPECT_TRUE(pull.refreshing());
    EXPECT_DOUBLE_EQ(pull.progress(0), 1) << "the spinner spins until it completes";

    // The argument is how far the list is still pulled down. At 80 the phase waits in Done until
    // the list reports 0; further down, finishing at 0 goes straight to Idle.
    pull.finished(80);
    EXPECT_EQ(pull.phase(), PullRefresh::Phase::Done);
    EXPECT_FALSE(pull.pulled(120)) << "a list still held down must come back first";
    EXPECT_FALSE(pull.pulled(0));
    EXPECT_EQ(pull.phase(), PullRefresh::Phase::Idle);
    EXPECT_FALSE(pull.pulled(50));
    EXPECT_TRUE(pull.pulled(101));
    pull.finished(0);
    EXPECT_EQ(pull.phase(), PullRefresh::Phase::Idle);
}

TEST(PullRefresh, AShortPullThatLetsGoStartsNothing)
{
    PullRefresh pull;
    EXPECT_FALSE(pull.pulled(70));
    EXPECT_FALSE(pull.pulled(20));
    EXPECT_FALSE(pull.pulled(0));
    EXPECT_EQ(pull.phase(), PullRefresh::Phase::Idle);
}

TEST(PullRefresh, ListUnderAFloatingHeader)
{
    struct Row {
        double header, padding, spacer, top;
    };
    // The spacer takes the header's height, and the top padding is what the list's padding has
    // beyond it: 68 - 60 = 8. A padding smaller than the header, 20 against 60, gives 0 and not
    // -40.
    const Row rows[] = { { 60, 68, 60, 8 }, { 60, 20, 60, 0 }, { 0, 12, 0, 12 } };
    for (const Row& r : rows) {
        const PullLayout l = pullLayout(r.header, r.padding);
        EXPECT_DOUBLE_EQ(l.spacer, r.spacer) << r.header << " " << r.padding;
        EXPECT_DOUBLE_EQ(l.topPadding, r.top) << r.header << " " << r.padding;
    }
}

namespace {
// The clock and the counter are declared before the inset because members are built in that order
// and the inset uses both. Its callback holds this fixture's address, so the fixture must not be
// copied or moved.
struct InsetFixture {
    std::shared_ptr<kivo::state::FakeClock> clock = std::make_shared<kivo::state::FakeClock>();
    int changes = 0;
    HeaderInset inset{ clock, [this] { ++changes; } };
};
} // namespace

TEST(HeaderInset, ShownFromTheFirstMeasurementAndGrowsAtOnce)
{
    InsetFixture f;
    EXPECT_FALSE(f.inset.shown());
    f.inset.measured(84);
    EXPECT_TRUE(f.inset.shown());
    EXPECT_EQ(f.inset.height(), 84);
    // The callback counts published heights, not measurements.
    EXPECT_EQ(f.changes, 1);

    f.inset.measured(84.4);
    EXPECT_EQ(f.inset.height(), 84) << "growing by 0.4 publishes nothing";
    EXPECT_EQ(f.changes, 1);
    f.inset.measured(85);
    EXPECT_EQ(f.inset.height(), 85) << "0.6 above the published height publishes at once";
    EXPECT_EQ(f.changes, 2);
}

TEST(HeaderInset, ShrinksOnlyAfterAPauseAtTheTop)
{
    InsetFixture f;
    f.inset.measured(84);
    f.inset.measured(70);
    EXPECT_EQ(f.inset.height(), 84);
    f.clock->advance(200ms);
    f.inset.measured(60);
    f.clock->advance(200ms);
    // 400 ms have passed since the first shrink but 200 since the second, so the 300 ms wait is
    // not over.
    EXPECT_EQ(f.inset.height(), 84) << "a second shrink restarts the wait";
    f.clock->advance(100ms);
    EXPECT_EQ(f.inset.height(), 60) << "only the last height is applied";
    // One change for 84 and one for 60; the 70 in between was never published.
    EXPECT_EQ(f.changes, 2);

    // A quick grow cancels a pending shrink.
    f.inset.measured(50);
    f.inset.measured(90);
    f.clock->advance(400ms);
    EXPECT_EQ(f.inset.height(), 90);
}

TEST(HeaderInset, NeverShrinksWhileTheListIsScrolled)
{
    InsetFixture f;
    f.inset.measured(84);
    f.inset.setScrolled(true);
    f.inset.measured(52);
    f.clock->advance(1s);
    EXPECT_EQ(f.inset.height(), 84);
    // A shrink measured while scrolled does not even start a timer, so nothing can fire later.
    EXPECT_EQ(f.clock->pendingTimers(), 0);

    // Scrolled while a shrink waited: the shrink is dropped.
    f.inset.setScrolled(false);
    f.inset.measured(60);
    f.inset.setScrolled(true);
    f.clock->advance(1s);
    EXPECT_EQ(f.inset.height(), 84);

    // Back at the top the header reports again and the shrink goes through.
    f.inset.setScrolled(false);
    f.inset.measured(60);
    f.clock->advance(300ms);
    EXPECT_EQ(f.inset.height(), 60);
}
