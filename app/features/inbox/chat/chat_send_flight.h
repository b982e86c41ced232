#pragma once
// Where a sent message's flight from the composer into its new bubble stands at each moment:
// the bubble's shape grows from the typed text to the bubble, its side edge leading (the right
// one for left-to-right text), its bottom easing in and out, with a small pop at the end; the
// fill fades in on the way. The view only draws the frame it is given.
//
//   SendFlightPath { from: textRect; to: bubbleRect; leftToRight: true; progress: t }
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace kivo::inbox {

// The flight's length; the bubble shows when it lands.
inline constexpr int sendFlightMs = 300;
// The bubble's inner space around its text.
inline constexpr qreal flightPadX = 13, flightPadY = 7;

struct FlightFrame {
    QRectF rect;     // the shape before the pop
    qreal scale = 1; // the pop, about `origin` (a point of `rect`, in its own coordinates)
    QPointF origin;
    qreal fill = 0;  // the fill's opacity, and how far the text's colour has turned
    bool tail = false;
};

// `from`: the composer's text; `to`: the bubble; `t` from 0 to 1.
FlightFrame flightFrame(const QRectF& from, const QRectF& to, bool leftToRight, qreal t);
// The width the text is laid out in, so that it wraps as it will in the bubble (`from` is
// not needed: a text that wrapped in the composer wraps as in the bubble).
qreal flightTextWidth(const QRectF& from, const QRectF& to);

class SendFlightPath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF from MEMBER m_from NOTIFY changed)
    Q_PROPERTY(QRectF to MEMBER m_to NOTIFY changed)
    Q_PROPERTY(bool leftToRight MEMBER m_leftToRight NOTIFY changed)
    Q_PROPERTY(qreal progress MEMBER m_progress NOTIFY changed)
    Q_PROPERTY(QRectF rect READ rect NOTIFY changed)
    Q_PROPERTY(qreal scale READ scale NOTIFY changed)
    Q_PROPERTY(qreal originX READ originX NOTIFY changed)
    Q_PROPERTY(qreal originY READ originY NOTIFY changed)
    Q_PROPERTY(qreal fill READ fill NOTIFY changed)
    Q_PROPERTY(bool tail READ tail NOTIFY changed)
    Q_PROPERTY(qreal textWidth READ textWidth NOTIFY changed)
    Q_PROPERTY(int duration READ duration CONSTANT)
public:
    using QObject::QObject;

    QRectF rect() const { return frame().rect; }
    qreal scale() const { return frame().scale; }
    qreal originX() const { return frame().origin.x(); }
    qreal originY() const { return frame().origin.y(); }
    qreal fill() const { return frame().fill; }
    bool tail() const { return frame().tail; }
    qreal textWidth() const { return flightTextWidth(m_from, m_to); }
    int duration() const { return sendFlightMs; }

Q_SIGNALS:
    void changed();

private:
    FlightFrame frame() const { return flightFrame(m_from, m_to, m_leftToRight, m_progress); }

    QRectF m_from, m_to;
    bool m_leftToRight = true;
    qreal m_progress = 0;
};

} // namespace kivo::inbox
