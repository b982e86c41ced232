/*
 * Computes where the selection sits and how it deforms, from values that are passed in or held in
 * the geometry struct. The rectangle is built in stages: the resting rectangle grows with the
 * press, the jelly squashes it about its centre, and the mask adds a margin. The free functions do
 * the same for the whole bar, from a damped pull to a scale and then a matrix.
 */
#include "tab_selection.h"

#include <cmath>

namespace kivo::liquid_tabs {

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
} // namespace

// Only the lower end is limited, so a press that springs past 1 still enlarges the loupe, while
// iconGrowth() and tintScale() stop at 1.
double TabSelectionGeometry::pressAmount() const { return v.press < 0 ? 0 : v.press; }

QRectF TabSelectionGeometry::restingRect(QSizeF s) const
{
    const int n = std::max(v.tabs, 1);
    const double c = std::clamp(v.position, 0.0, double(std::max(n - 1, 0)));
    const double p = pressAmount();
    const double slot = s.width() / n;
    const double w = slot + 20 * p;
    const double h = s.height() + 19 * p;
    const QPointF centre((c + 0.5) * slot, s.height() / 2);
    // Four tabs in 400 x 56 at position 1 and full press give a 120 x 75 rectangle at (90, -9.5),
    // which reaches outside the bar.
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

// Height takes the full effect and width always shrinks a little: a jelly of 0.1 gives (0.98,
// 0.9), and -0.1 gives (0.98, 1.1).
QPointF TabSelectionGeometry::jellyScale() const { return QPointF(1 - 0.2 * std::abs(v.jelly), 1 - v.jelly); }

QRectF TabSelectionGeometry::rect(QSizeF s) const
{
    const QRectF r = restingRect(s);
    const QPointF k = jellyScale();
    const double w = r.width() * k.x(), h = r.height() * k.y();
    return QRectF(r.center().x() - w / 2, r.center().y() - h / 2, w, h);
}

QRectF TabSelectionGeometry::maskRect(QSizeF s) const { return rect(s).adjusted(-2, -2, 2, 2); }

double TabSelectionGeometry::iconGrowth() const { return 1 + (iconGrowthMax - 1) * clamp01(v.press); }

double TabSelectionGeometry::tintScale() const
{
    // The cap keeps the divisor at 0.25 or more, so the scale never exceeds 4; an amount of 0.5
    // gives 2 at full press.
    const double t = std::clamp(tintAmount, 0.0, 0.75);
    return 1 + (1 / (1 - t) - 1) * clamp01(v.press);
}

QMatrix4x4 scaleAbout(QPointF point, double x, double y)
{
    QMatrix4x4 m;
    // The calls multiply from the right, so a point meets them in reverse: moved to the origin,
    // scaled, then moved back.
    m.translate(float(point.x()), float(point.y()));
    m.scale(float(x), float(y));
    m.translate(float(-point.x()), float(-point.y()));
    return m;
}

QPointF rubberBand(QPointF offset)
{
    const double length = std::hypot(offset.x(), offset.y());
    if (length <= 0)
        return offset;
    // The direction is kept and the length approaches 12 without reaching it: a pull of 12 becomes
    // 6, and 120 becomes about 10.9.
    const double banded = length / (1 + length / 12);
    return offset * (banded / length);
}

QPointF stretchScale(QSizeF bar, QPointF stretch)
{
    if (bar.isEmpty() || stretch.isNull())
        return QPointF(1, 1);
    const double ax = std::abs(stretch.x()) / bar.width();
    const double ay = std::abs(stretch.y()) / bar.height();
    // Sets the area to 1 + half the relative pull. On a 400 x 56 bar, a stretch of 40 sideways
    // gives about (1.075, 0.977), an area of 1.05.
    const double k = std::sqrt((1 + 0.5 * std::sqrt(ax * ax + ay * ay)) / ((1 + ax) * (1 + ay)));
    return QPointF((1 + ax) * k, (1 + ay) * k);
}

QMatrix4x4 stretchTransform(QSizeF bar, QPointF stretch)
{
    const QPointF k = stretchScale(bar, stretch);
    QMatrix4x4 m;
    // Half the stretch moves the centre, and the scaling about that centre is applied to points
    // first.
    m.translate(float(stretch.x() / 2), float(stretch.y() / 2));
    return m * scaleAbout(QPointF(bar.width() / 2, bar.height() / 2), k.x(), k.y());
}

bool drawable(const QMatrix4x4& m)
{
    const double d = m.determinant();
    // A zero determinant means the matrix flattens everything and has no inverse; isfinite() also
    // rejects NaN.
    return std::isfinite(d) && d != 0;
}

} // namespace kivo::liquid_tabs
