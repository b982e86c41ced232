/*
 * Works out the geometry and timing of the brand marks. The easing curves feed the poses, and a
 * pose depends on nothing but its arguments, so frames may be skipped or repeated without drift.
 * Lengths start in artwork units, 240 to the mark's size; animatedMarkPose and livingStarPace
 * scale them to the given size, while livingStarPose leaves them unscaled. parsePathData turns
 * outline text into painter paths, which starOutlines builds once and keeps.
 */
#include "brand_marks.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kivo::widgets {

namespace {

constexpr double kPi = 3.14159265358979323846;
double deg(double d) { return d * kPi / 180.0; }

// y of a cubic bezier easing curve (from (0,0) to (1,1)) at x.
double cubicEase(double x1, double y1, double x2, double y2, double x)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    auto bez = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    double lo = 0, hi = 1, t = x;
    // The curve gives x and y by t, so t is first found by halving; this works because x never
    // falls as t grows while x1 and x2 lie in 0..1. Sixty halvings exhaust a double's precision.
    for (int i = 0; i < 60; ++i) {
        t = (lo + hi) / 2;
        if (bez(x1, x2, t) < x)
            lo = t;
        else
            hi = t;
    }
    return bez(y1, y2, t);
}

double frac(double x) { return x - std::floor(x); }

} // namespace

double easeInOut(double t) { return cubicEase(0.42, 0, 0.58, 1, t); }
double easeInOutCubic(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}
double easeOut(double t) { return cubicEase(0, 0, 0.58, 1, t); }

QString kivoMarkAsset(double size, bool dark)
{
    if (dark)
        return QStringLiteral("kivo-mark-dark.svg");
    return size >= 48 ? QStringLiteral("kivo-mark.svg") : QStringLiteral("kivo-mark-small.svg");
}

AnimatedMarkPose animatedMarkPose(double t, double size)
{
    AnimatedMarkPose p;
    p.rotation = easeInOutCubic(t) * 2 * kPi;
    // The dot moves outwards and back: the factor is 1 at t = 0 and t = 1, and 1.18 at t = 0.5.
    const double out = 1 + 0.18 * easeInOut(1 - std::abs(2 * t - 1));
    p.dotCentre = QPointF(64.85, -87.57) * (size / 240.0 * out);
    p.dotDiameter = size * 29.32 / 240.0;
    return p;
}

double sway(bool odd, double x)
{
    double m = frac(x / 7);
    if (odd)
        m = 1 - m;
    // Over a period of 7 the angle goes from -3.5° to 3.5° and back, passing 0 a quarter of the
    // way through.
    if (m < 0.5)
        return deg(easeInOut(2 * m) * 7 - 3.5);
    return deg(3.5 - easeInOut(2 * (m - 0.5)) * 7);
}

LivingStarPose livingStarPose(double s)
{
    LivingStarPose p;
    p.turn = s / 90 * 2 * kPi;
    for (int i = 0; i < 6; ++i)
        p.arms[i] = sway(i % 2 == 1, 1.15 * i + s);
    // 5.75 is 5 × 1.15, the offset of the last arm, so the dot sways in step with it.
    p.dotSway = sway(true, 5.75 + s);
    const double m = frac(s / 7);
    const double g = m < 0.5 ? 2 * m : 2 - 2 * m;
    p.dotRadius = 15 * (1 + 0.22 * easeInOut(g));
    // The ring fades in to 0.75 between 3.36 and 3.64 s of the period, then grows from 15 to 33
    // while fading out until 5.46 s. Otherwise the pose's default ring values stay.
    if (m >= 0.48 && m < 0.52) {
        p.ringAlpha = (m - 0.48) * 0.75 / 0.04;
        p.ringRadius = 15;
    } else if (m >= 0.52 && m < 0.78) {
        const double q = (m - 0.52) / 0.26;
        p.ringAlpha = 0.75 * (1 - q);
        p.ringRadius = 15 * (1 + 1.2 * easeOut(q));
    }
    return p;
}

