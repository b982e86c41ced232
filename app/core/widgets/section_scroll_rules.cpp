/*
 * Decides the scrolled flag from two thresholds and limits where the way back to the top begins.
 */
#include "section_scroll_rules.h"

namespace kivo::widgets {

bool sectionScrolled(bool scrolled, double d)
{
    if (d > 40)
        return true;
    if (d < 8)
        return false;
    // At 20, a flag set at 50 stays set.
    return scrolled;
}

double scrollToTopStart(double distance, double viewport)
{
    const double limit = 1.2 * viewport;
    return distance > limit ? limit : distance;
}

} // namespace kivo::widgets
