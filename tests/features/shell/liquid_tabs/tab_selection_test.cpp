// The loupe's and the platter's shapes from the springs' values, the scale matrices and the
// bar's stretch.
#include "features/shell/liquid_tabs/tab_selection.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace kivo::liquid_tabs;

namespace {
void expectRect(const QRectF& r, QPointF centre, double w, double h)
{
    // Compared by centre because the press and the jelly resize the shapes about it; a wrong size
    // then does not also show up as a wrong place.
    EXPECT_NEAR(r.center().x(), centre.x(), 1e-9);
    EXPECT_NEAR(r.center().y(), centre.y(), 1e-9);
    EXPECT_NEAR(r.width(), w, 1e-9);
    EXPECT_NEAR(r.height(), h, 1e-9);
}
} // namespace

TEST(TabSelection, RestingRectangles)
{
    // Four tabs across 300 are 75 wide each and centred on (position + 0.5) * 75, so tab 1 is at
    // 112.5.
    const QSizeF s(300, 48);
    struct Case {
        const char* what;
        SelectionValues v;
        QPointF centre;
        double w, h;
    } cases[] = {
        { "second of four at rest", { 1.0, 0, 0, 4 }, { 112.5, 24 }, 75, 48 },
        { "fully pressed grows 10 a side and 9.5 above and below", { 1.0, 1, 0, 4 }, { 112.5, 24 }, 95, 67 },
        { "half pressed", { 1.0, 0.5, 0, 4 }, { 112.5, 24 }, 85, 57.5 },
        { "overshooting the first tab stays on it", { -0.3, 0, 0, 4 }, { 37.5, 24 }, 75, 48 },
        { "overshooting the last tab stays on it", { 3.4, 0, 0, 4 }, { 262.5, 24 }, 75, 48 },
        { "between two tabs", { 1.5, 0, 0, 4 }, { 150, 24 }, 75, 48 },
        { "a press spring below 0 counts as 0", { 0, -0.2, 0, 4 }, { 37.5, 24 }, 75, 48 },
        { "one tab fills the area", { 0.7, 0, 0, 1 }, { 150, 24 }, 300, 48 },
        { "the jelly leaves the resting rectangle alone", { 2, 0, 0.3, 4 }, { 187.5, 24 }, 75, 48 },
    };
    // The position is held to the first and last tab before it is used: 3.4 counts as 3, centred
    // on 262.5, and 0.7 with a single tab counts as 0. Half a press adds half the growth, 75 + 10
    // by 48 + 9.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRect(TabSelectionGeometry { c.v }.restingRect(s), c.centre, c.w, c.h);
    }
}

TEST(TabSelection, JellySquashesTheLoupeAboutItsCentre)
{
    const QSizeF s(300, 48);
    struct Case {
        double jelly, wide, high;
    } cases[] = { { 0, 1, 1 }, { 0.2, 0.96, 0.8 }, { -0.1, 0.98, 1.1 }, { 0.51, 0.898, 0.49 } };
    // The height factor is 1 - jelly and the width factor 1 - 0.2 * |jelly|. A negative jelly
    // therefore makes the loupe taller, 1.1 at -0.1, yet still narrower, 0.98.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jelly);
        const TabSelectionGeometry g { { 1, 1, c.jelly, 4 } };
        EXPECT_NEAR(g.jellyScale().x(), c.wide, 1e-12);
        EXPECT_NEAR(g.jellyScale().y(), c.high, 1e-12);
        // The fully pressed loupe is 95 by 67, so 0.2 gives 91.2 by 53.6. The clip's margin is
        // added after the squash and is not scaled with it.
        expectRect(g.rect(s), { 112.5, 24 }, 95 * c.wide, 67 * c.high);
        // The rows' clip is 2 larger on every side.
        expectRect(g.maskRect(s), { 112.5, 24 }, 95 * c.wide + 4, 67 * c.high + 4);
    }
    // Half the shorter side, 67 / 2, which makes the ends full half circles.
    EXPECT_EQ(TabSelectionGeometry::capsuleRadius(QRectF(0, 0, 95, 67)), 33.5);
}

TEST(TabSelection, TintScaleAndIconGrowthFollowThePress)
{
    struct Case {
        double press, tint, growth;
    } cases[] = { { 0, 1, 1 }, { 1, 1 / 0.86, 1.1 }, { 0.5, 1 + 0.5 * (1 / 0.86 - 1), 1.05 }, { 1.3, 1 / 0.86, 1.1 },
        { -0.4, 1, 1 } };
    // The press is held to 0..1, so a spring's overshoot to 1.3 looks like 1. In between both
    // values are linear: half a press gives a tint scale of about 1.081 and a growth of 1.05.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        const TabSelectionGeometry g { { 0, c.press, 0, 3 } };
        EXPECT_NEAR(g.tintScale(), c.tint, 1e-12);
        EXPECT_NEAR(g.iconGrowth(), c.growth, 1e-12);
    }
    const TabSelectionGeometry pressed { { 0, 1, 0, 3 } };
    EXPECT_NEAR(pressed.tintScale(), 1.16279, 1e-5);
    // The tint amount is held to 0..0.75.
    TabSelectionGeometry strong { { 0, 1, 0, 3 } };
    strong.tintAmount = 0.9;
    // At full press the scale is 1 / (1 - amount). Holding 0.9 to 0.75 gives 1 / 0.25 = 4 and
    // keeps the divisor away from 0.
    EXPECT_NEAR(strong.tintScale(), 4, 1e-12);
}

