/*
 * Reduces the lenses that have a size to one grid-aligned rectangle of the backdrop, or an empty
 * one when nothing is left to sample.
 */
#include "glass_region.h"

#include <cmath>

namespace kivo::widgets {

QRectF glassRegion(const QList<QRectF>& lenses, QSizeF backdrop)
{
    QRectF box;
    for (const QRectF& r : lenses)
        if (r.width() > 0 && r.height() > 0)
            box = box.isNull() ? r : box.united(r);
    if (box.isNull() || backdrop.isEmpty())
        return {};
    box.adjust(-kGlassReach, -kGlassReach, kGlassReach, kGlassReach);
    // A lens from x 100 to 180 grows to 76..204 and snaps to 64..256. The clamp comes last, so an
    // edge at the backdrop's border may lie off the grid.
    const double left = std::max(0.0, std::floor(box.left() / kGlassGrid) * kGlassGrid);
    const double top = std::max(0.0, std::floor(box.top() / kGlassGrid) * kGlassGrid);
    const double right = std::min(backdrop.width(), std::ceil(box.right() / kGlassGrid) * kGlassGrid);
    const double bottom = std::min(backdrop.height(), std::ceil(box.bottom() / kGlassGrid) * kGlassGrid);
    if (right <= left || bottom <= top)
        return {};
    return QRectF(left, top, right - left, bottom - top);
}

} // namespace kivo::widgets
