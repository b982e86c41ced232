#pragma once
// Where a room story lane draws its parts: the presence track and the dots outside it, the join
// and leave marks, the turns, and the playhead. A time's x runs from the start edge (the right
// edge in right-to-left text).
#include "room_story.h"

#include <QList>
#include <QRectF>
#include <optional>
#include <utility>

namespace kivo::history {

struct LaneTurn {
    QRectF rect;
    bool done = false; // over by the position (or no position known): drawn at full strength
};

struct LaneGeometry {
    QRectF track;              // 6 px high between the presence window's edges
    QList<double> dots;        // centres of the dotted line outside the window
    std::optional<double> joinX, leaveX; // marks, only for a given presence window
    QList<LaneTurn> turns;     // 14 px high, at least 3 px wide
    std::optional<double> playheadX;
};

double laneX(milliseconds time, milliseconds total, double width, bool rightToLeft);

LaneGeometry laneGeometry(const QList<Span>& turns, const std::optional<std::pair<milliseconds, milliseconds>>& presence,
                          milliseconds total, std::optional<milliseconds> position, double width, double height,
                          bool rightToLeft);

// The time under a pointer at x along a lane `width` wide, mirrored in right-to-left text.
milliseconds laneTimeAt(double x, double width, milliseconds total, bool rightToLeft);

} // namespace kivo::history
