// The navigation bar's placement, its morphing geometry as it folds and shows its accessory,
// and the tabs' badge and announcement texts.
#include "features/shell/liquid_tabs/nav_bar_geometry.h"

#include <gtest/gtest.h>

using namespace kivo::liquid_tabs;

// Up to an inset of 40 the gap is the inset less 12 but at least 10, so 34 gives 22 and 22 gives
// 10. Above 40 it is the inset plus 10, hence the jump from 28 to 51. The clearance adds 66 to the
// gap, and an accessory another 56.
TEST(NavBar, GapAndClearanceForEachBottomInset)
{
    struct Case {
        double inset, gap, bare, withAccessory;
    } cases[] = {
        { 0, 10, 76, 132 },
        { 20, 10, 76, 132 },
        { 22, 10, 76, 132 },
        { 34, 22, 88, 144 },
        { 40, 28, 94, 150 },
        { 41, 51, 117, 173 },
        { 44, 54, 120, 176 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inset);
        EXPECT_EQ(bottomGap(c.inset), c.gap);
        EXPECT_EQ(navClearance(c.inset, false), c.bare);
        EXPECT_EQ(navClearance(c.inset, true), c.withAccessory);
    }
}

TEST(NavBar, BadgeTextAndAnnouncement)
{
    EXPECT_EQ(badgeText(1), "1");
    EXPECT_EQ(badgeText(99), "99");
    EXPECT_EQ(badgeText(100), "99+");
    EXPECT_EQ(badgeText(4321), "99+");
    EXPECT_EQ(tabAccessibleName("Inbox", 3), "Inbox, 3");
    EXPECT_EQ(tabAccessibleName("Inbox", 0), "Inbox");
    // The spoken name keeps the exact count where the badge would show "99+", and a count of 0
    // adds nothing to the label.
    EXPECT_EQ(tabAccessibleName("Inbox", 120), "Inbox, 120");
}

