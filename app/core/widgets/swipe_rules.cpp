/*
 * Pure arithmetic behind the swipe, with no state of its own. During a drag, dragTo() maps the
 * pointer's reach to an offset and an armed flag; reachAt() goes the other way when a new drag
 * catches the row. On letting go, release() picks an outcome and restingOffset() gives its
 * position, while strip() lays out the buttons for whatever offset holds at the moment.
 */
#include "swipe_rules.h"

#include <algorithm>
#include <cmath>

namespace kivo::widgets::swipe {

double band(double reach, double width)
{
    const double r = std::abs(reach);
    if (r <= width)
        return reach;
    // With width 100, a reach of 160 gives 100 + 60 / 2 = 130, and unband() turns 130 back into
    // 160. copysign restores the side.
    return std::copysign(width + (r - width) * 0.5, reach);
}

double unband(double offset, double width)
{
    const double o = std::abs(offset);
    if (o <= width)
        return offset;
    return std::copysign(width + (o - width) * 2, offset);
}

DragStep dragTo(const RowShape& row, double reach)
{
    // A side without actions does not give way at all.
    if ((reach > 0 && row.leading == 0) || (reach < 0 && row.trailing == 0))
        reach = 0;
    const double side = reach > 0 ? row.startWidth() : row.endWidth();
    DragStep step;
    step.offset = std::clamp(band(reach, side), -row.width, row.width);
    // Uses the raw reach, not the banded offset. In a row 400 wide with one leading action, arming
    // starts past a reach of 220, where the row itself sits at only 135.
    step.armed = row.leading > 0 && row.firstLeadingFires && reach > kArmShare * row.width;
    return step;
}

double reachAt(const RowShape& row, double offset)
{
    return unband(offset, offset > 0 ? row.startWidth() : row.endWidth());
}

Release release(const RowShape& row, double offset, double velocity, bool armed)
{
    if (armed)
        return Release::FullSwipe;
    // With 100 of buttons, letting go at 40 closes the row unless the velocity is above 600; past
    // 50 it opens at any velocity. The trailing side mirrors this with the signs reversed.
    if (offset > 0)
        return offset <= row.startWidth() / 2 && velocity <= kFlingSpeed ? Release::Close : Release::OpenLeading;
    if (offset < 0)
        return -offset <= row.endWidth() / 2 && velocity >= -kFlingSpeed ? Release::Close : Release::OpenTrailing;
    return Release::Close;
}

double restingOffset(const RowShape& row, Release r)
{
    switch (r) {
    case Release::OpenLeading:
        return row.startWidth();
    case Release::OpenTrailing:
        return -row.endWidth();
    case Release::FullSwipe:
    case Release::Close:
        break;
    }
    return 0;
}

Slot button(double width, bool pill)
{
    Slot s;
    s.width = width;
    // A 50 wide slot gets a 44 by 44 button, and a pill across 220 becomes 214 by 44. A slot of
    // width 0 gets no button and no icon.
    s.buttonHeight = std::clamp(width - kGap, 0.0, kButtonSize);
    s.buttonWidth = pill ? std::max(0.0, width - kGap) : s.buttonHeight;
    s.showsIcon = s.buttonHeight >= 24;
    return s;
}

Strip strip(const RowShape& row, double offset, bool armed, bool rtl)
{
    Strip out;
    if (offset == 0)
        return out;
    out.leading = offset > 0;
    const int count = out.leading ? row.leading : row.trailing;
    // Leading actions sit at the start edge: the left one in left-to-right.
    out.fromLeft = out.leading != rtl;
    const double revealed = std::abs(offset);
    const bool fullSwipe = armed && out.leading;
    const double whole = count * kSlotWidth;
    // With two actions (100 in all) and 30 revealed, the strip lies 70 outward; from 100 on it
    // stays at 0.
    out.shift = fullSwipe ? 0 : std::clamp(whole - revealed, 0.0, whole);
    for (int i = 0; i < count; ++i) {
        // In a full swipe the first slot takes the whole revealed width and the others shrink to
        // 0, but they stay in the list so that the number of cells does not change.
        const double width = fullSwipe ? (i == 0 ? revealed : 0) : kSlotWidth;
        Slot s = button(width, fullSwipe && i == 0);
        s.action = i;
        out.cells.push_back(s);
    }
    return out;
}

double liftOpacity(double offset) { return std::clamp(std::abs(offset) / kLiftRadius, 0.0, 1.0); }

} // namespace kivo::widgets::swipe
