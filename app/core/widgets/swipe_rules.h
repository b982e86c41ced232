#pragma once
// How a list row follows a sideways drag to reveal its action buttons: where the row sits,
// when a full swipe is armed, what a release does, and where the buttons are drawn.
//
// Offsets are in logical pixels along the reading direction: positive reveals the leading
// actions (the row moves toward the end edge), negative the trailing ones.
#include <vector>

namespace kivo::widgets::swipe {

inline constexpr double kSlotWidth = 50;      // one action's slot
inline constexpr double kButtonSize = 44;     // the round button inside it
inline constexpr double kGap = kSlotWidth - kButtonSize;
inline constexpr double kFlingSpeed = 600;    // logical pixels per second
inline constexpr double kArmShare = 0.55;     // of the row's width
inline constexpr double kLiftRadius = 28;     // the lifted card's corners, and its fade-in distance

struct RowShape {
    int leading = 0;               // number of leading actions
    int trailing = 0;              // number of trailing actions
    bool firstLeadingFires = false; // the first leading action may fire on a full swipe
    double width = 0;              // the row's width

    double startWidth() const { return leading * kSlotWidth; }
    double endWidth() const { return trailing * kSlotWidth; }
};

// The rubber band past a side's buttons: what lies beyond `width` counts half.
double band(double reach, double width);
// The reach that band() turns into `offset`.
double unband(double offset, double width);

// Where a drag that has reached `reach` (the pointer's position along the reading direction,
// measured from the row's rest position) puts the row.
//
// The band is applied to the pointer's whole reach, not compounded on every pointer event:
// compounded, a mouse drag of a few pixels per event holds the row a few pixels past its
// buttons, so it could never cross the arming distance. For the same reason the full swipe
// arms on the reach itself, which the pointer always gets to.
struct DragStep {
    double offset = 0;
    bool armed = false;
};
DragStep dragTo(const RowShape& row, double reach);
// The reach a new drag starts from when it catches the row at `offset` (mid-animation, say).
double reachAt(const RowShape& row, double offset);

enum class Release { FullSwipe, Close, OpenLeading, OpenTrailing };
// velocity: logical pixels per second along the reading direction.
Release release(const RowShape& row, double offset, double velocity, bool armed);
// The offset a release animates to.
double restingOffset(const RowShape& row, Release r);

// The buttons behind a displaced row: a strip of slots pinned to the revealed edge, the
// first action's slot at the row's outer edge, pushed outward so that its inner end stays
// glued to the row's content until the whole strip is out.
struct Slot {
    int action = 0;         // index into the revealed side's list
    double width = 0;
    double buttonWidth = 0; // the button centred in the slot
    double buttonHeight = 0;
    bool showsIcon = false;
};
struct Strip {
    bool leading = false;   // which side's actions
    bool fromLeft = false;  // the strip hangs from the row's left edge (else its right)
    double shift = 0;       // how far the strip lies outward past that edge
    std::vector<Slot> cells; // outer edge first
};
// Nothing at rest. `rtl` mirrors the row.
Strip strip(const RowShape& row, double offset, bool armed, bool rtl);
// The button inside a slot `width` wide; the armed action's button is a pill across it.
Slot button(double width, bool pill);

// The lifted card's opacity behind the displaced row.
double liftOpacity(double offset);

} // namespace kivo::widgets::swipe