TEST(NavBar, TabAreaAndActionAsTheBarFolds)
{
    struct Case {
        const char* what;
        bool action, liquid;
        // The width follows easeInOutCubic of the fold. With an action the tabs start at 360 - 56
        // - 8 = 296 and shrink by 240 to the 56 circle: a fold of 0.25 eases to 0.0625, leaving
        // 281, and 0.5 leaves 176.
        double fold;
        QRectF tabs, actionRect;
        bool loupe;
        double frosted, icon;
        bool frostedTaps, unfoldTap;
    } cases[] = {
        { "unfolded, no action", false, true, 0, { 0, 0, 360, 56 }, {}, true, 1, 0, true, false },
        { "unfolded, with action", true, true, 0, { 0, 0, 296, 56 }, { 304, 0, 56, 56 }, true, 1, 0, true, false },
        { "unfolded, frosted look", true, false, 0, { 0, 0, 296, 56 }, { 304, 0, 56, 56 }, false, 1, 0, true, false },
        { "halfway: neither tabs nor icon", true, true, 0.5, { 0, 0, 176, 56 }, { 304, 0, 56, 56 }, false, 0, 0, false, false },
        { "a little folded: capsule, tabs fading", true, true, 0.25, { 0, 0, 296 - 240 * 0.0625, 56 }, { 304, 0, 56, 56 },
            false, 0.875, 0, false, false },
        { "folded: the circle", true, true, 1, { 0, 0, 56, 56 }, { 304, 0, 56, 56 }, false, 0, 1, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The accessory is absent although its showing flag is true, so the flag alone must not
        // make one appear.
        const MorphGeometry g = morphGeometry({ 360, c.action, false, c.fold, 0, true }, c.liquid);
        EXPECT_EQ(g.height, 56);
        EXPECT_NEAR(g.tabs.x(), c.tabs.x(), 1e-9);
        EXPECT_NEAR(g.tabs.width(), c.tabs.width(), 1e-9);
        EXPECT_EQ(g.tabs.height(), 56);
        // The action keeps its place at the right end through the whole fold.
        EXPECT_EQ(g.action, c.actionRect);
        EXPECT_EQ(g.loupe, c.loupe);
        // The tabs fade twice as fast as the bar narrows: 1 - 2 * 0.0625 = 0.875 at a quarter
        // fold, and nothing is left at half, before the icon shows.
        EXPECT_NEAR(g.frostedOpacity, c.frosted, 1e-9);
        EXPECT_NEAR(g.iconOpacity, c.icon, 1e-9);
        EXPECT_EQ(g.frostedTaps, c.frostedTaps);
        EXPECT_EQ(g.unfoldTap, c.unfoldTap);
        // This stays the same at each fold, so it tells the full row's width even while the tab
        // area is narrower.
        EXPECT_EQ(g.unfoldedTabsWidth, c.action ? 296 : 360);
        EXPECT_FALSE(g.accessory);
    }
}

TEST(NavBar, AccessoryPopsInAboveAndSitsBesideTheCircleWhenFolded)
{
    struct Case {
        const char* what;
        // Room is made over the first 0.42 of show: at 0.21 easeInOutCubic gives 0.5, so 28 of the
        // extra 56 is there. Folded, the accessory needs no extra height and fills the space
        // between the circle and the action, with 8 at each side: 304 - 8 - 64 = 232.
        double fold, show;
        bool showing;
        double height;
        QRectF rect;
        double fullWidth, scale;
        bool taps;
    } cases[] = {
        { "shown, unfolded", 0, 1, true, 112, { 0, 0, 360, 48 }, 360, 1, true },
        { "shown, folded", 1, 1, true, 56, { 64, 0, 232, 56 }, 232, 1, true },
        { "making room: a pill that has not popped yet", 0, 0.21, true, 56 + 56 * 0.5, { 0, 84 - 64 - 48, 52, 48 }, 360,
            0.0, false },
        { "room made, still a pill", 0, 0.42, true, 112, { 0, 0, 52, 48 }, 360, 1, false },
        { "shrinking away", 0, 0.42, false, 112, { 0, 0, 52, 48 }, 360, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MorphGeometry g = morphGeometry({ 360, true, true, c.fold, c.show, c.showing }, true);
        EXPECT_TRUE(g.accessory);
        EXPECT_NEAR(g.height, c.height, 1e-9);
        EXPECT_NEAR(g.accessoryRect.x(), c.rect.x(), 1e-9);
        // The accessory's bottom stays 64 above the bar's bottom while unfolded, so y is 84 - 64 -
        // 48 = -28 while the room is half made.
        EXPECT_NEAR(g.accessoryRect.y(), c.rect.y(), 1e-9);
        EXPECT_NEAR(g.accessoryRect.width(), c.rect.width(), 1e-9);
        EXPECT_NEAR(g.accessoryRect.height(), c.rect.height(), 1e-9);
        EXPECT_NEAR(g.accessoryFullWidth, c.fullWidth, 1e-9);
        // Taps are refused while it is still a pill, even at full scale.
        EXPECT_EQ(g.accessoryTaps, c.taps);
        // Halfway through making room the scale is partway along its curve, so the table's figure
        // for that row is not compared.
        if (c.show != 0.21) {
            EXPECT_NEAR(g.accessoryScale, c.scale, 1e-9);
        }
        // The horizontal origin is half the 52 wide pill, also once the accessory is wider, so it
        // pops around the pill's centre.
        EXPECT_EQ(g.accessoryScaleOrigin, QPointF(26, c.rect.height() / 2));
        // The tab area stays at the bottom.
        EXPECT_NEAR(g.tabs.bottom(), g.height, 1e-9);
    }
    // Popping in overshoots, but never beyond 1.2.
    double most = 0;
    // Sampled in steps of 0.01 because the peak lies somewhere inside the motion, while both ends
    // are within 0 to 1.
    for (int i = 0; i <= 100; ++i)
        most = std::max(most, morphGeometry({ 360, false, true, 0, i / 100.0, true }, true).accessoryScale);
    EXPECT_GT(most, 1);
    EXPECT_LE(most, 1.2);
    // Not drawn once it has shrunk away, nor without a kept accessory.
    EXPECT_FALSE(morphGeometry({ 360, false, true, 0, 0.0005, false }, true).accessory);
    // With show at 1 and showing set, the missing accessory alone decides.
    EXPECT_FALSE(morphGeometry({ 360, false, false, 0, 1, true }, true).accessory);
}

TEST(NavBar, Curves)
{
    EXPECT_EQ(easeInOutCubic(0), 0);
    EXPECT_EQ(easeInOutCubic(0.5), 0.5);
    EXPECT_EQ(easeInOutCubic(1), 1);
    // 4 * 0.25^3 = 0.0625, the value behind the quarter-fold widths above.
    EXPECT_NEAR(easeInOutCubic(0.25), 0.0625, 1e-12);
    EXPECT_NEAR(easeOutBack(0), 0, 1e-12);
    EXPECT_NEAR(easeOutBack(1), 1, 1e-12);
    EXPECT_NEAR(easeInBack(0), 0, 1e-12);
    EXPECT_NEAR(easeInBack(1), 1, 1e-12);
    // The curve dips below 0 before it rises, so a value driven by it first moves the other way.
    EXPECT_LT(easeInBack(0.3), 0);
}
