/*
 * Maps times on a recording's timeline to pixel positions along a lane, and pointer positions back
 * to times. laneGeometry sends each time through laneX, so mirroring for right-to-left text is
 * decided in one place, and laneTimeAt undoes the same mapping for a pointer. Nothing here paints
 * or keeps state: the result depends on the arguments alone.
 */
#include "lane_geometry.h"

#include <algorithm>
#include <cmath>

namespace kivo::history {

using namespace std::chrono_literals;

double laneX(milliseconds time, milliseconds total, double width, bool rightToLeft)
{
    // A zero total would divide by zero, so every time then falls on the start edge. Otherwise 30
    // s of 120 s on a 200 px lane gives 50, or 150 when mirrored. Times beyond the total aren't
    // clamped and land outside the lane.
    const double x = total > 0ms ? double(time.count()) / double(total.count()) * width : 0.0;
    return rightToLeft ? width - x : x;
}

LaneGeometry laneGeometry(const QList<Span>& turns, const std::optional<std::pair<milliseconds, milliseconds>>& presence,
                          milliseconds total, std::optional<milliseconds> position, double width, double height,
                          bool rightToLeft)
{
    LaneGeometry g;
    const double middle = height / 2;
    const auto [from, to] = presence.value_or(std::make_pair(0ms, total));
    const double a = laneX(from, total, width, rightToLeft), b = laneX(to, total, width, rightToLeft);
    // Mirroring puts the window's start to the right of its end; sorting the two keeps the track's
    // width from going negative.
    const double left = std::min(a, b), right = std::max(a, b);
    g.track = QRectF(left, middle - 3, right - left, 6);
    for (double x = 2; x < width; x += 6) {
        // Leaves a small gap around the track: for one from 50 to 150, the dots at 44 and 158 stay
        // and those from 50 to 152 are dropped.
        if (x < left - 2 || x > right + 2)
            g.dots << x;
    }
    if (presence) {
        if (presence->first > 0ms)
            g.joinX = laneX(presence->first, total, width, rightToLeft);
        if (presence->second < total)
            g.leaveX = laneX(presence->second, total, width, rightToLeft);
    }
    for (const Span& s : turns) {
        const double x1 = laneX(s.start, total, width, rightToLeft), x2 = laneX(s.end, total, width, rightToLeft);
        const double l = std::min(x1, x2);
        const double w = std::max(3.0, std::abs(x2 - x1)); // a 1 ms turn still shows
        g.turns << LaneTurn{QRectF(l, middle - 7, w, 14), !position || s.end <= *position};
    }
    if (position)
        g.playheadX = laneX(*position, total, width, rightToLeft);
    return g;
}

milliseconds laneTimeAt(double x, double width, milliseconds total, bool rightToLeft)
{
    // A drag past either end is held to the first or last moment, and a lane without width yet
    // counts as x = 0.
    double f = width > 0 ? std::clamp(x / width, 0.0, 1.0) : 0.0;
    if (rightToLeft)
        f = 1.0 - f;
    return milliseconds(std::llround(f * double(total.count())));
}

} // namespace kivo::history
