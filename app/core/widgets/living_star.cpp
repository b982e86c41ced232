/*
 * Paints one moment of the star's cycle: the clock picks a pose, and paint draws the arms, then
 * the dot and its ring, around the item's centre. The setters and a change of size ask for a
 * repaint; nothing here advances the clock.
 */
#include "living_star.h"

#include "brand_marks.h"

#include <QPainter>

namespace kivo::widgets {

LivingStarPainter::LivingStarPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LivingStarPainter::setClock(qreal c)
{
    // Shifted by 1 because qFuzzyCompare is of no use when one side is 0.
    if (qFuzzyCompare(c + 1, m_clock + 1))
        return;
    m_clock = c;
    emit clockChanged();
    update();
}

void LivingStarPainter::setColor(const QColor& c)
{
    if (c == m_color)
        return;
    m_color = c;
    emit colorChanged();
    update();
}

qreal LivingStarPainter::pace() const { return livingStarPace(qMin(width(), height())); }

void LivingStarPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        // The star is drawn to the item's size: a new size is a new drawing.
        update();
        emit paceChanged();
    }
}

void LivingStarPainter::paint(QPainter* p)
{
    constexpr double kDeg = 180.0 / 3.14159265358979323846;
    const auto& outlines = starOutlines();
    const LivingStarPose pose = livingStarPose(m_clock * kLivingStarPeriod);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->translate(width() / 2, height() / 2);
    // The drawing is laid out in units of a 240 square: at 480 pixels one unit is about 1.955
    // pixels.
    const qreal k = qMin(width(), height()) / 240.0 * 0.97755;
    p->scale(k, k);
    p->save();
    p->rotate(pose.turn * kDeg);
    for (int i = 0; i < 6; ++i) {
        p->save();
        // Five outlines make six arms: the last reuses the first, turned 60 degrees further.
        p->rotate(pose.arms[i] * kDeg + (i == 5 ? 60 : 0));
        p->fillPath(outlines[i == 5 ? 0 : i], m_color);
        p->restore();
    }
    // Drops the star's turn, so that the dot and ring follow only their own sway.
    p->restore();
    p->rotate(pose.dotSway * kDeg);
    const QColor accent = QColor::fromRgba(0xFFFFB43A);
    p->setBrush(accent);
    p->drawEllipse(pose.dotCentre, pose.dotRadius, pose.dotRadius);
    if (pose.ringAlpha > 0) {
        QColor ring = accent;
        ring.setAlphaF(float(pose.ringAlpha));
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(ring, 3));
        p->drawEllipse(pose.dotCentre, pose.ringRadius, pose.ringRadius);
    }
}

} // namespace kivo::widgets
