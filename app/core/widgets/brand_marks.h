#pragma once
// The brand marks: which mark artwork a size and brightness take, the turning loading star,
// and the living star's pose at a moment of its 630-second cycle.
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <array>
#include <vector>

namespace kivo::widgets {

double easeInOut(double t);       // cubic (0.42, 0, 0.58, 1)
double easeInOutCubic(double t);  // 4t^3, then its mirror
double easeOut(double t);         // cubic (0, 0, 0.58, 1)

// The artwork file of a KivoMark (under assets/brand/).
QString kivoMarkAsset(double size, bool dark);

// The loading star at t (0..1 of its 2-second cycle), for a box of `size`.
struct AnimatedMarkPose {
    double rotation = 0;  // radians
    QPointF dotCentre;    // relative to the centre of the box
    double dotDiameter = 0;
};
AnimatedMarkPose animatedMarkPose(double t, double size);

// Swings between -3.5 and +3.5 degrees and back once every 7 seconds (radians).
double sway(bool odd, double x);

constexpr double kLivingStarPeriod = 630;

// The living star at s seconds into its cycle, in artwork units.
struct LivingStarPose {
    double turn = 0;                  // radians, once every 90 s
    std::array<double, 6> arms {};    // each arm's own sway (radians); arm 5 also turns 60 degrees
    double dotSway = 0;               // the dot's sway after the turn is undone
    QPointF dotCentre { 87.42, -104.18 };
    double dotRadius = 15;
    double ringAlpha = 0;             // 0: no ring
    double ringRadius = 15;
};
LivingStarPose livingStarPose(double s);

// The fastest any part of a living star of `size` pixels moves (an arm's tip, the dot, its
// ring), in pixels a second: its decorative clock need not step more often than that makes a
// pixel.
double livingStarPace(double size);

// An SVG path's data (M, L, A with equal radii, Z; absolute coordinates) as a path;
// an arc is handed over as cubic curves.
QPainterPath parsePathData(const QString& data);

// The five arm outlines, built once per process.
const std::vector<QPainterPath>& starOutlines();

} // namespace kivo::widgets
