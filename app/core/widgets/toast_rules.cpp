/*
 * Computes a toast's timing, size and motion as functions that keep nothing between calls.
 * toastFrame is the centre: it turns the progress values open, swap and shake into width, scale,
 * offsets and opacity. toastSpring yields an open value to feed it and toastDragOffset a drag
 * offset. The size functions share one padding of 64 between text and capsule width, so the limits
 * and the measured widths agree.
 */
#include "toast_rules.h"

#include <QEasingCurve>
#include <QPointF>
#include <algorithm>
#include <cmath>

namespace kivo::widgets {

namespace {

constexpr double kPi = 3.14159265358979323846;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Progress is clamped first, so callers can pass a shifted ramp such as (t - 0.4) / 0.6, which is
// negative before its start.
double ease(QEasingCurve::Type type, double t) { return QEasingCurve(type).valueForProgress(clamp01(t)); }
double bezier(double x1, double y1, double x2, double y2, double t)
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return c.valueForProgress(clamp01(t));
}
double easeIn(double t) { return bezier(0.42, 0, 1, 1, t); }
double easeOut(double t) { return bezier(0, 0, 0.58, 1, t); }

} // namespace

ToastKind toastKind(bool busy, bool error, bool warning)
{
    if (error)
        return ToastKind::error;
    if (busy)
        return ToastKind::busy;
    if (warning)
        return ToastKind::warning;
    return ToastKind::done;
}

QString toastKindName(ToastKind kind)
{
    switch (kind) {
    case ToastKind::done: return QStringLiteral("done");
    case ToastKind::busy: return QStringLiteral("busy");
    case ToastKind::error: return QStringLiteral("error");
    case ToastKind::warning: return QStringLiteral("warning");
    }
    return {};
}

int toastStay(const QString& message, ToastKind kind)
{
    switch (kind) {
    // A message of size 20 stays 1600 + 900 = 2500 ms; sizes up to 8 get the 2000 floor and sizes
    // from 65 the 4500 cap.
    case ToastKind::done: return std::clamp(1600 + 45 * int(message.size()), 2000, 4500);
    case ToastKind::busy: return 20000;
    case ToastKind::error:
    case ToastKind::warning: return 5000;
    }
    return 0;
}

ToastSize toastSize(double windowWidth)
{
    ToastSize s;
    // A window 300 wide gives a capsule of 268 and a text of 204; the outer max keeps very narrow
    // windows from giving a negative width.
    s.maxCapsuleWidth = std::max(0.0, std::min(windowWidth - 32, 400.0));
    s.maxTextWidth = std::max(0.0, s.maxCapsuleWidth - 64);
    return s;
}

double toastCapsuleWidth(double textWidth) { return textWidth + 64; }
double toastCapsuleHeight(double textHeight) { return std::max(textHeight + 22, 46.0); }

double toastTextRaise(const QString& message, double fontSize)
{
    const bool persian = std::any_of(message.begin(), message.end(),
        [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
    if (!persian)
        return 0;
    return 0.12 * (fontSize > 0 ? fontSize : 14);
}

double toastSpring(double seconds)
{
    if (seconds <= 0)
        return 0;
    // Ends the decaying tail: by now the factor exp(-10.5 * 0.9) is below 0.0001, so the jump to 1
    // does not show.
    if (seconds >= kToastSpringSeconds)
        return 1;
    const double w0 = std::sqrt(340.0);
    // zeta is about 0.57, below 1, so the root in wd is real and the spring swings past 1 before
    // it settles.
    const double zeta = 21.0 / (2 * w0);
    const double wd = w0 * std::sqrt(1 - zeta * zeta);
    const double decay = zeta * w0;
    return 1 - std::exp(-decay * seconds) * (std::cos(wd * seconds) + decay / wd * std::sin(wd * seconds));
}

ToastFrame toastFrame(const ToastMotionInput& in)
{
    ToastFrame f;
    const double o = clamp01(in.open);
    // OutBack runs past its end before returning, so a morph from 100 to 200 is briefly wider than
    // 200.
    const double target = in.morphFrom
        ? *in.morphFrom + (in.targetWidth - *in.morphFrom) * ease(QEasingCurve::OutBack, in.swap)
        : in.targetWidth;
    f.settles = in.swap >= 1;
    f.contentWidth = in.targetWidth;
    // The content stays invisible until open passes 0.45 and is full from 0.9; the swap factor
    // fades it in again after a swap.
    f.contentOpacity = easeOut((in.open - 0.45) / 0.45) * easeIn(in.swap);
    f.strength = std::clamp(2.5 * o, 0.0, 1.0);
    // With reduced motion, scale, dx and dy keep their defaults, so the toast only fades in place
    // and dragOffset is not applied.
    if (in.reducedMotion) {
        f.width = target;
        return f;
    }
    // Uses the unclamped open, so the spring's overshoot shows in the width, while scale and dy
    // follow the clamped o and stop at their end values.
    f.width = in.height + (target - in.height) * in.open;
    f.scale = 0.55 + 0.45 * o;
    f.dy = -(48 + in.height) * (1 - o) * 0.6 + in.dragOffset;
    if (in.error)
        f.dx = std::sin(in.shake * 5 * kPi) * (1 - in.shake) * 7;
    return f;
}

double toastDragOffset(double offset, double dy)
{
    // A downward move from rest or below it counts for a quarter, so 20 adds 5; every other move
    // is added in full and capped at 0.
    if (dy >= 0 && offset >= 0)
        return offset + 0.25 * dy;
    return std::min(offset + dy, 0.0);
}

bool toastDragLeaves(double offset, double velocityY) { return offset < -18 || -velocityY > 300; }

ToastMarkPose toastMarkPose(double t)
{
    ToastMarkPose p;
    p.ring = ease(QEasingCurve::InOutCubic, t / 0.55);
    // The glyph starts at 0.4, before the ring closes at 0.55. The first 0.7 of its progress draws
    // the stem and the rest grows the dot, so g = 0.85 gives a dot of 0.0275.
    const double g = ease(QEasingCurve::OutCubic, (t - 0.4) / 0.6);
    p.glyph = g;
    p.stem = clamp01(g / 0.7);
    p.dot = g > 0.7 ? 0.055 * (g - 0.7) / 0.3 : 0;
    return p;
}

} // namespace kivo::widgets
