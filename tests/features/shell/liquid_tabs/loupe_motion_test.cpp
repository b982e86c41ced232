// The loupe tab bar's gestures and springs on a clock of our own: what drags, flings, taps and
// the owner's changes of the selection report and how the loupe lifts, squashes and stretches.
#include "features/shell/liquid_tabs/loupe_motion.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using namespace kivo::liquid_tabs;

namespace {

// A bar 320 wide with 4 of padding, so four tabs get slots of 78.
struct Bar {
    LoupeMotion m;
    std::vector<int> changes;
    int haptics = 0;
    double t = 0;
    double maxJelly = 0, minPress = 0;
    bool everVisible = false;

    explicit Bar(int tabs, int index = 0, bool hasSelection = true, double width = 320)
    {
        // Both callbacks capture this, so a Bar has to stay where it was built. They are installed
        // before the box and tabs are set, so a report made during setup would be recorded too.
        m.changed = [this](int tab) { changes.push_back(tab); };
        m.haptic = [this] { ++haptics; };
        m.setBox(QSizeF(width, 56), Insets { 4, 4, 4, 4 });
        m.configure(tabs, index, hasSelection);
    }
    // Slots start after the left padding: with four tabs, tab 3 is centred on 4 + 3.5 * 78 = 277.
    double centre(int tab) const { return 4 + (tab + 0.5) * m.slot(); }
    void frame()
    {
        t += 1.0 / 60;
        m.frame(t);
        // The peaks are sampled after each frame, so a test can ask about a moment that has passed
        // by the time the motion settles.
        maxJelly = std::max(maxJelly, m.values().jelly);
        everVisible = everVisible || m.loupeVisible();
    }
    void settle()
    {
        // The limit is 20 seconds of the simulated clock; a motion that does not end fails the
        // checks that follow instead of hanging the test.
        for (int i = 0; i < 1200 && m.needsFrames(); ++i)
            frame();
    }
    // A finger pressed at `from` and moved to `to` over `steps` frames, still down.
    void drag(double from, double to, int steps)
    {
        // Each move is followed by its own frame because the motion tracks the finger on frames.
        // The last step lands on `to` itself, and no release is sent, so the caller picks how the
        // drag ends.
        m.touchDown(from);
        for (int i = 1; i <= steps; ++i) {
            m.dragUpdate(from + (to - from) * i / steps);
            frame();
        }
    }
};

} // namespace

TEST(LoupeMotion, ArrivalDistanceAndFlingThresholdGrowWithTheTabs)
{
    struct Case {
        int tabs;
        double arrival, fling;
    } cases[] = { { 1, 0.15, 0.5 }, { 2, 0.15, 0.5 }, { 4, 0.45, 1.5 }, { 8, 1.05, 3.5 } };
    // The expected values follow 0.15 and 0.5 for each tab beyond the first, with one step as the
    // minimum: eight tabs give 7 * 0.15 = 1.05 and 7 * 0.5 = 3.5, while one tab gets the same as
    // two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabs);
        EXPECT_NEAR(arrivalDistance(c.tabs), c.arrival, 1e-12);
        EXPECT_NEAR(flingThreshold(c.tabs), c.fling, 1e-12);
    }
}

