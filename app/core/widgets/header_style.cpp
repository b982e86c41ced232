/*
 * Lets an object read the liquid flag of the GlassHeaderStyle around it, which an AncestorWatch
 * finds. The attached object keeps no copy of the flag: it reads it through the watch, and
 * announces both a different style and a changed flag as liquidChanged.
 */
#include "header_style.h"

namespace kivo::widgets {

void GlassHeaderStyle::setLiquid(bool on)
{
    if (on == m_liquid)
        return;
    m_liquid = on;
    emit liquidChanged();
}

GlassHeaderStyleAttached* GlassHeaderStyle::qmlAttachedProperties(QObject* object)
{
    return new GlassHeaderStyleAttached(object);
}

GlassHeaderStyleAttached::GlassHeaderStyleAttached(QObject* object)
    : QObject(object)
{
    // Attached to something that is not an item, the watch stays null and liquid() answers false.
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item)
        return;
    m_watch = new AncestorWatch(item, [](QQuickItem* i) { return qobject_cast<GlassHeaderStyle*>(i) != nullptr; }, false, this);
    auto follow = [this] {
        // Keeps one style linked at a time; on the first call the connection is empty and this
        // does nothing.
        disconnect(m_link);
        if (auto* s = qobject_cast<GlassHeaderStyle*>(m_watch->found()))
            m_link = connect(s, &GlassHeaderStyle::liquidChanged, this, &GlassHeaderStyleAttached::liquidChanged);
        emit liquidChanged();
    };
    connect(m_watch, &AncestorWatch::foundChanged, this, follow);
    follow();
}

bool GlassHeaderStyleAttached::liquid() const
{
    auto* s = m_watch ? qobject_cast<GlassHeaderStyle*>(m_watch->found()) : nullptr;
    return s && s->liquid();
}

} // namespace kivo::widgets
