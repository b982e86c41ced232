#pragma once
// The glass style of a lens for the current theme, and the lens a glass panel asks for.
#include <QColor>
#include <optional>

namespace kivo::widgets {

struct LensInput {
    std::optional<QColor> tint;
    double radius = 0;
    bool circle = false;
    double amount = 0;            // how frosted, 0..1
    std::optional<double> blur;   // blur radius asked for
    bool frosted = false;
    double strength = 1;          // 0..1 after clamping
    double magnification = 1;
    bool clear = false;
    bool touch = false;
};

struct LensStyle {
    QColor fill;
    double radius = 0;
    // Light on the rim.
    double lightThickness = 5, lightSharpness = 0.5, lightAngle = 39, lightSpread = 0.9;
    double lightIntensity = 1, lightOppositeIntensity = 1;
    // Bending of what lies behind near the rim.
    double refractionIndex = 1.1, refractionWidth = 12, magnification = 1;
    double appearance = 1.4;      // saturation of what is seen through the glass
    double blur = 0;              // blur radius actually applied
    double strength = 1;          // how much of the effect is shown
    bool operator==(const LensStyle&) const = default;
};

LensStyle kivoLensStyle(const LensInput& lens, bool dark);

// The lens behind a glass panel: frosted exactly when it has an amount or a blur.
LensInput liquidPanelLens(double radius, bool circle, double amount, std::optional<double> blur,
    std::optional<QColor> tint, double strength);

// fg laid over bg (source-over), straight alpha.
QColor alphaBlend(const QColor& fg, const QColor& bg);

} // namespace kivo::widgets
