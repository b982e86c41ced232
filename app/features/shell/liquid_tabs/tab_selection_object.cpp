/*
 * Works out the loupe's shapes on demand from the springs' current values. A new area or a call of
 * moved() stores no shape, it only tells readers to ask again.
 */
#include "tab_selection_object.h"

#include <algorithm>

namespace kivo::liquid_tabs {

TabSelection::TabSelection(Source values, QObject* parent)
    : QObject(parent)
    , m_values(std::move(values))
    , m_listenable(new Listenable(this))
{
    // The centre comes from the size passed in, not from m_area.
    m_jelly = new TransformFunction([this](QSizeF size) {
        const QPointF k = geometry().jellyScale();
        return scaleAbout(QPointF(size.width() / 2, size.height() / 2), k.x(), k.y());
    }, this);
    connect(m_listenable, &Listenable::changed, this, &TabSelection::changed);
}

void TabSelection::setArea(QSizeF s)
{
    if (s == m_area)
        return;
    m_area = s;
    emit changed();
}

qreal TabSelection::platterOpacity() const { return std::clamp(1 - m_values().press, 0.0, 1.0); }

void TabSelection::moved() { m_listenable->notify(); }

} // namespace kivo::liquid_tabs
