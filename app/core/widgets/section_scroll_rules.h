#pragma once
// When a section's list counts as scrolled away from its top, and where a long way back to
// the top starts its animation.
namespace kivo::widgets {

// d: how far the list is from its start. Set beyond 40, cleared below 8, kept in between,
// so a list resting near the threshold does not flicker its headers.
bool sectionScrolled(bool scrolled, double d);

// The offset from which scrolling back to the top animates: a list more than 1.2 viewports
// down jumps to 1.2 viewports first, so the animation never runs over more than that.
double scrollToTopStart(double distance, double viewport);

inline constexpr int kScrollToTopMs = 400;

} // namespace kivo::widgets
