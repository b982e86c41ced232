/*
 * Carries a header's height to the objects inside its FloatingHeader. The attached object finds
 * the header through an AncestorWatch and passes its changes on; on a Flickable it also moves the
 * content when the top margin changes.
 */
#include "floating_header.h"

#include <cmath>
#include <utility>

namespace kivo::widgets {

void FloatingHeader::setHeaderHeight(qreal h)
{
    if (h == m_height)
        return;
    m_height = h;
    emit headerHeightChanged();
}

FloatingHeaderAttached* FloatingHeader::qmlAttachedProperties(QObject* object)
{
    return new FloatingHeaderAttached(object);
}

FloatingHeaderAttached::FloatingHeaderAttached(QObject* object)
    : QObject(object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item)
        return;
    m_watch = new AncestorWatch(item, [](QQuickItem* i) { return qobject_cast<FloatingHeader*>(i) != nullptr; }, false, this);
    auto follow = [this] {
        // The former header is unlinked first, or it would go on signalling here. heightChanged is
        // emitted even when none is found, as the height is then 0.
        disconnect(m_link);
        if (auto* h = qobject_cast<FloatingHeader*>(m_watch->found()))
            m_link = connect(h, &FloatingHeader::headerHeightChanged, this, &FloatingHeaderAttached::heightChanged);
        emit heightChanged();
    };
    connect(m_watch, &AncestorWatch::foundChanged, this, follow);
    follow();
    // Flickable's C++ class is not public, hence the match by name and the access through
    // properties.
    if (item->inherits("QQuickFlickable")) {
        m_topMargin = item->property("topMargin").toReal();
        connect(item, SIGNAL(topMarginChanged()), this, SLOT(keepListAtTop()));
    }
}

void FloatingHeaderAttached::keepListAtTop()
{
    auto* list = qobject_cast<QQuickItem*>(parent());
    // Stored before the early return, so the next change is compared with the current margin.
    const qreal before = std::exchange(m_topMargin, list->property("topMargin").toReal());
    // Only a list at rest at its top: one the user moved, or that moves, stays where it is.
    if (list->property("moving").toBool() || list->property("dragging").toBool())
        return;
    const qreal origin = list->property("originY").toReal();
    // With an origin of 0 and a margin going from 8 to 68, a list at -8 moves to -68.
    if (std::abs(list->property("contentY").toReal() - (origin - before)) <= 0.5)
        list->setProperty("contentY", origin - m_topMargin);
}

qreal FloatingHeaderAttached::height() const
{
    auto* h = m_watch ? qobject_cast<FloatingHeader*>(m_watch->found()) : nullptr;
    return h ? h->headerHeight() : 0;
}

} // namespace kivo::widgets