double livingStarPace(double size)
{
    // In artwork units a second, over one 7-second sway period (the turn's speed is constant).
    static const double unitsPerSecond = [] {
        constexpr double dt = 0.01;
        constexpr double tip = 106.46 + 12;
        double fastest = 0;
        LivingStarPose before = livingStarPose(0);
        for (double s = dt; s <= 7.0 + dt / 2; s += dt) {
            const LivingStarPose now = livingStarPose(s);
            // Radians times the tip's distance from the centre give the path it covers in one
            // step.
            for (int i = 0; i < 6; ++i)
                fastest = std::max(fastest, std::abs((now.turn + now.arms[i]) - (before.turn + before.arms[i])) * tip / dt);
            const double reach = std::hypot(now.dotCentre.x(), now.dotCentre.y());
            fastest = std::max(fastest, (std::abs(now.dotSway - before.dotSway) * reach + std::abs(now.dotRadius - before.dotRadius)) / dt);
            // Steps where the ring appears or vanishes are left out, since its radius may jump
            // there without any visible motion.
            if (now.ringAlpha > 0 && before.ringAlpha > 0)
                fastest = std::max(fastest, std::abs(now.ringRadius - before.ringRadius) / dt);
            before = now;
        }
        return fastest;
    }();
    return unitsPerSecond * size / 240.0 * 0.97755;
}

QPainterPath parsePathData(const QString& data)
{
    static const QRegularExpression token(QStringLiteral("[MLAZmlaz]|-?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?"));
    QPainterPath path;
    QStringList tokens;
    for (auto it = token.globalMatch(data); it.hasNext();)
        tokens << it.next().captured(0);
    int i = 0;
    auto num = [&]() { return i < tokens.size() ? tokens[i++].toDouble() : 0.0; };
    QChar cmd;
    while (i < tokens.size()) {
        if (tokens[i].size() == 1 && tokens[i][0].isLetter())
            cmd = tokens[i++][0].toUpper();
        if (cmd == QLatin1Char('M')) {
            const double x = num(), y = num();
            path.moveTo(x, y);
            cmd = QLatin1Char('L'); // further pairs are lines
        } else if (cmd == QLatin1Char('L')) {
            const double x = num(), y = num();
            path.lineTo(x, y);
        } else if (cmd == QLatin1Char('A')) {
            double r = num();
            num(); // ry: the outlines only use circles
            num(); // x-axis rotation
            const bool large = num() != 0;
            const bool sweep = num() != 0;
            const double x2 = num(), y2 = num();
            const QPointF p1 = path.currentPosition();
            const double x1p = (p1.x() - x2) / 2, y1p = (p1.y() - y2) / 2;
            const double lambda = (x1p * x1p + y1p * y1p) / (r * r);
            // A radius too short to span the two points grows to half their distance: from (0,0)
            // to (10,0) a radius of 3 becomes 5.
            if (lambda > 1)
                r *= std::sqrt(lambda);
            const double num2 = r * r * r * r - r * r * (x1p * x1p + y1p * y1p);
            const double den = r * r * (x1p * x1p + y1p * y1p);
            double coef = den > 0 ? std::sqrt(std::max(0.0, num2 / den)) : 0;
            // Two circles of this radius can pass through both points; the flags choose between
            // their centres.
            if (large == sweep)
                coef = -coef;
            const double cxp = coef * y1p, cyp = -coef * x1p;
            const double cx = cxp + (p1.x() + x2) / 2, cy = cyp + (p1.y() + y2) / 2;
            const double a1 = std::atan2((y1p - cyp) / r, (x1p - cxp) / r);
            const double a2 = std::atan2((-y1p - cyp) / r, (-x1p - cxp) / r);
            double delta = a2 - a1;
            // The difference of two atan2 angles may run the wrong way round, so one full turn is
            // added or taken off to make its sign fit the sweep flag.
            if (!sweep && delta > 0)
                delta -= 2 * kPi;
            else if (sweep && delta < 0)
                delta += 2 * kPi;
            // QPainterPath's angles run counter-clockwise with y up.
            path.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), -a1 * 180 / kPi, -delta * 180 / kPi);
        } else if (cmd == QLatin1Char('Z')) {
            path.closeSubpath();
            cmd = QChar();
        } else {
            // Has to advance, or a number that follows Z, with no command in force, would keep the
            // loop from ending.
            ++i; // unknown token
        }
    }
    return path;
}

const std::vector<QPainterPath>& starOutlines()
{
    // Built on the first call; the returned reference stays good for later calls.
    static const std::vector<QPainterPath> outlines = [] {
        const QString data[] = {
#include "star_outlines.inc"
        };
        std::vector<QPainterPath> v;
        for (const QString& d : data)
            v.push_back(parsePathData(d));
        return v;
    }();
    return outlines;
}

} // namespace kivo::widgets
