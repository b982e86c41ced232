#pragma once
// The rules of a toast: its kind, how long it stays, its size and, frame by frame, how its
// capsule grows, morphs, drops in, shakes and fades.
#include <QString>
#include <optional>

namespace kivo::widgets {

enum class ToastKind { done, busy, error, warning };

// error wins over busy, busy over warning; done when none is set.
ToastKind toastKind(bool busy, bool error, bool warning);
QString toastKindName(ToastKind kind);

// Milliseconds the toast stays up; the message is the translated one.
int toastStay(const QString& message, ToastKind kind);

struct ToastSize {
    double maxCapsuleWidth = 0; // W
    double maxTextWidth = 0;    // what the message is measured against
};
ToastSize toastSize(double windowWidth);

// The capsule's size around a measured message.
double toastCapsuleWidth(double textWidth);
double toastCapsuleHeight(double textHeight);

// How far Persian text is drawn higher: its glyphs sit low in the capsule otherwise.
double toastTextRaise(const QString& message, double fontSize);

// The toast's `open` value, driven by a spring (mass 1, stiffness 340, damping 21) from 0 at
// rest toward 1; it overshoots 1 briefly.
double toastSpring(double seconds);
// The time after which the spring is taken as settled at 1.
inline constexpr double kToastSpringSeconds = 0.9;

struct ToastMotionInput {
    double open = 0;     // unclamped
    double swap = 1;     // 0..1, 1 when settled
    double shake = 0;    // 0..1
    double targetWidth = 0;
    std::optional<double> morphFrom;
    double height = 46;
    double dragOffset = 0;
    bool error = false;
    bool reducedMotion = false;
};

struct ToastFrame {
    double width = 0;           // the capsule as shown
    double contentWidth = 0;    // what the content is laid out at
    double scale = 1;           // about the top centre
    double dx = 0, dy = 0;
    double contentOpacity = 0;
    double strength = 0;        // glass strength, and the plain capsule's opacity
    bool settles = false;       // the settled width becomes the target
};
ToastFrame toastFrame(const ToastMotionInput& in);

// A vertical drag on the toast: the new offset after a move of dy.
double toastDragOffset(double offset, double dy);
// At the end of a drag: whether the toast leaves (thrown or pulled upward far enough).
bool toastDragLeaves(double offset, double velocityY);

// Progress of the mark's ring and glyph at t (0..1 of the mark animation).
struct ToastMarkPose {
    double ring = 0;     // fraction of the full circle
    double glyph = 0;    // fraction of the check's length, or of the exclamation
    double stem = 0;     // fraction of the exclamation's stem
    double dot = 0;      // radius of the exclamation's dot as a fraction of the box
};
ToastMarkPose toastMarkPose(double t);

} // namespace kivo::widgets
