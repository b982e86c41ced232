/*
 * Draws loudness bars: paint() copies the QML-set values into a WaveLanesInput, has waveLanes()
 * work out the bars, then strokes a faint middle line and the bars over it. A changed property,
 * width or height schedules a repaint through update().
 */
#include "lanes_painter.h"

#include "wave_lanes.h"

#include <QPainter>

namespace kivo::recording {

namespace {

QList<double> numbers(const QVariantList& list)
{
    QList<double> out;
    out.reserve(list.size());
    for (const QVariant& v : list)
        out << v.toDouble();
    return out;
}

QColor faded(QColor c, double opacity)
{
    // Scales the colour's own alpha instead of replacing it: 0.5 at opacity 0.12 gives 0.06.
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

} // namespace

LanesPainter::LanesPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &LanesPainter::changed, this, [this] { update(); });
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void LanesPainter::paint(QPainter* p)
{
    WaveLanesInput in;
    in.in = numbers(m_upper);
    in.out = numbers(m_lower);
    in.realIn = m_real;
    in.fraction = m_fraction;
    in.chosen = m_chosen;
    in.width = width();
    in.height = height();
    in.rightToLeft = m_rightToLeft;
    const WaveLanes lanes = waveLanes(in);

    p->setPen(QPen(faded(m_textColor, 0.12), 1));
    p->drawLine(QPointF(0, lanes.middle), QPointF(width(), lanes.middle));
    const bool two = !in.out.isEmpty();
    for (const WaveBar& bar : lanes.bars) {
        // y grows downward, so a bar whose second end lies below the middle takes the lower
        // colour. With a single lane the upper colour serves both halves.
        const bool lower = two && bar.line.p2().y() > lanes.middle;
        p->setPen(QPen(faded(lower ? m_lowerColor : m_upperColor, bar.opacity), lanes.stroke, Qt::SolidLine, Qt::RoundCap));
        p->drawLine(bar.line);
    }
}

} // namespace kivo::recording
