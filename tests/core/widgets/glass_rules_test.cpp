// The glass style of lenses and panels, and the brand marks' geometry.
#include "core/widgets/glass_region.h"
#include "core/l10n/preference_providers.h"
#include "core/widgets/brand_marks.h"
#include "core/widgets/kit_providers.h"
#include "core/widgets/lens_style.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace kivo::widgets;

namespace {
constexpr double kPi = 3.14159265358979323846;
double degrees(double rad) { return rad * 180 / kPi; }
} // namespace

// Covers how amount and blur choose the fill. A panel counts as frosted when it has an amount
// above 0 or a blur of its own; otherwise it gets the thinner unfrosted fill and a blur of 4.
TEST(LensStyle, FillsOfTheTable)
{
    struct Row {
        const char* label;
        bool dark;
        LensInput lens;
        int r, g, b;
        double alpha;
        double blur;
    };
    // Fixes everything the table does not vary: radius 16, not a circle, no tint, full strength.
    auto panel = [](double amount, std::optional<double> blur) {
        return liquidPanelLens(16, false, amount, blur, std::nullopt, 1);
    };
    LensInput clear;
    clear.clear = true;
    // Frosted alpha is a base plus 0.3 x amount. The base is 0.5 in light, so amount 0.5 gives
    // 0.65, and 0.55 in dark, so 0.4 gives 0.67 and 0.15 gives 0.595. An amount without a blur
    // uses blur 10, while a given blur of 18 comes out as 12.
    const Row rows[] = {
        { "light, amount 0, no blur: unfrosted", false, panel(0, std::nullopt), 255, 255, 255, 0.36, 4 },
        { "light, blur 18: frosted", false, panel(0, 18), 255, 255, 255, 0.5, 12 },
        { "light, amount 0.5", false, panel(0.5, std::nullopt), 255, 255, 255, 0.65, 10 },
        { "dark, frosted 0.4", true, panel(0.4, std::nullopt), 50, 50, 54, 0.67, 10 },
        { "dark, unfrosted", true, panel(0, std::nullopt), 44, 44, 46, 0.3, 4 },
        { "dark, amount 0.15", true, panel(0.15, std::nullopt), 50, 50, 54, 0.595, 10 },
        { "clear", false, clear, 0, 0, 0, 0, 0 },
    };
    for (const Row& r : rows) {
        const LensStyle s = kivoLensStyle(r.lens, r.dark);
        // QColor stores its channels as integers, so alpha comes back rounded and needs a
        // tolerance.
        EXPECT_NEAR(s.fill.alphaF(), r.alpha, 0.005) << r.label;
        // The colour under a fully transparent fill does not show, so the clear row checks only
        // its alpha and blur.
        if (r.alpha > 0) {
            EXPECT_EQ(s.fill.red(), r.r) << r.label;
            EXPECT_EQ(s.fill.green(), r.g) << r.label;
            EXPECT_EQ(s.fill.blue(), r.b) << r.label;
        }
        EXPECT_DOUBLE_EQ(s.blur, r.blur) << r.label;
    }
}

