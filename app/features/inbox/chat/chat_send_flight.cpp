#include "chat_send_flight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivo::inbox {

namespace {

qreal outCubic(qreal t) { return 1 - std::pow(1 - t, 3); }
qreal outQuart(qreal t) { return 1 - std::pow(1 - t, 4); }
qreal inOutCubic(qreal t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }
qreal outQuad(qreal t) { return 1 - (1 - t) * (1 - t); }
qreal between(qreal a, qreal b, qreal k) { return a + (b - a) * k; }

} // namespace

FlightFrame flightFrame(const QRectF& from, const QRectF& to, bool leftToRight, qreal t)
{
    t = std::clamp<qreal>(t, 0, 1);
    const QRectF s = from.adjusted(-flightPadX, -flightPadY, flightPadX, flightPadY);
    const QRectF& e = to;
    const qreal o = outCubic(t), q = outQuart(t), c = inOutCubic(t);

    FlightFrame f;
    const qreal width = between(s.width(), e.width(), o);
    const qreal height = between(s.height(), e.height(), o);
    // The edge on the bubble's side leads; the other follows from the width.
    const qreal left = leftToRight ? between(s.right(), e.right(), q) - width : between(s.left(), e.left(), q);
    const qreal bottom = between(s.bottom(), e.bottom(), c);
    f.rect = QRectF(left, bottom - height, width, height);

    const qreal p = std::clamp<qreal>((t - 0.72) / 0.28, 0, 1);
    f.scale = 1 + 0.045 * std::sin(std::numbers::pi * p);
    f.origin = QPointF(leftToRight ? width : 0, height);
    f.fill = outQuad(std::clamp<qreal>(1.6 * t, 0, 1));
    f.tail = t > 0.5;
    return f;
}

qreal flightTextWidth(const QRectF&, const QRectF& to)
{
    // The bubble's own text width: a text that wrapped in the wider composer breaks its lines
    // where the bubble will, instead of running past the shape and breaking again on landing.
    // The pixel to spare keeps a one-line text from wrapping on a rounding.
    return std::max<qreal>(0, to.width() - 2 * flightPadX) + 1;
}

} // namespace kivo::inbox
