#pragma once
// Colours of tinted controls: an accent that could pass for the green call button is
// replaced by the system blue, so only the call button is ever green.
#include <QColor>

namespace kivo::widgets {

struct TintColors {
    QColor fill;
    QColor foreground;
    bool operator==(const TintColors&) const = default;
};

// True for a saturated colour whose hue lies within 40 degrees of the call green.
bool looksLikeCallGreen(const QColor& c);

TintColors tintColors(const QColor& primary, const QColor& onPrimary, bool dark);

} // namespace kivo::widgets