TEST(TabSelection, ScaleAboutKeepsItsPointAndScalesAroundIt)
{
    const QMatrix4x4 m = scaleAbout(QPointF(10, 20), 2, 0.5);
    EXPECT_EQ(m.map(QPointF(10, 20)), QPointF(10, 20));
    // The offset (2, 4) from the fixed point becomes (4, 2). Without a second factor, as below,
    // the first applies to both axes.
    EXPECT_EQ(m.map(QPointF(12, 24)), QPointF(14, 22));
    EXPECT_EQ(scaleAbout(QPointF(5, 5), 3).map(QPointF(6, 7)), QPointF(8, 11));
}

TEST(TabSelection, OnlyFiniteNonSingularMatricesAreDrawn)
{
    EXPECT_TRUE(drawable(QMatrix4x4()));
    EXPECT_TRUE(drawable(scaleAbout(QPointF(3, 3), 0.5)));
    EXPECT_FALSE(drawable(scaleAbout(QPointF(3, 3), 0)));
    // One flattened axis is enough to make the matrix singular.
    EXPECT_FALSE(drawable(scaleAbout(QPointF(3, 3), 1, 0)));
    QMatrix4x4 broken;
    broken.scale(std::numeric_limits<float>::infinity());
    EXPECT_FALSE(drawable(broken));
    QMatrix4x4 nan;
    // Comparisons with NaN are false, so testing the determinant against 0 would not catch this;
    // the entries must be checked for being finite.
    nan(0, 0) = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(drawable(nan));
}

TEST(TabSelection, RubberBandGivesLessTheFartherItIsPulled)
{
    struct Case {
        QPointF pulled, banded;
    } cases[] = {
        { { 12, 0 }, { 6, 0 } },
        { { 60, 0 }, { 10, 0 } },
        { { -12, 0 }, { -6, 0 } },
        { { 0, 0 }, { 0, 0 } },
        { { 3, 4 }, { 3 * (5 / (1 + 5.0 / 12)) / 5, 4 * (5 / (1 + 5.0 / 12)) / 5 } },
        { { 1e6, 0 }, { 12 / (1 + 12 / 1e6), 0 } },
    };
    // A pull of length d gives d / (1 + d / 12) in the same direction, so (3, 4), of length 5,
    // shrinks to about 3.53. The row for 1e6 is the same formula rearranged. A zero pull has no
    // direction and must give zero rather than 0 / 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pulled.x() << "," << c.pulled.y());
        const QPointF b = rubberBand(c.pulled);
        EXPECT_NEAR(b.x(), c.banded.x(), 1e-9);
        EXPECT_NEAR(b.y(), c.banded.y(), 1e-9);
        EXPECT_LT(std::hypot(b.x(), b.y()), 12);
    }
}

TEST(TabSelection, StretchWidensAndFlattensTheBarAndShiftsItTowardThePull)
{
    const QSizeF bar(300, 56);
    EXPECT_EQ(stretchScale(bar, QPointF()), QPointF(1, 1));
    // An empty bar would divide the pull by a width of 0, so it stays unscaled.
    EXPECT_EQ(stretchScale(QSizeF(), QPointF(6, 0)), QPointF(1, 1));
    const double ax = 6.0 / 300;
    // A pull of 6 on 300 is 0.02, giving about 1.015 across and 0.995 down. Their product is 1 +
    // 0.5 * 0.02 = 1.01, so the area grows by one percent.
    const QPointF k = stretchScale(bar, QPointF(6, 0));
    EXPECT_NEAR(k.x(), std::sqrt((1 + ax) * (1 + 0.5 * ax)), 1e-12);
    EXPECT_NEAR(k.y(), std::sqrt((1 + 0.5 * ax) / (1 + ax)), 1e-12);
    // The scale uses the size of the pull, not its sign; the direction shows in the shift of the
    // centre.
    EXPECT_EQ(stretchScale(bar, QPointF(-6, 0)), k);
    // The centre moves by half the pull; the area is about kept.
    const QMatrix4x4 m = stretchTransform(bar, QPointF(6, 0));
    const QPointF c = m.map(QPointF(150, 28));
    EXPECT_NEAR(c.x(), 153, 1e-4);
    EXPECT_NEAR(c.y(), 28, 1e-4);
    EXPECT_GT(m.mapRect(QRectF(QPointF(), bar)).width(), 300);
    EXPECT_LT(m.mapRect(QRectF(QPointF(), bar)).height(), 56);
}
