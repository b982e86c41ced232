/*
 * Paints one lane from the item's properties. Each change of a property emits changed, which
 * schedules a repaint; paint then converts the loosely typed values to chrono times, has
 * laneGeometry work out every position, and only draws what comes back. timeAt goes the other way
 * with the same width, total and direction, so a tap lands on the time drawn beneath it.
 */
#include "lane_painter.h"

#include "lane_geometry.h"

#include <QPainter>
#include <QPainterPath>

namespace kivo::history {

using std::chrono::milliseconds;

LanePainter::LanePainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &LanePainter::changed, this, [this] { update(); });
}

double LanePainter::timeAt(double x) const
{
    return double(laneTimeAt(x, width(), milliseconds(qint64(m_total)), m_rightToLeft).count());
}

void LanePainter::paint(QPainter* p)
{
    QList<Span> turns;
    for (const QVariant& t : m_turns) {
        const QVariantMap m = t.toMap();
        turns << Span{milliseconds(m.value(QStringLiteral("start")).toLongLong()),
                      milliseconds(m.value(QStringLiteral("end")).toLongLong())};
    }
    const milliseconds total{qint64(m_total)};
    std::optional<std::pair<milliseconds, milliseconds>> presence;
    // Both ends must be known; with either at -1 the track spans the whole lane and neither mark
    // is drawn.
    if (m_joined >= 0 && m_left >= 0)
        presence = std::make_pair(milliseconds(qint64(m_joined)), milliseconds(qint64(m_left)));
    const std::optional<milliseconds> position = m_position >= 0 ? std::optional(milliseconds(qint64(m_position))) : std::nullopt;
    const LaneGeometry g = laneGeometry(turns, presence, total, position, width(), height(), m_rightToLeft);
    const double middle = height() / 2;

    p->setPen(Qt::NoPen);
    p->setBrush(m_trackColor);
    p->drawRoundedRect(g.track, 3, 3);
    for (double x : g.dots)
        p->drawEllipse(QPointF(x, middle), 1, 1);

    QColor mark = m_markColor;
    // Scales the colour's own alpha instead of replacing it, so a mark colour that is already
    // translucent gets fainter still.
    mark.setAlphaF(mark.alphaF() * 0.7);
    QPen stroke(mark, 1.5, Qt::SolidLine, Qt::RoundCap);
    if (g.joinX) {
        p->setPen(stroke);
        p->drawLine(QPointF(*g.joinX, middle - 9), QPointF(*g.joinX, middle + 9));
        // The dot on top of the join mark is filled only; with the stroke's pen still set it would
        // gain an outline and look larger.
        p->setPen(Qt::NoPen);
        p->setBrush(mark);
        p->drawEllipse(QPointF(*g.joinX, middle - 10), 2.2, 2.2);
    }
    // The leave mark carries a short bar at its top where the join mark has a dot, so the two
    // differ by shape and not just by place.
    if (g.leaveX) {
        p->setPen(stroke);
        p->drawLine(QPointF(*g.leaveX, middle - 9), QPointF(*g.leaveX, middle + 9));
        p->drawLine(QPointF(*g.leaveX - 3, middle - 9), QPointF(*g.leaveX + 3, middle - 9));
    }

    // The marks may have left their pen set, which would outline every turn.
    p->setPen(Qt::NoPen);
    for (const LaneTurn& t : g.turns) {
        QColor c = m_turnColor;
        if (!t.done)
            c.setAlphaF(c.alphaF() * 0.45);
        p->setBrush(c);
        p->drawRoundedRect(t.rect, 4, 4);
    }
    // Drawn last so that the playhead stays visible over the turns, and over the item's full
    // height.
    if (g.playheadX) {
        p->setPen(QPen(m_playheadColor, 1.5));
        p->drawLine(QPointF(*g.playheadX, 0), QPointF(*g.playheadX, height()));
    }
}

} // namespace kivo::history
