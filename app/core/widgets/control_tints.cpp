/*
 * Tests an accent's saturation and hue in HSV, and swaps one too close to the call green for blue
 * under white.
 */
#include "control_tints.h"

#include <cmath>

namespace kivo::widgets {

bool looksLikeCallGreen(const QColor& c)
{
    const QColor green = QColor::fromRgba(0xFF34C759).toHsv();
    const QColor hsv = c.toHsv();
    if (hsv.hsvSaturationF() <= 0.25)
        return false;
    const double hue = hsv.hsvHueF() < 0 ? 0 : hsv.hsvHueF() * 360;
    const double h = std::abs(hue - green.hsvHueF() * 360);
    // The reference hue is about 135 degrees, so hues between roughly 95 and 175 match.
    return h < 40 || h > 320;
}

TintColors tintColors(const QColor& primary, const QColor& onPrimary, bool dark)
{
    if (looksLikeCallGreen(primary))
        return { QColor::fromRgba(dark ? 0xFF0A84FF : 0xFF007AFF), QColor(Qt::white) };
    return { primary, onPrimary };
}

} // namespace kivo::widgets
