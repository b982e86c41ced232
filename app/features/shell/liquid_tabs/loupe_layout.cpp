/*
 * Puts all its children on one rectangle, which the selection's geometry computes for the area
 * inside the padding. A new selection, a firing of its Listenable, changed padding, a resize and
 * an added child all lead to relayout(), which sets position and size directly.
 */
#include "loupe_layout.h"

namespace kivo::liquid_tabs {

LoupeLayout::LoupeLayout(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void LoupeLayout::setSelection(TabSelection* s)
{
    if (s == m_selection)
        return;
    disconnect(m_subscription);
    m_selection = s;
    if (s)
        m_subscription = connect(s->listenable(), &Listenable::changed, this, &LoupeLayout::relayout);
    relayout();
    emit selectionChanged();
}

void LoupeLayout::setPadding(qreal& field, qreal v)
{
    if (field == v)
        return;
    field = v;
    relayout();
    emit paddingChanged();
}

QRectF LoupeLayout::loupeRect() const
{
    if (!m_selection)
        return {};
    // Padding wider than the item gives an empty area and not a negative one: width 10 with 8 on
    // both sides gives 0.
    const QSizeF inner(std::max(0.0, width() - m_left - m_right), std::max(0.0, height() - m_top - m_bottom));
    return m_selection->geometry().restingRect(inner).translated(m_left, m_top);
}

void LoupeLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    relayout();
}

void LoupeLayout::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Without this a child added later would keep its own geometry until the next change.
    if (change == ItemChildAddedChange)
        relayout();
}

void LoupeLayout::relayout()
{
    const QRectF r = loupeRect();
    for (QQuickItem* child : childItems()) {
        child->setPosition(r.topLeft());
        child->setSize(r.size());
    }
}

} // namespace kivo::liquid_tabs
