/*
 * Works out the look of a glass lens from what is asked of it and the theme. liquidPanelLens fills
 * in the request of a panel, and kivoLensStyle turns a request into fill, bending and blur, laying
 * a tint over the fill with alphaBlend.
 */
#include "lens_style.h"

#include <algorithm>

namespace kivo::widgets {

QColor alphaBlend(const QColor& fg, const QColor& bg)
{
    const double a = fg.alphaF();
    // Returning here also keeps the division below from meeting a zero when both colours are fully
    // transparent.
    if (a <= 0)
        return bg;
    const double back = bg.alphaF() * (1 - a);
    const double out = a + back;
    auto ch = [&](double f, double b) { return (f * a + b * back) / out; };
    return QColor::fromRgbF(float(ch(fg.redF(), bg.redF())), float(ch(fg.greenF(), bg.greenF())),
        float(ch(fg.blueF(), bg.blueF())), float(out));
}

LensStyle kivoLensStyle(const LensInput& lens, bool dark)
{
    LensStyle s;
    double alpha = 0;
    QColor fill;
    if (lens.clear) {
        fill = QColor::fromRgbF(0, 0, 0, 0);
    } else if (!dark) {
        // More frost means a denser fill: frosted with amount 0.5 gives 0.5 + 0.15 = 0.65.
        alpha = (lens.frosted ? 0.5 : 0.36) + 0.3 * lens.amount;
        fill = QColor::fromRgbF(1, 1, 1, float(alpha));
    } else if (lens.frosted) {
        alpha = 0.55 + 0.3 * lens.amount;
        fill = QColor(50, 50, 54);
        fill.setAlphaF(float(alpha));
    } else {
        alpha = 0.3 + 0.3 * lens.amount;
        fill = QColor(44, 44, 46);
        fill.setAlphaF(float(alpha));
    }
    if (lens.tint) {
        const double ta = lens.tint->alphaF();
        QColor over = *lens.tint;
        over.setAlphaF(float((dark ? 0.32 : 0.22) * ta));
        fill = alphaBlend(over, fill);
        // The blend supplies the colour only; its alpha is replaced. An opaque tint takes 0.65 to
        // 0.77, and a clear lens from 0 to 0.12.
        fill.setAlphaF(float(std::clamp(alpha + 0.12 * ta, 0.0, 1.0)));
    }
    s.fill = fill;
    s.radius = lens.circle ? 999 : lens.radius;
    s.lightIntensity = dark ? 0.7 : 1.0;
    s.refractionIndex = lens.clear ? 1.2 : 1.1;
    s.refractionWidth = lens.clear ? 6 : 12;
    s.magnification = lens.magnification;
    s.appearance = lens.clear ? 1.0 : 1.4;
    // A clear lens ignores even a blur asked for; otherwise 15 becomes 10 and 6 becomes 4.
    s.blur = lens.clear ? 0 : lens.blur.value_or(lens.frosted ? 15 : 6) / 1.5;
    s.strength = std::clamp(lens.strength, 0.0, 1.0);
    return s;
}

LensInput liquidPanelLens(double radius, bool circle, double amount, std::optional<double> blur,
    std::optional<QColor> tint, double strength)
{
    LensInput l;
    l.radius = radius;
    l.circle = circle;
    l.amount = amount;
    l.blur = blur;
    l.tint = tint;
    l.strength = strength;
    // A blur of 0 still counts as asked for and makes the panel frosted.
    l.frosted = amount > 0 || blur.has_value();
    return l;
}

} // namespace kivo::widgets
