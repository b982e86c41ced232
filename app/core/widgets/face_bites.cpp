/*
 * Takes the ellipse that fills the item, subtracts one circle for each entry of the bites list and
 * fills what is left in white; a new list or a new size asks for a repaint.
 */
#include "face_bites.h"

#include <QPainter>
#include <QPainterPath>

namespace kivo::widgets {

FaceBites::FaceBites(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FaceBites::setBites(const QVariantList& bites)
{
    if (bites == m_bites)
        return;
    m_bites = bites;
    emit bitesChanged();
    update();
}

void FaceBites::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only the size enters the shape, so a move alone needs no new painting.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void FaceBites::paint(QPainter* painter)
{
    QPainterPath shape;
    shape.addEllipse(QRectF(0, 0, width(), height()));
    for (const QVariant& v : std::as_const(m_bites)) {
        const QVariantMap b = v.toMap();
        // A key missing from an entry reads as 0, and a radius of 0 removes nothing.
        const double r = b.value(QStringLiteral("radius")).toDouble();
        const QPointF c(b.value(QStringLiteral("x")).toDouble(), b.value(QStringLiteral("y")).toDouble());
        QPainterPath bite;
        bite.addEllipse(c, r, r);
        shape = shape.subtracted(bite);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape, Qt::white);
}

} // namespace kivo::widgets
