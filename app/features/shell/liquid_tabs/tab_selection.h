#pragma once
// Where the loupe and the platter of the loupe tab bar are, and how they are scaled, from the
// current values of its springs. Everything here is computed for the size S of the area the
// tabs share (the bar inside its padding), at layout and paint time, so that animation frames
// move shapes and matrices without building any view again.
#include <QMatrix4x4>
#include <algorithm>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace kivo::liquid_tabs {

// How much lighter the loupe makes what it shows, and how much a tab grows under it.
inline constexpr double kTintAmount = 0.14;
inline constexpr double kIconGrowth = 1.1;

struct SelectionValues {
    double position = 0;   // the loupe in tab units, 0 = the middle of the first tab
    double press = 0;      // 0 at rest, 1 lifted
    double jelly = 0;
    int tabs = 1;
};

struct TabSelectionGeometry {
    SelectionValues v;
    double tintAmount = kTintAmount;
    double iconGrowthMax = kIconGrowth;

    double pressAmount() const;
    // The slot of the selection, grown by 10 a side and 9.5 above and below when lifted.
    QRectF restingRect(QSizeF s) const;
    // Horizontal, then vertical.
    QPointF jellyScale() const;
    QRectF rect(QSizeF s) const;
    // The clip of the two tab rows: 2 larger than the visible loupe on every side, so that they
    // meet without a gap.
    QRectF maskRect(QSizeF s) const;
    // Rounded shapes on rect() and maskRect() use half their shorter side as corner radius.
    static double capsuleRadius(const QRectF& r) { return std::min(r.width(), r.height()) / 2; }
    double iconGrowth() const;
    double tintScale() const;
};

// Scales by (x, y) about `point`.
QMatrix4x4 scaleAbout(QPointF point, double x, double y);
inline QMatrix4x4 scaleAbout(QPointF point, double x) { return scaleAbout(point, x, x); }

// An offset of length L > 0 keeps its direction and gets the length L / (1 + L / 12), so that
// a bar pulled past its end gives way less and less and never by more than 12.
QPointF rubberBand(QPointF offset);

// The bar pulled by `stretch`: wider and flatter along the pull, scaled about its centre and
// moved by half the pull.
QPointF stretchScale(QSizeF bar, QPointF stretch);
QMatrix4x4 stretchTransform(QSizeF bar, QPointF stretch);

// Whether a matrix can be drawn through: its determinant is finite and not 0.
bool drawable(const QMatrix4x4& m);

} // namespace kivo::liquid_tabs
