#include "glass_rim.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPen>

namespace kivo::widgets {

GlassRim::GlassRim(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

qreal GlassRim::strokeFor(qreal shortestSide) { return qBound(1.0, 0.012 * shortestSide, 2.0); }

void GlassRim::paint(QPainter* p)
{
    const qreal side = qMin(width(), height());
    if (side <= 0)
        return;
    const qreal stroke = strokeFor(side);
    const qreal r = side / 2 - stroke / 2;
    const QPointF c(width() / 2, height() / 2);
    // A sweep starting at -0.35 rad (clockwise on screen); QConicalGradient runs counter-clockwise
    // from its angle, so the stops are laid in reverse.
    QConicalGradient g(c, 0.35 * 180 / 3.14159265358979323846);
    const std::pair<qreal, int> stops[] = { { 0.0, 0x33 }, { 0.13, 0xE6 }, { 0.30, 0x33 }, { 0.55, 0x33 },
        { 0.63, 0xE6 }, { 0.80, 0x33 }, { 1.0, 0x33 } };
    for (const auto& [at, alpha] : stops)
        g.setColorAt(1.0 - at, QColor(255, 255, 255, alpha));
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(QBrush(g), stroke));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(c, r, r);
}

} // namespace kivo::widgets
