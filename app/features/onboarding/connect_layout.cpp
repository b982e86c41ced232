/*
 * Keeps the stored geometry in step with its two inputs: a setter given a new value recomputes
 * everything, then signals once.
 */
#include "connect_layout.h"

namespace kivo::onboarding {

void ConnectLayout::setWidth(qreal w)
{
    if (w == m_width)
        return;
    m_width = w;
    update();
}

void ConnectLayout::setSafeTop(qreal t)
{
    if (t == m_safeTop)
        return;
    m_safeTop = t;
    update();
}

void ConnectLayout::update()
{
    m_g = connectGeometry(m_width, m_safeTop);
    Q_EMIT changed();
}

} // namespace kivo::onboarding
