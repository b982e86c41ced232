/*
 * Lets an item read from a FloatingNav or CallShownElsewhere ancestor through an attached object.
 * Both kinds search the parentItem() chain, but FloatingNavAttached searches on creation and again
 * after each watched parent change, while CallShownElsewhereAttached searches on the first read
 * and keeps the answer.
 */
#include "inherited_values.h"

namespace kivo::navigation {

namespace {

template <class T>
T* nearestAbove(QQuickItem* item)
{
    // Starts at the parent, so a FloatingNav nested in another finds the outer one, not itself.
    for (QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (auto* found = qobject_cast<T*>(p))
            return found;
    }
    return nullptr;
}

} // namespace

FloatingNav::FloatingNav(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void FloatingNav::setClearance(qreal value)
{
    if (value == m_clearance)
        return;
    m_clearance = value;
    Q_EMIT clearanceChanged();
}

FloatingNavAttached* FloatingNav::qmlAttachedProperties(QObject* object) { return new FloatingNavAttached(object); }

FloatingNavAttached::FloatingNavAttached(QObject* object)
    : QObject(object)
    , m_item(qobject_cast<QQuickItem*>(object))
{
    resolve();
}

qreal FloatingNavAttached::clearance() const { return m_nav ? m_nav->clearance() : 0; }

void FloatingNavAttached::resolve()
{
    // Without this, former ancestors would still trigger a search, and each search would add
    // duplicate connections.
    for (const auto& c : m_watch)
        disconnect(c);
    m_watch.clear();
    m_nav = nearestAbove<FloatingNav>(m_item);
    // Any move of the item, or of an ancestor up to the one found, may put another nav above.
    for (QQuickItem* p = m_item; p && p != m_nav; p = p->parentItem())
        m_watch.push_back(connect(p, &QQuickItem::parentChanged, this, &FloatingNavAttached::resolve));
    if (m_nav)
        m_watch.push_back(connect(m_nav, &FloatingNav::clearanceChanged, this, &FloatingNavAttached::announce));
    announce();
}

void FloatingNavAttached::announce()
{
    // Moving between two navs with clearance 56 emits nothing; only a different number does.
    if (clearance() == m_last)
        return;
    m_last = clearance();
    Q_EMIT clearanceChanged();
}

CallShownElsewhere::CallShownElsewhere(QQuickItem* parent)
    : QQuickItem(parent)
{
}

CallShownElsewhereAttached* CallShownElsewhere::qmlAttachedProperties(QObject* object)
{
    return new CallShownElsewhereAttached(object);
}

CallShownElsewhereAttached::CallShownElsewhereAttached(QObject* object)
    : QObject(object)
    , m_item(qobject_cast<QQuickItem*>(object))
{
}

bool CallShownElsewhereAttached::above() const
{
    // The empty optional means not searched yet, which keeps a found "false" from being searched
    // again.
    if (!m_above)
        m_above = nearestAbove<CallShownElsewhere>(m_item) != nullptr;
    return *m_above;
}

} // namespace kivo::navigation