TEST(LensStyle, TintShapeLightRefractionAndStrength)
{
    LensInput tinted = liquidPanelLens(10, false, 0, std::nullopt, QColor(255, 0, 0), 1);
    const LensStyle light = kivoLensStyle(tinted, false);
    // Red at 0.22 over white at 0.36, then the alpha set to 0.36 + 0.12.
    EXPECT_NEAR(light.fill.alphaF(), 0.48, 0.005);
    EXPECT_EQ(light.fill.red(), 255);
    // White keeps 0.36 x (1 - 0.22) = 0.2808 of the mix, whose alpha is 0.22 + 0.2808 = 0.5008.
    // Dividing the two gives green at about 143. The colour comes from this mix even though the
    // alpha is replaced by 0.48 afterwards.
    EXPECT_NEAR(light.fill.green(), 255 * 0.2808 / 0.5008, 1);

    LensInput clearTint;
    clearTint.clear = true;
    clearTint.tint = QColor::fromRgbF(0, 0, 1, 0.5f);
    const LensStyle ct = kivoLensStyle(clearTint, true);
    // The tint's alpha is 0.5, so the fill gets 0.12 x 0.5 = 0.06.
    EXPECT_NEAR(ct.fill.alphaF(), 0.06, 0.005) << "a clear lens shows the tint at 0.12 x its alpha";
    EXPECT_EQ(ct.fill.blue(), 255);
    EXPECT_EQ(ct.fill.red(), 0);
    EXPECT_DOUBLE_EQ(ct.refractionIndex, 1.2);
    EXPECT_DOUBLE_EQ(ct.refractionWidth, 6);
    EXPECT_DOUBLE_EQ(ct.appearance, 1.0);

    // A circle drops the radius it is given, 12, for 999. The strength of 1.7 is there to be cut
    // to 1, as -0.2 further down is raised to 0.
    LensInput circle = liquidPanelLens(12, true, 0, std::nullopt, std::nullopt, 1.7);
    const LensStyle cs = kivoLensStyle(circle, true);
    EXPECT_DOUBLE_EQ(cs.radius, 999);
    EXPECT_DOUBLE_EQ(cs.strength, 1);
    // Light intensity depends on brightness, 0.7 in dark and 1.0 in light, for the same lens.
    EXPECT_DOUBLE_EQ(cs.lightIntensity, 0.7);
    EXPECT_DOUBLE_EQ(kivoLensStyle(circle, false).lightIntensity, 1.0);
    // A lens that is not clear bends less, 1.1 against 1.2, but over a rim twice as wide, 12
    // against 6.
    EXPECT_DOUBLE_EQ(cs.refractionIndex, 1.1);
    EXPECT_DOUBLE_EQ(cs.refractionWidth, 12);
    EXPECT_DOUBLE_EQ(cs.appearance, 1.4);
    EXPECT_DOUBLE_EQ(cs.lightAngle, 39);
    EXPECT_DOUBLE_EQ(kivoLensStyle(liquidPanelLens(12, false, 0, std::nullopt, std::nullopt, -0.2), true).strength, 0);
    EXPECT_DOUBLE_EQ(kivoLensStyle(liquidPanelLens(12, false, 0, std::nullopt, std::nullopt, 1), true).radius, 12);

    LensInput loupe;
    loupe.magnification = 0.86;
    EXPECT_DOUBLE_EQ(kivoLensStyle(loupe, false).magnification, 0.86);
}

