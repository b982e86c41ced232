// How a swiped row follows the pointer, arms its full swipe, settles on release and lays
// out the buttons it reveals.
#include "core/widgets/swipe_rules.h"

#include <gtest/gtest.h>

using namespace kivo::widgets::swipe;

namespace {
// Tests the arithmetic of a row swiped sideways, from the pointer's travel to the row's offset,
// the decision on release and the buttons drawn behind it. Positive distances reveal the leading
// side and negative ones the trailing side. The helper here builds a row from its number of
// actions on each side, 400 wide and with a first action that fires unless a test says otherwise.
// All the functions are pure, so each table row stands alone.
RowShape shape(int leading, int trailing, bool fires = true, double width = 400)
{
    return { leading, trailing, fires, width };
}
} // namespace

TEST(SwipeDrag, FollowsThePointerUpToTheButtonsThenAtHalfSpeed)
{
    struct Row {
        const char* label;
        RowShape row;
        double reach;
        double offset;
    };
    // Each button gives 50 of free travel, and what goes beyond counts half: -160 with two
    // trailing buttons is 100 + 60 / 2 = 130 to the left. The row's width caps the result, so 400
    // on a 100-wide row, which would come to 225, gives 100.
    const Row rows[] = {
        { "within the leading buttons", shape(1, 1), 30, 30 },
        { "exactly at their width", shape(1, 1), 50, 50 },
        { "40 past one button counts 20", shape(1, 1), 90, 70 },
        { "two buttons make a wider side", shape(2, 1), 140, 120 },
        { "trailing side bands on its own width", shape(1, 2), -160, -130 },
        { "no leading actions: the row stays", shape(0, 2), 80, 0 },
        { "no trailing actions: the row stays", shape(2, 0), -80, 0 },
        { "never beyond the row's width", shape(1, 1, true, 100), 400, 100 },
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(dragTo(r.row, r.reach).offset, r.offset) << r.label;
}

TEST(SwipeDrag, BandIsUndoneWhenADragCatchesAMovingRow)
{
    const RowShape row = shape(1, 2);
    // These distances stay below the width limit, -300 giving -200 on a 400-wide row. At the limit
    // many distances share one offset, and the way back would not be unique.
    for (double reach : { -300.0, -100.0, -40.0, 0.0, 20.0, 50.0, 77.0, 250.0 }) {
        const double offset = dragTo(row, reach).offset;
        EXPECT_DOUBLE_EQ(reachAt(row, offset), reach) << reach;
    }
}

TEST(SwipeDrag, FullSwipeArmsOnTheDistanceTheUserReaches)
{
    // 0.55 of a 400-wide row is 220 of pointer travel: a mouse gets there, although the
    // banded row itself shows only 135 (50 + 170 / 2).
    struct Row {
        const char* label;
        RowShape row;
        double reach;
        bool armed;
    };
    // The limit itself does not arm, hence 220 against 220.5. Arming also needs a leading action
    // that may fire; the trailing side does not arm at any distance tried.
    const Row rows[] = {
        { "short of 0.55 of the row", shape(1, 0), 220, false },
        { "just past it", shape(1, 0), 220.5, true },
        { "the first action will not fire", shape(2, 0, false), 390, false },
        { "only the leading side arms", shape(1, 1), -390, false },
        { "without leading actions nothing arms", shape(0, 1), 390, false },
    };
    for (const Row& r : rows)
        EXPECT_EQ(dragTo(r.row, r.reach).armed, r.armed) << r.label;
    // 50 + 170.5 / 2. The row is armed although its offset is far below 220, so the limit must be
    // compared with the pointer's distance and not with the offset.
    EXPECT_DOUBLE_EQ(dragTo(shape(1, 0), 220.5).offset, 135.25);
}

TEST(SwipeRelease, OpensPastHalfOrOnAFlingAndElseShuts)
{
    struct Row {
        const char* label;
        RowShape row;
        double offset;
        double velocity;
        bool armed;
        Release expected;
    };
    const RowShape one = shape(1, 1);
    // Both limits are strict: 25 is exactly half of one button and shuts, and a speed of 600 is no
    // fling. Below half, a fling outwards opens the side already showing; past half, one back
    // towards the start does not shut it. A row at 0 shows no side, so even 900 leaves it closed.
    // Armed is decided before all of these.
    const Row rows[] = {
        { "25 of 50 without a fling shuts", one, 25, 0, false, Release::Close },
        { "26 opens", one, 26, 0, false, Release::OpenLeading },
        { "a fling at 601 opens from 1", one, 1, 601, false, Release::OpenLeading },
        { "a fling at exactly 600 does not", one, 1, 600, false, Release::Close },
        { "past half only the position counts", one, 40, -601, false, Release::OpenLeading },
        { "trailing, short of half", one, -25, 0, false, Release::Close },
        { "trailing, past half", one, -26, 0, false, Release::OpenTrailing },
        { "trailing, flung", one, -3, -601, false, Release::OpenTrailing },
        { "at rest", one, 0, 900, false, Release::Close },
        { "armed fires whatever else", one, 30, -900, true, Release::FullSwipe },
    };
    for (const Row& r : rows)
        EXPECT_EQ(release(r.row, r.offset, r.velocity, r.armed), r.expected) << r.label;

    const RowShape two = shape(2, 3);
    // An open row rests at the full width of its buttons, 2 * 50 here and 3 * 50 to the left
    // below. After a full swipe it returns to 0, as when closed.
    EXPECT_EQ(restingOffset(two, Release::OpenLeading), 100);
    EXPECT_EQ(restingOffset(two, Release::OpenTrailing), -150);
    EXPECT_EQ(restingOffset(two, Release::FullSwipe), 0);
    EXPECT_EQ(restingOffset(two, Release::Close), 0);
}

TEST(SwipeStrip, SlidesInGluedToTheContentWithTheFirstActionOutermost)
{
    const RowShape row = shape(2, 3);
    EXPECT_TRUE(strip(row, 0, false, false).cells.empty()) << "nothing behind a row at rest";

    // Leading, left to right: hangs from the left, pushed out by what is not yet revealed.
    Strip lead = strip(row, 30, false, false);
    EXPECT_TRUE(lead.leading);
    EXPECT_TRUE(lead.fromLeft);
    // Two buttons take 100 and 30 is revealed, so the strip is pushed out by 70.
    EXPECT_DOUBLE_EQ(lead.shift, 70);
    ASSERT_EQ(lead.cells.size(), 2u);
    EXPECT_EQ(lead.cells[0].action, 0);
    EXPECT_DOUBLE_EQ(lead.cells[0].width, kSlotWidth);

    // Past the buttons' width the strip stops at the edge.
    EXPECT_DOUBLE_EQ(strip(row, 160, false, false).shift, 0);

    // Trailing hangs from the end edge; right to left mirrors both sides.
    EXPECT_FALSE(strip(row, -40, false, false).fromLeft);
    // Three trailing buttons take 150, less the 40 revealed.
    EXPECT_DOUBLE_EQ(strip(row, -40, false, false).shift, 110);
    EXPECT_FALSE(strip(row, 40, false, true).fromLeft);
    EXPECT_TRUE(strip(row, -40, false, true).fromLeft);
}

TEST(SwipeStrip, ArmedFirstActionBecomesAPillAcrossTheRevealedWidth)
{
    // At 180 the row is past the 150 of its three buttons, so the strip is not shifted.
    const Strip s = strip(shape(3, 0), 180, true, false);
    EXPECT_DOUBLE_EQ(s.shift, 0);
    ASSERT_EQ(s.cells.size(), 3u);
    EXPECT_DOUBLE_EQ(s.cells[0].width, 180);
    // The pill keeps the same 6 of space as a normal button, which is 44 wide in a slot of 50.
    EXPECT_DOUBLE_EQ(s.cells[0].buttonWidth, 174);
    EXPECT_DOUBLE_EQ(s.cells[0].buttonHeight, kButtonSize);
    // The other cells stay in the list with no width, so the number of cells does not change when
    // the row arms.
    EXPECT_DOUBLE_EQ(s.cells[1].width, 0);
    EXPECT_DOUBLE_EQ(s.cells[2].width, 0);
    EXPECT_FALSE(s.cells[1].showsIcon);
}

TEST(SwipeStrip, ButtonsShrinkWithTheirSlotAndDropTheIconWhenSmall)
{
    struct Row {
        double slot;
        double size;
        bool icon;
    };
    // The size is the slot less 6, held between 0 and 44: 80 gives 44, and 4 gives 0 instead of
    // -2. The icon needs a button of 24, so it shows in a slot of 30 and is gone at 29.
    const Row rows[] = { { 50, 44, true }, { 80, 44, true }, { 30, 24, true }, { 29, 23, false }, { 4, 0, false } };
    for (const Row& r : rows) {
        const Slot s = button(r.slot, false);
        EXPECT_DOUBLE_EQ(s.buttonHeight, r.size) << r.slot;
        EXPECT_DOUBLE_EQ(s.buttonWidth, r.size) << r.slot;
        EXPECT_EQ(s.showsIcon, r.icon) << r.slot;
    }
}

TEST(SwipeStrip, LiftedCardFadesInOverTheFirst28Pixels)
{
    EXPECT_DOUBLE_EQ(liftOpacity(0), 0);
    // The direction does not matter: 14 of 28 is half either way, and from 28 on the value stays
    // at 1.
    EXPECT_DOUBLE_EQ(liftOpacity(-14), 0.5);
    EXPECT_DOUBLE_EQ(liftOpacity(28), 1);
    EXPECT_DOUBLE_EQ(liftOpacity(90), 1);
}
