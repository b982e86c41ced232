#pragma once
// The two palettes of named colours that the light and dark themes are built from.
#include <QColor>

namespace kivo::theme {

struct KivoPalette {
    QColor brand;
    QColor onBrand;
    QColor orange;
    QColor surface;
    QColor surfaceLow;
    QColor surfaceHigh;
    QColor surfaceHighest;
    QColor groupedBackground;
    QColor groupedCell;
    QColor text;
    QColor secondaryText;
    QColor separator;
    QColor outline;
    QColor fill;
    QColor green;
    QColor greenTint;
    QColor red;
    QColor redTint;

    static const KivoPalette& dark();
    static const KivoPalette& light();
    // The palette of a theme's brightness (what KivoPalette.of gives for a view).
    static const KivoPalette& of(bool isDark) { return isDark ? dark() : light(); }
};

// A colour from 0xAARRGGBB.
inline QColor argb(quint32 v) { return QColor::fromRgba(v); }

} // namespace kivo::theme