// The order of steps matters: join the lenses that have an area, grow the box by 24, snap it
// outward to multiples of 64, then cut it to the window.
TEST(GlassRegion, TheLensesBoxGrownSnappedAndKeptInside)
{
    struct Case {
        const char* name;
        QList<QRectF> lenses;
        QRectF region;
    };
    const QSizeF window(1280, 800);
    // For the single lens, x runs from 276 to 424 after growing and snaps to 256 and 448; y runs
    // from 176 to 264 and snaps to 128 and 320. At the window's edge the bottom snaps to 832 and
    // is cut to 800, so a region's size need not be a multiple of 64.
    const Case cases[] = {
        {"no lens", {}, QRectF()},
        {"empty lenses count for nothing", {QRectF(100, 100, 0, 40), QRectF(5, 5, 30, 0)}, QRectF()},
        {"one lens, grown by its reach and snapped out", {QRectF(300, 200, 100, 40)}, QRectF(256, 128, 192, 192)},
        {"two lenses: their box", {QRectF(300, 200, 100, 40), QRectF(900, 700, 40, 40)}, QRectF(256, 128, 768, 640)},
        {"at the window's edges, kept inside", {QRectF(0, 760, 1280, 40)}, QRectF(0, 704, 1280, 96)},
        {"partly outside the window", {QRectF(-50, -50, 100, 100)}, QRectF(0, 0, 128, 128)},
        {"wholly outside", {QRectF(1400, 900, 50, 50)}, QRectF()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kivo::widgets::glassRegion(c.lenses, window), c.region) << c.name;
    EXPECT_EQ(kivo::widgets::glassRegion({QRectF(10, 10, 50, 50)}, QSizeF()), QRectF()) << "no backdrop";
}

TEST(LiquidGlass, PreferenceSeamIsWatched)
{
    // Declared before the container so that it is destroyed after it, and the store's folder
    // outlasts the store.
    QTemporaryDir dir;
    kivo::state::Container c;
    // Puts the preferences in the temporary folder, so the result does not depend on settings
    // already saved on the machine.
    c.overrideWith(kivo::l10n::languageStoreProvider,
        kivo::state::overrideValue(kivo::l10n::languageStoreProvider,
            std::make_shared<kivo::l10n::PreferenceStore>(dir.path(), QStringLiteral("language.json"))));
    // This provider reaches the preference only through useLiquidGlass. It changes after the set
    // below only if that helper watches the preference rather than reading it once.
    static const kivo::state::Provider<bool> look("look", [](kivo::state::Ref& ref) { return useLiquidGlass(ref); });
    int heard = 0;
    auto sub = c.listen(look, [&](const bool&) { ++heard; });
    EXPECT_TRUE(c.read(look)) << "the glass look is on by default";
    c.notifier(kivo::l10n::liquidGlassProvider).set(false);
    // Changes reach dependants and listeners in the flush, so it must come before the checks.
    c.flush();
    EXPECT_FALSE(c.read(look));
    // Exactly one call: subscribing does not report the current value, and one change is reported
    // once.
    EXPECT_EQ(heard, 1);
}

TEST(BrandMarks, MarkAssetBySizeAndBrightness)
{
    EXPECT_EQ(kivoMarkAsset(47.9, false), QStringLiteral("kivo-mark-small.svg"));
    EXPECT_EQ(kivoMarkAsset(48, false), QStringLiteral("kivo-mark.svg"));
    // Dark mode has a single asset: 26 and 104 lie on either side of the 48 limit and give the
    // same name.
    EXPECT_EQ(kivoMarkAsset(26, true), QStringLiteral("kivo-mark-dark.svg"));
    EXPECT_EQ(kivoMarkAsset(104, true), QStringLiteral("kivo-mark-dark.svg"));
}

TEST(BrandMarks, LoadingStarTurnsOnceAndTheDotBreathes)
{
    struct Row { double t; double turn; double out; };
    const Row rows[] = { { 0, 0, 1 }, { 0.5, kPi, 1.18 }, { 1, 2 * kPi, 1 } };
    for (const Row& r : rows) {
        // Halfway, the dot's centre is 1.18 times as far out, so x goes from 64.85 to about 76.52,
        // while its diameter stays at 29.32. The breathing moves the dot and does not resize it.
        const AnimatedMarkPose p = animatedMarkPose(r.t, 240);
        EXPECT_NEAR(p.rotation, r.turn, 1e-6) << r.t;
        EXPECT_NEAR(p.dotCentre.x(), 64.85 * r.out, 1e-6) << r.t;
        EXPECT_NEAR(p.dotCentre.y(), -87.57 * r.out, 1e-6) << r.t;
        EXPECT_NEAR(p.dotDiameter, 29.32, 1e-9) << r.t;
    }
    // The diameter follows the mark's size: half of 240 gives half of 29.32.
    EXPECT_NEAR(animatedMarkPose(0.25, 120).dotDiameter, 14.66, 1e-9);
}

TEST(BrandMarks, LivingStarPose)
{
    // Clock value 0: arms at their base angles with arm i swayed by sway(i odd, 1.15 i).
    const LivingStarPose still = livingStarPose(0);
    EXPECT_DOUBLE_EQ(still.turn, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(still.arms[i], sway(i % 2 == 1, 1.15 * i));
    // Arm 0 has no phase offset, so at clock 0 it stands at the negative end of its swing; it
    // reaches +3.5 degrees at 3.5, as the last check shows.
    EXPECT_NEAR(degrees(still.arms[0]), -3.5, 1e-6);
    EXPECT_DOUBLE_EQ(still.dotRadius, 15);
    EXPECT_DOUBLE_EQ(still.ringAlpha, 0);

    // At s = 3.5 (m = 0.5) the dot is largest and the ring half faded in.
    const LivingStarPose mid = livingStarPose(3.5);
    // The dot's pulse repeats every 7 clock units and m is the fraction passed. At its peak the
    // radius is 15 x 1.22 = 18.3.
    EXPECT_NEAR(mid.dotRadius, 18.3, 1e-9);
    EXPECT_NEAR(mid.ringAlpha, 0.375, 1e-9);
    EXPECT_NEAR(mid.ringRadius, 15, 1e-9);

    // m = 0.65: the ring grows and fades.
    const LivingStarPose ring = livingStarPose(0.65 * 7);
    // The alpha equals the one at m = 0.5, but there the ring was fading in at radius 15; here it
    // is fading out at more than 24.
    EXPECT_NEAR(ring.ringAlpha, 0.75 * 0.5, 1e-9);
    EXPECT_GT(ring.ringRadius, 15 * 1.6);
    EXPECT_DOUBLE_EQ(livingStarPose(0.9 * 7).ringAlpha, 0);

    EXPECT_NEAR(degrees(livingStarPose(45).turn), 180, 1e-9);
    // The cycle closes: its end is its start.
    const LivingStarPose end = livingStarPose(kLivingStarPeriod);
    // The turn may end on any whole number of rounds, so the remainder is compared, not the angle.
    // The period has to hold whole cycles of the turn, the sway and the dot; if one of their
    // lengths changes, the period must still fit it or the star jumps at the restart.
    EXPECT_NEAR(std::remainder(end.turn, 2 * kPi), 0, 1e-9);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(end.arms[i], still.arms[i], 1e-9);
    EXPECT_NEAR(end.dotRadius, still.dotRadius, 1e-9);

    // Sway swings between -3.5 and +3.5 degrees.
    for (double x = 0; x < 14; x += 0.25) {
        EXPECT_LE(std::abs(degrees(sway(false, x))), 3.5 + 1e-9);
        EXPECT_LE(std::abs(degrees(sway(true, x))), 3.5 + 1e-9);
    }
    EXPECT_NEAR(degrees(sway(false, 3.5)), 3.5, 1e-6);
}

TEST(BrandMarks, ArmOutlinesFollowTheStarGeometry)
{
    const auto& outlines = starOutlines();
    ASSERT_EQ(outlines.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const QPainterPath& p = outlines[k];
        // The farthest point of outline k lies 106.46 units out at 255.6 - 60k degrees.
        double best = 0;
        QPointF far;
        // The tip is found by sampling the outline at about 2000 points, so it can fall slightly
        // beside the true one. The tolerances of 0.3 units and 1 degree allow for that.
        for (double t = 0; t <= 1.0; t += 0.0005) {
            const QPointF q = p.pointAtPercent(t);
            const double d = std::hypot(q.x(), q.y());
            if (d > best) {
                best = d;
                far = q;
            }
        }
        EXPECT_NEAR(best, 106.46, 0.3) << k;
        double angle = degrees(std::atan2(far.y(), far.x()));
        double expected = 255.6 - 60 * k;
        // atan2 answers between -180 and 180, so the tip expected at 255.6 comes back near -104.4.
        // The remainder folds that full turn away.
        EXPECT_NEAR(std::remainder(angle - expected, 360), 0, 1.0) << k;
        // The hub: the centre lies inside every arm.
        EXPECT_TRUE(p.contains(QPointF(0, 0))) << k;
    }
}

TEST(BrandMarks, PathDataParser)
{
    const QPainterPath half = parsePathData(QStringLiteral("M-10 0A10 10 0 0 0 10 0Z"));
    // sweep 0 from the left end to the right end passes below the centre (y down).
    EXPECT_TRUE(half.contains(QPointF(0, 5)));
    EXPECT_FALSE(half.contains(QPointF(0, -5)));
    // Only the sweep flag differs from the first path, so the same two end points now bulge to the
    // other side.
    const QPainterPath other = parsePathData(QStringLiteral("M-10 0A10 10 0 0 1 10 0Z"));
    EXPECT_TRUE(other.contains(QPointF(0, -5)));
    const QPainterPath square = parsePathData(QStringLiteral("M0 0L10 0L10 10L0 10Z"));
    EXPECT_TRUE(square.contains(QPointF(5, 5)));
    EXPECT_EQ(square.boundingRect(), QRectF(0, 0, 10, 10));
}
