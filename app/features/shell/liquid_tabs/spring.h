#pragma once
// Spring motion described the way a designer tunes it: a perceptual duration T (how long the
// motion feels) and a bounce b (0 none, toward 1 more overshoot, below 0 sluggish). It maps
// to mass 1, stiffness (2π / T)², damping 2 ζ √stiffness with ζ = 1 − b for b > 0, else
// 1 / (1 + b). The motion ends once it is within 0.001 of its target in both distance and
// velocity.
#include <optional>

namespace kivo::liquid_tabs {

struct SpringTuning {
    double duration = 0.5;   // seconds
    double bounce = 0;
    bool snap = true;        // end exactly on the target, rather than where it settles

    double stiffness() const;
    double dampingRatio() const;
    double damping() const;
};

inline constexpr double kSpringTolerance = 0.001;

// The closed-form motion of a unit mass from `from` at velocity `velocity` toward `to`.
class SpringMotion {
public:
    SpringMotion(const SpringTuning& tuning, double from, double to, double velocity);
    double x(double t) const;
    double dx(double t) const;
    bool isDone(double t) const;
    double target() const { return m_to; }
    const SpringTuning& tuning() const { return m_tuning; }

private:
    SpringTuning m_tuning;
    double m_to;
    double m_x0;        // start offset from the target
    double m_v0;
    double m_wn = 0;    // undamped angular frequency
    double m_zeta = 1;
    double m_wd = 0;    // damped frequency (underdamped)
    double m_r1 = 0, m_r2 = 0, m_c1 = 0, m_c2 = 0;   // roots and weights (overdamped)
};

// A value that springs toward targets over time. Times are seconds on one clock that only
// moves forward; `tick` brings the value to that time. Sending it to a new target starts
// from where it is and how fast it moves at that moment.
class SpringValue {
public:
    explicit SpringValue(double value = 0)
        : m_value(value)
    {
    }
    double value() const { return m_value; }
    double velocity() const { return m_velocity; }
    bool isAnimating() const { return m_motion.has_value(); }
    std::optional<double> target() const;

    void animateTo(double target, const SpringTuning& tuning, double now);
    // Sets the value at once and stops any motion.
    void jumpTo(double value);
    // Freezes the value where it is.
    void stop();
    // Brings the value to `now`. True when the motion ended on this tick.
    bool tick(double now);

private:
    double m_value;
    double m_velocity = 0;
    double m_start = 0;
    std::optional<SpringMotion> m_motion;
};

} // namespace kivo::liquid_tabs
