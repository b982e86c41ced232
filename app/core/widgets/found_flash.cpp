/*
 * Plain arithmetic on offsets and progress, without state.
 */
#include "found_flash.h"

#include <algorithm>
#include <cmath>

namespace kivo::widgets::found {

std::optional<double> scrollTowards(const Viewport& view, int index, const std::function<double(int)>& heightOf)
{
    double top = 0;
    for (int i = 0; i < index; ++i)
        top += heightOf(i);
    if (top > view.offset - kNearby && top < view.offset + view.height + kNearby)
        return std::nullopt;
    // In a view 600 high, an entry at 2000 gives 1820, if the bounds allow. The inner max keeps
    // the clamp valid when max lies below min.
    return std::clamp(top - kAnchorShare * view.height, view.min, std::max(view.min, view.max));
}

double revealOffset(const Viewport& view, double top, double height)
{
    const double free = view.height - height;
    return std::clamp(top - kAnchorShare * free, view.min, std::max(view.min, view.max));
}

double glowStrength(double v)
{
    constexpr double pi = 3.14159265358979323846;
    v = std::clamp(v, 0.0, 1.0);
    // The wave peaks at v = 0.25 and 0.75, weighted 0.925 and 0.775, and is 0 at both ends.
    return (1 - std::cos(4 * pi * v)) / 2 * (1 - 0.3 * v);
}

} // namespace kivo::widgets::found
