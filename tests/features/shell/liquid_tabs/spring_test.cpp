// Springs tuned by perceptual duration and bounce: the mapping to stiffness and damping, the
// motion's start and end in each damping regime, and retargeting mid-flight.
#include "features/shell/liquid_tabs/spring.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

using namespace kivo::liquid_tabs;

namespace {

// Ticks a value at 60 frames a second until it stops; returns the extremes it passed through.
struct SpringRun {
    double min = 1e9, max = -1e9, seconds = 0;
};
SpringRun runToRest(SpringValue& v, double start = 0, double limit = 10)
{
    SpringRun r;
    double t = start;
    while (v.isAnimating() && t < start + limit) {
        t += 1.0 / 60;
        v.tick(t);
        r.min = std::min(r.min, v.value());
        r.max = std::max(r.max, v.value());
    }
    r.seconds = t - start;
    return r;
}

} // namespace

TEST(Spring, DurationAndBounceGiveStiffnessAndDamping)
{
    struct Case {
        double duration, bounce, stiffness, ratio;
    } cases[] = {
        { 0.5, 0.3, std::pow(2 * std::numbers::pi / 0.5, 2), 0.7 },
        { 0.15, 0.14, std::pow(2 * std::numbers::pi / 0.15, 2), 0.86 },
        { 0.3, 0, std::pow(2 * std::numbers::pi / 0.3, 2), 1 },
        { 0.618, 0.45, std::pow(2 * std::numbers::pi / 0.618, 2), 0.55 },
        { 0.5, -0.5, std::pow(2 * std::numbers::pi / 0.5, 2), 2 },   // sluggish: overdamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.duration << " b " << c.bounce);
        const SpringTuning s { c.duration, c.bounce, true };
        EXPECT_NEAR(s.stiffness(), c.stiffness, 1e-9);
        EXPECT_NEAR(s.dampingRatio(), c.ratio, 1e-12);
        EXPECT_NEAR(s.damping(), 2 * c.ratio * std::sqrt(c.stiffness), 1e-9);
    }
}

TEST(Spring, MotionStartsWhereAndAsFastAsItWasAndComesToRestOnTarget)
{
    for (double bounce : { 0.3, 0.0, -0.5 }) {
        SCOPED_TRACE(bounce);
        const SpringMotion m({ 0.5, bounce, true }, 2, 5, -3);
        EXPECT_NEAR(m.x(0), 2, 1e-12);
        EXPECT_NEAR(m.dx(0), -3, 1e-9);
        // The derivative is the slope of the position.
        EXPECT_NEAR(m.dx(0.2), (m.x(0.2 + 1e-6) - m.x(0.2 - 1e-6)) / 2e-6, 1e-4);
        EXPECT_FALSE(m.isDone(0.1));
        EXPECT_TRUE(m.isDone(5));
    }
}

TEST(Spring, ABouncySpringOvershootsAndACriticalOneDoesNot)
{
    SpringValue bouncy(0), critical(0);
    bouncy.animateTo(1, { 0.5, 0.3, true }, 0);
    critical.animateTo(1, { 0.3, 0, true }, 0);
    const SpringRun b = runToRest(bouncy), c = runToRest(critical);
    EXPECT_GT(b.max, 1.04);   // damping ratio 0.7: about 4.6 %
    EXPECT_LE(c.max, 1.0);
    EXPECT_GE(c.min, 0.0);
    // Snapping springs end exactly on the target.
    EXPECT_EQ(bouncy.value(), 1);
    EXPECT_EQ(critical.value(), 1);
    // Perceptual duration: the press spring is at rest well within a second.
    EXPECT_LT(c.seconds, 1.0);
}

TEST(Spring, ASpringThatDoesNotSnapEndsWhereItSettles)
{
    SpringValue v(0);
    v.animateTo(0.3, { 0.618, 0.45, false }, 0);
    runToRest(v);
    EXPECT_FALSE(v.isAnimating());
    EXPECT_NEAR(v.value(), 0.3, 0.001);
}

TEST(Spring, RetargetingStartsFromTheCurrentValueAndVelocity)
{
    SpringValue v(0);
    v.animateTo(1, { 0.5, 0.3, true }, 0);
    v.tick(0.1);
    const double value = v.value(), velocity = v.velocity();
    ASSERT_GT(velocity, 0);
    // Sent back to 0 at a later time without a tick in between: it carries on from where the
    // first motion had brought it by then.
    SpringMotion first({ 0.5, 0.3, true }, 0, 1, 0);
    v.animateTo(0, { 0.5, 0.3, true }, 0.15);
    v.tick(0.15);
    EXPECT_NEAR(v.value(), first.x(0.15), 1e-9);
    EXPECT_NEAR(v.velocity(), first.dx(0.15), 1e-9);
    EXPECT_GT(v.value(), value);   // still moving up for a moment
    EXPECT_EQ(v.target(), 0);
}

TEST(Spring, JumpingAndStoppingEndTheMotion)
{
    SpringValue v(0);
    v.animateTo(1, { 0.5, 0.3, true }, 0);
    v.tick(0.05);
    const double at = v.value();
    v.stop();
    EXPECT_FALSE(v.isAnimating());
    EXPECT_FALSE(v.tick(1));
    EXPECT_EQ(v.value(), at);
    v.jumpTo(3);
    EXPECT_EQ(v.value(), 3);
    EXPECT_EQ(v.velocity(), 0);
}
