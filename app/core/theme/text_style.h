#pragma once
// Text styles and the font families of each interface language.
//
// The Persian faces we would like for headings and body text are not free to ship;
// Vazirmatn (bundled) stands in for both, so the heading/body split is kept as two names
// that today resolve to the same family.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace kivo::theme {

inline const QString kLatinFamily = QStringLiteral("Inter");
inline const QString kPersianHeadingFamily = QStringLiteral("Vazirmatn");
inline const QString kPersianBodyFamily = QStringLiteral("Vazirmatn");

// Text is drawn at 13/14 of its nominal size (with the system's text size at its default), so
// the nominal sizes read at the density the desktop expects.
inline constexpr qreal kTextScale = 13.0 / 14.0;

// The factor of the desktop's text size setting (1 at its default), which every style's font
// follows on top of kTextScale. The theme keeps it up to date.
qreal desktopTextScale();
void setDesktopTextScale(qreal factor);

struct TextStyle {
    QString family;
    QStringList fallbacks;
    int weight = 0;       // 100..900; 0 when the style has none
    QColor color;         // invalid when the style has none
    qreal size = 0;       // logical pixels; 0 when the style has none
    qreal height = 0;     // line height as a multiple of the size; 0 when none

    bool operator==(const TextStyle&) const = default;
    // The font of this style (family with its fallbacks, weight, pixel size after kTextScale
    // and the desktop's text size).
    QFont font() const;
    qreal lineHeightPixels() const { return height * size * kTextScale * desktopTextScale(); }
};

QStringList fallbackFamilies(bool persian);

// A style of a weight, colour, size and line height; in Persian headings and body text use
// their own faces.
TextStyle type(int weight, const QColor& colour, qreal size, qreal lineHeight, bool heading, bool persian);

// The body font of the current language at a weight, without colour, size or height.
TextStyle appFont(int weight, bool persian);

// Menu labels take the heading face in Persian (weight 400 when the style has none).
TextStyle menuLabel(const TextStyle& style, bool persian);

} // namespace kivo::theme
