// Where the filter menu opens, which counts it shows, and the one action a closing menu runs.
#include "core/widgets/filter_menu_rules.h"

#include <gtest/gtest.h>

using namespace kivo::widgets::filtermenu;

// The menu is 260 wide and lines up with the anchor's end edge: its right edge in left to right,
// its left edge in right to left. The result is then held between 12 and window - 272, which is
// the width plus the same 12.
TEST(FilterMenuLayout, HangsFromTheAnchorsEndEdgeInsideTheWindow)
{
    struct Row {
        const char* label;
        QRectF anchor;
        double window;
        bool rtl;
        double x;
    };
    // The second row would start at 60 - 260 = -200 and is raised to 12; the third would start at
    // 1024 - 260 = 764 and is lowered to 728.
    const Row rows[] = {
        { "under the anchor's right edge", QRectF(700, 20, 44, 42), 1000, false, 744 - 260 },
        { "a button at the left edge starts at 12", QRectF(16, 20, 44, 42), 1000, false, 12 },
        { "a button at the right edge keeps 12 clear", QRectF(980, 20, 44, 42), 1000, false, 1000 - 272 },
        { "right to left: under the anchor's left edge", QRectF(30, 20, 44, 42), 1000, true, 30 },
        { "right to left near the right edge", QRectF(900, 20, 44, 42), 1000, true, 1000 - 272 },
        { "right to left at the left edge", QRectF(4, 20, 44, 42), 1000, true, 12 },
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(menuX(r.anchor, r.window, r.rtl), r.x) << r.label;
}

TEST(FilterMenuLayout, HeightsAndShapes)
{
    const QRectF capsule(600, 24, 120, 42);
    // The content starts 6 below the capsule, at 24 + 42 + 6 = 72, and 120 stays free at the
    // bottom, leaving 588.
    EXPECT_DOUBLE_EQ(contentMaxHeight(capsule, 780), 780 - 72 - 120);
    // 100 - 72 - 120 is negative, so the height stops at 0.
    EXPECT_DOUBLE_EQ(contentMaxHeight(capsule, 100), 0);
    // The glass starts at the capsule's own top, 24, while the card inside starts below it at 72;
    // both share the x of 720 - 260 = 460.
    EXPECT_EQ(glassArea(capsule, QSizeF(1000, 780), false), QRectF(460, 24, 260, 780 - 24 - 120));
    EXPECT_EQ(cardOrigin(capsule, 1000, false), QPointF(460, 72));
    EXPECT_DOUBLE_EQ(shutRadius(capsule), 21) << "the capsule's pill";
    EXPECT_DOUBLE_EQ(shutRadius(QRectF(0, 0, 40, 40)), 20);
}

TEST(FilterMenuRows, CountsShowAboveZeroOrWhenZeroIsAskedFor)
{
    EXPECT_TRUE(showsCount(3, false));
    EXPECT_FALSE(showsCount(0, false));
    EXPECT_TRUE(showsCount(0, true));
    EXPECT_FALSE(showsCount(-1, false));
    // The flag lets through whatever number is present, even a negative one; only a missing count
    // overrides it.
    EXPECT_TRUE(showsCount(-1, true));
    EXPECT_FALSE(showsCount(std::nullopt, true)) << "an absent count is never shown";
}

TEST(FilterMenuLife, OnlyTheFirstCloseRunsItsActionOnceAfterTheMenuHasGone)
{
    MenuLife life;
    life.opened();
    EXPECT_EQ(life.stage(), MenuLife::Stage::Open);
    int first = 0;
    int second = 0;
    EXPECT_TRUE(life.close([&] { ++first; }));
    EXPECT_FALSE(life.close([&] { ++second; })) << "a second tap while closing is dropped";
    EXPECT_EQ(first, 0) << "nothing runs before the menu has gone";
    // ended() hands the stored action back instead of running it, so the caller decides when it
    // runs. The ASSERT stops the test before an empty result is dereferenced.
    auto then = life.ended();
    ASSERT_TRUE(then);
    (*then)();
    EXPECT_EQ(life.stage(), MenuLife::Stage::Ended);
    EXPECT_FALSE(life.ended()) << "a late settle runs nothing again";
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(FilterMenuLife, ABarrierTapClosesWithoutAnAction)
{
    MenuLife life;
    life.opened();
    EXPECT_TRUE(life.close(nullptr));
    // An empty result does not mean the menu is still open: with no action to hand back, the stage
    // moves to Ended all the same.
    EXPECT_FALSE(life.ended());
    EXPECT_EQ(life.stage(), MenuLife::Stage::Ended);
    EXPECT_FALSE(life.close(nullptr)) << "closing twice is harmless";

    // This menu was never opened or closed, so ended() must leave the stage alone.
    MenuLife early;
    EXPECT_FALSE(early.ended()) << "settling before any close does not end the menu";
    EXPECT_EQ(early.stage(), MenuLife::Stage::Shut);
}
