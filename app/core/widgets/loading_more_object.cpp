#include "loading_more_object.h"

#include "loading_more.h"
#include "section_scroll.h"

namespace kivo::widgets {

LoadingMoreMark::LoadingMoreMark(QQuickItem* parent)
    : QQuickItem(parent)
    , m_watch(new AncestorWatch(this, [](QQuickItem* i) { return isFlickable(i); }, false, this))
{
    connect(m_watch, &AncestorWatch::foundChanged, this, &LoadingMoreMark::follow);
    follow();
}

LoadingMoreMark::~LoadingMoreMark()
{
    if (m_list)
        LoadingMoreLists::instance().leave(m_list);
}

void LoadingMoreMark::follow()
{
    QQuickItem* now = m_watch->found();
    if (now == m_list)
        return;
    if (m_list)
        LoadingMoreLists::instance().leave(m_list);
    m_list = now;
    if (m_list)
        LoadingMoreLists::instance().enter(m_list);
    emit listChanged();
}

LoadingMoreListsObject::LoadingMoreListsObject(QObject* parent)
    : QObject(parent)
{
    connect(&LoadingMoreLists::instance(), &LoadingMoreLists::changed, this, [this] {
        ++m_revision;
        emit changed();
    });
}

bool LoadingMoreListsObject::inList(QQuickItem* item) const
{
    QQuickItem* list = item;
    while (list && !isFlickable(list))
        list = list->parentItem();
    return list && LoadingMoreLists::instance().contains(list);
}

} // namespace kivo::widgets
