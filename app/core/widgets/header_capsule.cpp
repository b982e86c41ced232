/*
 * Holds the state a header's capsule shares with the menu, signalling only real changes, and works
 * out the capsule's place in the window on request.
 */
#include "header_capsule.h"

namespace kivo::widgets {

void HeaderCapsule::setCapsule(QQuickItem* item)
{
    if (item == m_capsule)
        return;
    m_capsule = item;
    emit capsuleChanged();
}

void HeaderCapsule::setContents(QQmlComponent* c)
{
    if (c == m_contents)
        return;
    m_contents = c;
    emit contentsChanged();
}

void HeaderCapsule::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    emit activeChanged();
}

void HeaderCapsule::setOpen(bool on)
{
    if (on == m_open)
        return;
    m_open = on;
    emit openChanged();
}

QRectF HeaderCapsule::anchorRect() const
{
    // A destroyed capsule reads as null through the QPointer and so gives an empty rectangle, like
    // one without a window or a size.
    if (!m_capsule || !m_capsule->window() || m_capsule->width() <= 0 || m_capsule->height() <= 0)
        return {};
    return m_capsule->mapRectToScene(QRectF(0, 0, m_capsule->width(), m_capsule->height()));
}

} // namespace kivo::widgets
