/*
 * Evaluates springs in closed form, so a position depends only on the elapsed time and not on the
 * frame rate. SpringMotion picks its formula by damping ratio and precomputes the constants;
 * SpringValue adds the clock, samples the motion on each tick and drops it once settled. A
 * retarget reads position and velocity from the old motion before replacing it.
 */
#include "spring.h"

#include <cmath>
#include <numbers>

namespace kivo::liquid_tabs {

// The duration must be above zero. At 0.5 s the angular frequency is about 12.57 and the stiffness
// about 158.
double SpringTuning::stiffness() const
{
    const double w = 2 * std::numbers::pi / duration;
    return w * w;
}

double SpringTuning::dampingRatio() const { return bounce > 0 ? 1 - bounce : 1 / (1 + bounce); }

double SpringTuning::damping() const { return 2 * dampingRatio() * std::sqrt(stiffness()); }

SpringMotion::SpringMotion(const SpringTuning& tuning, double from, double to, double velocity)
    : m_tuning(tuning)
    , m_to(to)
    , m_x0(from - to)
    , m_v0(velocity)
    , m_wn(std::sqrt(tuning.stiffness()))
    , m_zeta(tuning.dampingRatio())
{
    if (m_zeta < 1) {
        m_wd = m_wn * std::sqrt(1 - m_zeta * m_zeta);
    } else if (m_zeta > 1) {
        const double root = std::sqrt(m_zeta * m_zeta - 1);
        m_r1 = -m_wn * (m_zeta - root);
        m_r2 = -m_wn * (m_zeta + root);
        // The weights solve c1 + c2 = x0 and c1 r1 + c2 r2 = v0, so the motion starts at the given
        // offset and velocity.
        m_c2 = (m_v0 - m_r1 * m_x0) / (m_r2 - m_r1);
        m_c1 = m_x0 - m_c2;
    }
}

double SpringMotion::x(double t) const
{
    double offset;
    if (m_zeta < 1) {
        const double b = (m_v0 + m_zeta * m_wn * m_x0) / m_wd;
        offset = std::exp(-m_zeta * m_wn * t) * (m_x0 * std::cos(m_wd * t) + b * std::sin(m_wd * t));
    } else if (m_zeta > 1) {
        offset = m_c1 * std::exp(m_r1 * t) + m_c2 * std::exp(m_r2 * t);
    } else {
        // Critical damping needs its own form, since the damped frequency that the first branch
        // divides by would be zero.
        offset = (m_x0 + (m_v0 + m_wn * m_x0) * t) * std::exp(-m_wn * t);
    }
    return m_to + offset;
}

double SpringMotion::dx(double t) const
{
    if (m_zeta < 1) {
        const double a = m_x0;
        const double b = (m_v0 + m_zeta * m_wn * m_x0) / m_wd;
        const double decay = std::exp(-m_zeta * m_wn * t);
        const double c = std::cos(m_wd * t), s = std::sin(m_wd * t);
        return decay * ((b * m_wd - m_zeta * m_wn * a) * c - (a * m_wd + m_zeta * m_wn * b) * s);
    }
    if (m_zeta > 1)
        return m_c1 * m_r1 * std::exp(m_r1 * t) + m_c2 * m_r2 * std::exp(m_r2 * t);
    const double b = m_v0 + m_wn * m_x0;
    return (b - m_wn * (m_x0 + b * t)) * std::exp(-m_wn * t);
}

bool SpringMotion::isDone(double t) const
{
    // Both tests are needed: a bouncing spring passes its target at speed, and it stands still for
    // a moment at the peak of its overshoot.
    return std::abs(x(t) - m_to) < kSpringTolerance && std::abs(dx(t)) < kSpringTolerance;
}

std::optional<double> SpringValue::target() const
{
    return m_motion ? std::optional<double>(m_motion->target()) : std::nullopt;
}

void SpringValue::animateTo(double target, const SpringTuning& tuning, double now)
{
    // Samples the old motion at this moment so that the new one continues without a jump. With no
    // motion running, the stored velocity is 0 and the value starts from rest.
    if (m_motion && now > m_start) {
        m_value = m_motion->x(now - m_start);
        m_velocity = m_motion->dx(now - m_start);
    }
    m_motion.emplace(tuning, m_value, target, m_velocity);
    m_start = now;
}

void SpringValue::jumpTo(double value)
{
    m_value = value;
    m_velocity = 0;
    m_motion.reset();
}

void SpringValue::stop()
{
    m_velocity = 0;
    m_motion.reset();
}

bool SpringValue::tick(double now)
{
    if (!m_motion)
        return false;
    // A time before the start counts as the start, as the formulas would grow exponentially for
    // negative times.
    const double t = std::max(0.0, now - m_start);
    if (m_motion->isDone(t)) {
        // Without snap the value stays where it settled, less than 0.001 from the target.
        m_value = m_motion->tuning().snap ? m_motion->target() : m_motion->x(t);
        m_velocity = 0;
        m_motion.reset();
        return true;
    }
    m_value = m_motion->x(t);
    m_velocity = m_motion->dx(t);
    return false;
}

} // namespace kivo::liquid_tabs