TEST(LoupeMotion, WhereADragIsReleased)
{
    struct Case {
        const char* what;
        int tabs;
        // The finger is a position in tabs, whole numbers being tab centres, and v is in tabs a
        // second. At 0.9 the nearest tab is 1, so a speed of 1.6, above the four-tab threshold of
        // 1.5, moves on to 2, while exactly 1.5 stays on 1.
        double finger, v;
        int tab;
    } cases[] = {
        { "slow, nearer the left tab", 4, 1.4, 0.3, 1 },
        { "slow, nearer the right tab", 4, 1.6, -0.3, 2 },
        { "a flick right that would not reach the next tab still moves one", 4, 0.9, 1.6, 2 },
        { "a flick left that would not reach the next tab still moves one", 4, 2.1, -1.6, 1 },
        { "a flick right over the last tab stays", 4, 3.1, 2, 3 },
        { "a flick left over the first tab stays", 4, 0.1, -2, 0 },
        { "a hard fling lands on the projected tab", 4, 0.2, 8, 3 },
        { "a hard fling is held to the bar", 4, 2.0, -30, 0 },
        { "exactly the threshold is no fling", 4, 0.9, 1.5, 1 },
        { "two tabs: a flick above 0.5", 2, 0.2, 0.6, 1 },
        { "one tab: nowhere else to go", 1, 0.1, 5, 0 },
        { "eight tabs: 3 tabs a second is no fling", 8, 2.2, 3, 2 },
        { "eight tabs: a fling above 3.5", 8, 2.2, 4, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(releaseTab(c.finger, c.v, c.tabs), c.tab);
    }
}

TEST(LoupeMotion, JellyTargetApproachesItsCeiling)
{
    // The direction of travel does not matter, and 0.204 is 0.4 of the 0.51 ceiling. The ceiling
    // is approached but not reached, even at 1e9.
    EXPECT_NEAR(jellyTarget(5, 80), 0.204, 1e-12);
    EXPECT_NEAR(jellyTarget(-5, 80), 0.204, 1e-12);
    EXPECT_EQ(jellyTarget(0, 80), 0);
    EXPECT_LT(jellyTarget(1e9, 80), 0.51);
    EXPECT_GT(jellyTarget(1e9, 80), 0.509);
}

TEST(LoupeMotion, MeasuresFollowTheLayout)
{
    Bar bar(4);
    // The padding leaves 312 for four tabs, 78 each. Position 0 is the first tab's centre, 4 + 39
    // = 43, so the slot's left edge is -0.5.
    EXPECT_EQ(bar.m.slot(), 78);
    EXPECT_EQ(bar.m.positionAt(4), -0.5);
    EXPECT_EQ(bar.m.positionAt(43), 0);
    EXPECT_EQ(bar.m.tabAt(-40), 0);
    // (200 - 4) / 78 is about 2.5 slots in, which is inside tab 2. Points beyond either end are
    // held to the first or last tab.
    EXPECT_EQ(bar.m.tabAt(200), 2);
    EXPECT_EQ(bar.m.tabAt(900), 3);
}

TEST(LoupeMotion, DraggingAcrossTheBarSelectsTheTabUnderTheReleaseOnce)
{
    Bar bar(4);
    // The 234 pixels over 30 frames make 7.8 a frame, far less than a slot, so each tab on the way
    // is seen and clicks once.
    bar.drag(bar.centre(0), bar.centre(3), 30);
    EXPECT_TRUE(bar.m.loupeVisible());
    // A drag reports nothing while the finger is down, even though the loupe has followed it
    // across three tabs.
    EXPECT_TRUE(bar.changes.empty());
    bar.m.dragEnd(0);
    EXPECT_EQ(bar.changes, std::vector<int> { 3 });
    // One click per tab crossed, none for the release of a drag.
    EXPECT_EQ(bar.haptics, 3);
    bar.settle();
    // Exact equality holds because the position comes to rest on the tab itself, not merely near
    // it.
    EXPECT_EQ(bar.m.values().position, 3);
    EXPECT_EQ(bar.m.values().press, 0);
    EXPECT_FALSE(bar.m.loupeVisible());
    EXPECT_EQ(bar.m.selected(), 3);
}

TEST(LoupeMotion, AFlickMovesExactlyOneTab)
{
    Bar bar(4, 1);
    bar.drag(bar.centre(1), bar.centre(1) + 10, 2);
    // The release speed is in pixels a second. Ten pixels is about 0.13 of a tab, which alone
    // would fall back to tab 1, but 1.6 tabs a second is above the threshold of 1.5 and moves on
    // to tab 2.
    bar.m.dragEnd(1.6 * bar.m.slot());
    EXPECT_EQ(bar.changes, std::vector<int> { 2 });
    bar.settle();
    EXPECT_EQ(bar.m.values().position, 2);
}

TEST(LoupeMotion, MovesBetweenFramesAreTrackedOnceOnTheNextFrame)
{
    Bar bar(4);
    bar.m.touchDown(bar.centre(0));
    bar.m.dragUpdate(bar.centre(1));
    bar.m.dragUpdate(bar.centre(2));
    bar.m.dragUpdate(bar.centre(3));
    // The moves are held until a frame runs, so no crossing has been noticed yet.
    EXPECT_EQ(bar.haptics, 0);
    bar.frame();
    // Only the latest point was tracked: one crossing, from tab 0 to tab 3.
    EXPECT_EQ(bar.haptics, 1);
    bar.frame();
    // A frame without a new move has no crossing to report.
    EXPECT_EQ(bar.haptics, 1);
}

TEST(LoupeMotion, Taps)
{
    struct Case {
        const char* what;
        bool hasSelection;
        int index, tapped;
        std::vector<int> changes;
        int haptics;
    } cases[] = {
        { "on the selected tab: nothing", true, 2, 2, {}, 0 },
        { "on another tab", true, 2, 0, { 0 }, 1 },
        { "without a selection, on the resting tab", false, 2, 2, { 2 }, 1 },
        { "without a selection, on another tab", false, 0, 3, { 3 }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bar bar(4, c.index, c.hasSelection);
        bar.m.touchDown(bar.centre(c.tapped));
        // No frame runs between touch and tap, so the click and the report must come from the tap
        // itself.
        bar.m.tap(bar.centre(c.tapped));
        EXPECT_EQ(bar.changes, c.changes);
        EXPECT_EQ(bar.haptics, c.haptics);
        // Checked before settling: an exact position here, with no frame run, can come from a jump
        // but not from a spring.
        if (!c.hasSelection) {
            // The loupe jumps there rather than travelling.
            EXPECT_EQ(bar.m.values().position, c.tapped);
        }
        // A drag cancel after the tap is ignored: the finger is already up.
        bar.m.dragCancel();
        // Unchanged reports show that the cancel did not select a second time.
        EXPECT_EQ(bar.changes, c.changes);
        bar.settle();
        EXPECT_EQ(bar.m.values().position, c.tapped);
    }
}

TEST(LoupeMotion, TouchesBeforeTheFirstLayoutAreIgnored)
{
    // Built directly because Bar sets a box in its constructor, and here the slots must still have
    // no width to divide by.
    LoupeMotion m;
    m.configure(3, 0, true);
    m.touchDown(10);
    EXPECT_FALSE(m.touching());
    m.tap(10);
    EXPECT_EQ(m.selected(), 0);
}

TEST(LoupeMotion, ACancelledDragLandsOnTheTabUnderTheFinger)
{
    Bar bar(4);
    bar.drag(bar.centre(0), bar.centre(2) + 20, 10);
    bar.m.dragCancel();
    // The finger is at 199 + 20 = 219, about position 2.26, so tab 2 is both under it and nearest.
    EXPECT_EQ(bar.changes, std::vector<int> { 2 });
    EXPECT_FALSE(bar.m.touching());
}

TEST(LoupeMotion, AssistiveTapSelectsWithoutAClick)
{
    Bar bar(4);
    bar.m.semanticTap(2);
    // Four tabs are numbered 0 to 3, so 7 is out of range and is dropped without a report.
    bar.m.semanticTap(7);
    EXPECT_EQ(bar.changes, std::vector<int> { 2 });
    EXPECT_EQ(bar.haptics, 0);
}

TEST(LoupeMotion, DraggingPastTheEndStretchesTheBarWithRubberBanding)
{
    struct Case {
        double past, stretch;
    } cases[] = { { 12, 6 }, { 60, 10 }, { -12, -6 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.past);
        Bar bar(4, 1);
        // The pull is measured from the bar's outer edge, 0 or 320, not from where the padding
        // ends.
        const double end = c.past > 0 ? 320 : 0;
        bar.drag(bar.centre(1), end + c.past, 20);
        bar.settle();
        // The finger is still down after settling, so this is the held stretch: 12 gives 12 / (1 +
        // 12 / 12) = 6 and 60 gives 60 / (1 + 60 / 12) = 10.
        EXPECT_NEAR(bar.m.stretch().x(), c.stretch, 1e-9);
        EXPECT_EQ(bar.m.stretch().y(), 0);
        // The loupe stays over the end tab.
        EXPECT_EQ(bar.m.values().position, c.past > 0 ? 3 : 0);
        bar.m.dragEnd(0);
        bar.settle();
        EXPECT_EQ(bar.m.stretch(), QPointF(0, 0));
    }
}

TEST(LoupeMotion, TheOwnerMovingTheSelectionLiftsTheLoupeOnlyBeyondTheArrivalDistance)
{
    struct Case {
        int tabs, to;
        // The distance is compared with arrivalDistance: one tab is beyond 0.45 with four tabs,
        // but within 1.05 with eight, where the loupe slides over without lifting.
        bool lifts;
    } cases[] = { { 4, 1, true }, { 4, 3, true }, { 8, 1, false }, { 8, 3, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tabs << " tabs to " << c.to);
        Bar bar(c.tabs, 0);
        bar.m.configure(c.tabs, c.to, true);
        EXPECT_EQ(bar.m.loupeVisible(), c.lifts);
        bar.settle();
        // The check before settling covers the start and this one covers the frames in between, so
        // a late lift would be caught as well.
        EXPECT_EQ(bar.everVisible, c.lifts);
        EXPECT_EQ(bar.m.values().position, c.to);
        EXPECT_FALSE(bar.m.loupeVisible());
        EXPECT_EQ(bar.m.selected(), c.to);
        // The owner's own change is not reported back.
        EXPECT_TRUE(bar.changes.empty());
    }
}

TEST(LoupeMotion, SelectionComingAndGoing)
{
    Bar bar(4, 1, true);
    // Losing the selection leaves the loupe where it is.
    bar.m.configure(4, 3, false);
    // The index passed without a selection does not move the loupe: it stays on 1 rather than
    // going to 3.
    EXPECT_EQ(bar.m.values().position, 1);
    EXPECT_FALSE(bar.m.needsFrames());
    // Getting one back jumps there without travelling.
    bar.m.configure(4, 2, true);
    // No frame has run since configure, so the loupe was placed here and not sprung.
    EXPECT_EQ(bar.m.values().position, 2);
    EXPECT_EQ(bar.m.selected(), 2);
    EXPECT_FALSE(bar.m.loupeVisible());
}

TEST(LoupeMotion, TravellingFastSquashesTheLoupeWhichThenWobblesBack)
{
    Bar bar(8, 0, true, 640);
    bar.m.configure(8, 7, true);
    bool wobbled = false;
    // Stepped here instead of through settle because Bar keeps the highest jelly, while the wobble
    // shows as values below 0 that must be seen frame by frame.
    for (int i = 0; i < 1200 && bar.m.needsFrames(); ++i) {
        bar.frame();
        wobbled = wobbled || bar.m.values().jelly < -0.001;
    }
    EXPECT_GT(bar.maxJelly, 0.05);
    // The bound is the ceiling of jellyTarget.
    EXPECT_LE(bar.maxJelly, 0.51);
    EXPECT_TRUE(wobbled);
    // Allowed to end slightly off 0, unlike the position, which is compared exactly elsewhere.
    EXPECT_NEAR(bar.m.values().jelly, 0, 0.001);
    EXPECT_EQ(bar.m.jellyLevel(), 0);
}

TEST(LoupeMotion, TheColourSpringsToANewColour)
{
    Bar bar(2);
    bar.m.setColour(Qt::black);
    // The first colour applies at once, with no frame run; the next one is sprung to, so a single
    // frame leaves it between black and white.
    EXPECT_EQ(bar.m.colour(), QColor(Qt::black));
    bar.m.setColour(Qt::white);
    bar.frame();
    const QColor between = bar.m.colour();
    EXPECT_GT(between.redF(), 0);
    EXPECT_LT(between.redF(), 1);
    bar.settle();
    EXPECT_NEAR(bar.m.colour().redF(), 1, 0.002);
}

TEST(VelocityTracker, ReleaseSpeedFromTheLastMoves)
{
    VelocityTracker v;
    // Samples are milliseconds and pixels, while the result is in pixels a second: 20 pixels every
    // 10 ms is 2000.
    for (int i = 0; i <= 10; ++i)
        v.add(i * 10, i * 20);   // 2 px per ms
    EXPECT_NEAR(v.velocity(100), 2000, 1e-6);
    // Resting before letting go throws nothing.
    EXPECT_EQ(v.velocity(160), 0);
    // Older moves than 100 ms do not count: a turn at the end wins.
    VelocityTracker turn;
    // The position climbs to 300 at 150 ms, then falls 10 pixels every 10 ms. The last 100 ms
    // start at 200, after the turn, so only the fall counts: -1000 pixels a second.
    for (int i = 0; i <= 30; ++i)
        turn.add(i * 10, i <= 15 ? i * 20 : 300 - (i - 15) * 10);
    EXPECT_NEAR(turn.velocity(300), -1000, 1e-6);
    VelocityTracker one;
    one.add(0, 5);
    // A single sample spans no time, so there is nothing to divide by and the speed is 0.
    EXPECT_EQ(one.velocity(0), 0);
}
