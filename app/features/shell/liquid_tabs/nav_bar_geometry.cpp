/*
 * Turns the raw fold and show values into placements by plain arithmetic, with no stored state.
 * morphGeometry() eases fold once and blends the unfolded and folded sizes with the result, while
 * show is split into a pop and a widening of the accessory. The tab area, action and accessory are
 * placed up from the bar's lower edge, so the total height has to be worked out before their
 * rectangles.
 */
#include "nav_bar_geometry.h"

#include <algorithm>
#include <cmath>

namespace kivo::liquid_tabs {

namespace {
constexpr double kBar = 56;        // the bar's height and the folded circle
constexpr double kActionRoom = 64; // the action's circle and the space before it
constexpr double kOvershoot = 1.70158;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
} // namespace

// An inset of 48 gives 58, 34 gives 22, and 0 gives the minimum of 10.
double bottomGap(double inset) { return inset > 40 ? inset + 10 : std::max(inset - 12, 10.0); }

double navClearance(double inset, bool withAccessory)
{
    return kBar + (withAccessory ? kBar : 0) + 10 + bottomGap(inset);
}

double easeInOutCubic(double t)
{
    t = clamp01(t);
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

double easeOutBack(double t)
{
    const double u = t - 1;
    return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
}

double easeInBack(double t) { return (kOvershoot + 1) * t * t * t - kOvershoot * t * t; }

MorphGeometry morphGeometry(const MorphInput& in, bool liquidGlass)
{
    MorphGeometry g;
    const double a = easeInOutCubic(in.fold);
    const double w = in.width;
    const double d = in.action ? kActionRoom : 0;
    const double e = w - d;
    const double s = in.show;
    // The first 42% of show pops the capsule in and the rest widens it: at 0.71, b is 1 and c is
    // 0.5.
    const double b = clamp01(s / 0.42);
    const double c = clamp01((s - 0.42) / 0.58);
    const double h0 = in.keptAccessory ? kBar + kBar * easeInOutCubic(b) : kBar;

    g.fold = a;
    g.height = h0 + (kBar - h0) * a;
    g.unfoldedTabsWidth = e;
    g.tabs = QRectF(0, g.height - kBar, e + (kBar - e) * a, kBar);
    if (in.action)
        g.action = QRectF(w - kBar, g.height - kBar, kBar, kBar);

    // Exact comparisons work here because easeInOutCubic() clamps its input and returns exactly 0
    // and 1 at the ends. In mid-fold the loupe and both kinds of tap are off.
    g.loupe = a == 0 && liquidGlass;
    g.frostedOpacity = a < 0.5 ? 1 - 2 * a : 0;
    g.frostedTaps = a == 0;
    g.iconOpacity = a > 0.5 ? 2 * a - 1 : 0;
    g.unfoldTap = a == 1;

    g.accessory = in.keptAccessory && s > 0.001;
    if (g.accessory) {
        // With a width of 400 and an action, the folded capsule is 272 wide from x = 64, so it
        // ends 8 before the action at 344.
        const double full = w - (kActionRoom + d) * a;
        const double height = 48 + 8 * a;
        const double width = 52 + (full - 52) * easeInOutCubic(c);
        const double bottom = 64 * (1 - a);
        g.accessoryRect = QRectF(64 * a, g.height - bottom - height, width, height);
        g.accessoryFullWidth = full;
        const double p = in.showing ? easeOutBack(b) : 1 - easeInBack(1 - b);
        // The curve peaks near 1.1 before it settles at 1, so the upper limit leaves the overshoot
        // intact.
        g.accessoryScale = std::clamp(p, 0.0, 1.2);
        g.accessoryScaleOrigin = QPointF(26, height / 2);
        g.accessoryTaps = s >= 1;
    }
    return g;
}

QString badgeText(int count) { return count >= 100 ? QStringLiteral("99+") : QString::number(count); }

QString tabAccessibleName(const QString& label, int badge)
{
    // The count is not capped here: 120 is announced in full while badgeText() gives "99+".
    return badge >= 1 ? label + QStringLiteral(", ") + QString::number(badge) : label;
}

} // namespace kivo::liquid_tabs
