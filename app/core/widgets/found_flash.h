#pragma once
// Bringing an item that a search found into view in a long list, and the glow that shows
// where it is.
#include <functional>
#include <optional>

namespace kivo::widgets::found {

inline constexpr double kNearby = 250;        // an entry this close to the viewport counts as shown
inline constexpr double kAnchorShare = 0.3;   // of the viewport above a placed entry
inline constexpr int kGlowMs = 2400;
inline constexpr int kRevealMs = 350;

struct Viewport {
    double offset = 0;  // the current scroll offset
    double height = 0;
    double min = 0;     // least and greatest scroll offsets
    double max = 0;
};

// Where a list should jump so that its entry `index` (heights from heightOf) is in view:
// nothing when it is on screen or within kNearby of it.
std::optional<double> scrollTowards(const Viewport& view, int index, const std::function<double(int)>& heightOf);

// The offset that shows an entry at [top, top + height) with kAnchorShare of the free space
// above it, within the list's bounds.
double revealOffset(const Viewport& view, double top, double height);

// The glow at progress v (0..1): two pulses, the second weaker.
double glowStrength(double v);

} // namespace kivo::widgets::found
