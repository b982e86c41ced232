#pragma once
// What of the window the glass samples. Lenses bend and blur what lies behind them, reaching
// a little past their own edges; only that region of the backdrop is drawn a second time for
// them, at half the resolution each way (their blur hides the difference), where a layer of
// the whole window with its mipmaps cost a frame of its own and several megabytes.
#include <QList>
#include <QRectF>
#include <QSizeF>

namespace kivo::widgets {

// How far past its edges a lens reads (the widest blur's taps and the rim's bending), and the
// grid the region snaps out to, so that a lens that scrolls a little does not make a new
// texture on every frame.
inline constexpr double kGlassReach = 24;
inline constexpr double kGlassGrid = 64;
// The region's texture against its size on the screen, each way.
inline constexpr double kGlassTextureScale = 0.5;

// The bounding box of the lenses (rectangles in backdrop coordinates), grown by the reach,
// snapped out to the grid and kept inside the backdrop; empty when no lens shows.
QRectF glassRegion(const QList<QRectF>& lenses, QSizeF backdrop);

} // namespace kivo::widgets
