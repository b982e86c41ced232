/*
 * Paints a toast's mark at one moment of its animation. Each setter that changes a value signals
 * it and schedules a repaint; paint() then turns the progress into a pose and draws the ring,
 * followed by the check or the exclamation as far as the pose says.
 */
#include "toast_mark.h"

#include "toast_rules.h"

#include <QPainter>
#include <QPainterPath>

namespace kivo::widgets {

ToastMark::ToastMark(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ToastMark::setProgress(qreal p)
{
    if (qFuzzyCompare(p, m_progress))
        return;
    m_progress = p;
    emit changed();
    update();
}

void ToastMark::setColor(const QColor& c)
{
    if (c == m_color)
        return;
    m_color = c;
    emit changed();
    update();
}

void ToastMark::setCheck(bool on)
{
    if (on == m_check)
        return;
    m_check = on;
    emit changed();
    update();
}

void ToastMark::paint(QPainter* p)
{
    // The shapes are fractions of this square, which sits at the item's top left corner.
    const qreal s = qMin(width(), height());
    if (s <= 0)
        return;
    const ToastMarkPose pose = toastMarkPose(m_progress);
    const qreal stroke = 0.09 * s;
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(Qt::NoBrush);
    if (pose.ring > 0) {
        // Inset by half the stroke on each side so that the ring's outer edge stays inside. At s =
        // 100 the stroke is 9, so the box starts at 4.5 and is 91 wide.
        const qreal d = s - stroke;
        const QRectF box((s - d) / 2, (s - d) / 2, d, d);
        // From the top, clockwise (Qt's angles run counter-clockwise, in 1/16 degree).
        p->drawArc(box, 90 * 16, -int(pose.ring * 360 * 16));
    }
    if (pose.glyph <= 0)
        return;
    auto at = [s](qreal x, qreal y) { return QPointF(x * s, y * s); };
    if (m_check) {
        QPainterPath check(at(0.30, 0.52));
        check.lineTo(at(0.45, 0.66));
        check.lineTo(at(0.71, 0.37));
        // Only the first `glyph` of its length.
        const qreal length = check.length() * pose.glyph;
        QPainterPath part(check.pointAtPercent(0));
        const qreal first = QLineF(at(0.30, 0.52), at(0.45, 0.66)).length();
        // At s = 100 the short arm is about 20.5 long and the whole check about 59.5. A glyph of
        // 0.25 (14.9) ends on the short arm; 0.5 (29.7) goes past the corner, which must then be
        // added as a point of its own or the line would cut across it.
        if (length <= first) {
            part.lineTo(check.pointAtPercent(check.percentAtLength(length)));
        } else {
            part.lineTo(at(0.45, 0.66));
            part.lineTo(check.pointAtPercent(check.percentAtLength(length)));
        }
        p->drawPath(part);
        return;
    }
    const QPointF top = at(0.5, 0.28);
    const QPointF bottom = at(0.5, 0.56);
    p->drawLine(top, top + (bottom - top) * pose.stem);
    if (pose.dot > 0) {
        // Filled without an outline, since the pen's stroke would make the dot larger than its
        // radius.
        p->setPen(Qt::NoPen);
        p->setBrush(m_color);
        const qreal r = pose.dot * s;
        p->drawEllipse(at(0.5, 0.72), r, r);
    }
}

} // namespace kivo::widgets
