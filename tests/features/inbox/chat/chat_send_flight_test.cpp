// The sent message's flight: where its shape stands from the composer's text to the bubble.
#include "features/inbox/chat/chat_send_flight.h"

#include <gtest/gtest.h>

using namespace kivo::inbox;

namespace {

// The composer's text at the bottom left, the bubble higher up at the right.
const QRectF text(40, 700, 120, 20);
// The sizes fix the numbers below. The flight starts as the text's rectangle grown by 13 at each
// side and 7 above and below: 40 - 13 = 27, 700 - 7 = 693, 120 + 26 = 146, 20 + 14 = 34.
const QRectF bubble(200, 600, 180, 34);

void expectNear(const QRectF& a, const QRectF& b, const char* what)
{
    EXPECT_NEAR(a.left(), b.left(), 1e-6) << what;
    EXPECT_NEAR(a.top(), b.top(), 1e-6) << what;
    EXPECT_NEAR(a.width(), b.width(), 1e-6) << what;
    EXPECT_NEAR(a.height(), b.height(), 1e-6) << what;
}

// Time runs from 0 to 1 and is held to that range, so -0.5 gives the first frame and 2 the last.
// The tail belongs to the landed bubble, and the scale is 1 at both ends, so the pop leaves no
// jump when the real bubble takes over.
TEST(SendFlight, StartsAroundTheTextAndLandsExactlyOnTheBubble)
{
    struct Row {
        const char* name;
        bool leftToRight;
        qreal t;
        QRectF rect;
        qreal fill;
        bool tail;
    };
    const Row rows[] = {
        {"start: the text with the bubble's inner space, no fill", true, 0, QRectF(27, 693, 146, 34), 0, false},
        {"start, right to left: the same", false, 0, QRectF(27, 693, 146, 34), 0, false},
        {"landed", true, 1, bubble, 1, true},
        {"landed, right to left", false, 1, bubble, 1, true},
        {"before the time past too far", true, -0.5, QRectF(27, 693, 146, 34), 0, false},
        {"after it", true, 2, bubble, 1, true},
    };
    for (const Row& r : rows) {
        const FlightFrame f = flightFrame(text, bubble, r.leftToRight, r.t);
        expectNear(f.rect, r.rect, r.name);
        EXPECT_NEAR(f.fill, r.fill, 1e-6) << r.name;
        EXPECT_EQ(f.tail, r.tail) << r.name;
        EXPECT_NEAR(f.scale, 1, 1e-9) << r.name;
    }
}

TEST(SendFlight, RightToLeftIsTheMirrorImageAndThePopGrowsFromTheBottomCorner)
{
    // In a window 420 wide, the same flight mirrored.
    const auto mirror = [](const QRectF& r) { return QRectF(420 - r.right(), r.top(), r.width(), r.height()); };
    // The first two times fall before the pop and 0.9 falls within it, so the mirroring is checked
    // in both parts of the flight.
    for (const qreal t : {0.2, 0.5, 0.9}) {
        const FlightFrame ltr = flightFrame(text, bubble, true, t);
        const FlightFrame rtl = flightFrame(mirror(text), mirror(bubble), false, t);
        expectNear(rtl.rect, mirror(ltr.rect), "mirrored");
        EXPECT_NEAR(rtl.scale, ltr.scale, 1e-9);
        EXPECT_NEAR(rtl.fill, ltr.fill, 1e-9);
    }
    // The pop begins at 0.72 and lasts 0.28, so its middle is 0.72 + 0.14 = 0.86.
    const FlightFrame ltrPop = flightFrame(text, bubble, true, 0.86);
    EXPECT_NEAR(ltrPop.scale, 1.045, 1e-9) << "the top of the pop, halfway through the last 28 %";
    // The origin is measured from the rectangle's own top left, not from the window: bottom right
    // for left to right, bottom left for the other direction.
    EXPECT_EQ(ltrPop.origin, QPointF(ltrPop.rect.width(), ltrPop.rect.height()));
    const FlightFrame rtlPop = flightFrame(text, bubble, false, 0.86);
    EXPECT_EQ(rtlPop.origin, QPointF(0, rtlPop.rect.height()));
    EXPECT_NEAR(flightFrame(text, bubble, true, 0.72).scale, 1, 1e-9) << "no pop before the last 28 %";
    EXPECT_GT(flightFrame(text, bubble, true, 0.3).fill, 0.5) << "the fill comes in early";
}

// The width comes from the bubble alone: 180 less 13 at each side is 154, plus the spare pixel.
// The composer's own width, 120 or 300, does not count, so lines do not break anew on landing.
TEST(SendFlight, TheTextWrapsWhereTheBubbleWillWrapIt)
{
    EXPECT_EQ(flightTextWidth(text, bubble), 155) << "one line, with a pixel to spare";
    EXPECT_EQ(flightTextWidth(QRectF(0, 0, 300, 40), bubble), 155) << "wrapped in the wider composer";
}

} // namespace
