/*
 * Keeps the shared set of lists with a loading row in step with the item tree, and works out
 * whether the row itself is in view. A change of list goes through follow(), which updates the set
 * and calls place(); place() connects the geometry signals anew and ends in reposition(), which
 * compares the rectangles. LoadingMoreListsObject turns changes of the set into a counter that QML
 * bindings can read.
 */
#include "loading_more_object.h"

#include "loading_more.h"
#include "section_scroll.h"

namespace kivo::widgets {

LoadingMoreMark::LoadingMoreMark(QQuickItem* parent)
    : QQuickItem(parent)
    , m_watch(new AncestorWatch(this, [](QQuickItem* i) { return isFlickable(i); }, false, this))
{
    connect(m_watch, &AncestorWatch::foundChanged, this, &LoadingMoreMark::follow);
    // Reads what the watch has found so far, since only later changes arrive by its signal.
    follow();
}

void LoadingMoreMark::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged) {
        follow();
        // follow() returns early when the list is the same, but the row is a new parent, so its
        // signals must be connected here.
        place();
    }
}

LoadingMoreMark::~LoadingMoreMark()
{
    // Balances the enter() made in follow().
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
    place();
}

void LoadingMoreMark::place()
{
    // The old connections go first, or a former row or list would still call reposition() and
    // repeated calls would pile up duplicates.
    for (const auto& c : m_moves)
        disconnect(c);
    m_moves.clear();
    // Where the row is moves with the list's scrolling and size, with its content's size (a
    // footer follows the rows above it) and with the row's own place.
    auto watch = [this](QObject* object, std::initializer_list<const char*> signalNames) {
        for (const char* name : signalNames) {
            // The list is known only as a QQuickItem, so its content signals are looked up by
            // name; a name the object lacks gives -1 and is skipped.
            const int index = object->metaObject()->indexOfSignal(name);
            if (index >= 0)
                m_moves.push_back(connect(object, object->metaObject()->method(index), this,
                    metaObject()->method(metaObject()->indexOfSlot("reposition()"))));
        }
    };
    QQuickItem* row = parentItem();
    if (m_list && row) {
        watch(m_list, {"contentXChanged()", "contentYChanged()", "contentWidthChanged()", "contentHeightChanged()",
                          "widthChanged()", "heightChanged()"});
        watch(row, {"xChanged()", "yChanged()", "widthChanged()", "heightChanged()"});
        // The row's x and y are relative to its parent item, so a move of that item shifts the row
        // without any signal from the row.
        if (QQuickItem* holder = row->parentItem(); holder && holder != m_list)
            watch(holder, {"xChanged()", "yChanged()"});
    }
    reposition();
}

void LoadingMoreMark::reposition()
{
    QQuickItem* row = parentItem();
    bool shown = true;
    if (m_list && row) {
        const QRectF at = row->mapRectToItem(m_list, QRectF(0, 0, row->width(), row->height()));
        // In a list 400 high, a row 40 high at y 380 intersects and is shown; at y 400 it only
        // touches the edge and is not. A row without height never intersects.
        shown = at.intersects(QRectF(0, 0, m_list->width(), m_list->height()));
    }
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

LoadingMoreListsObject::LoadingMoreListsObject(QObject* parent)
    : QObject(parent)
{
    connect(&LoadingMoreLists::instance(), &LoadingMoreLists::changed, this, [this] {
        // Counted before the signal goes out, so bindings that wake up read the new number.
        ++m_revision;
        emit changed();
    });
}

bool LoadingMoreListsObject::inList(QQuickItem* item) const
{
    // The search begins with the item itself, so a list may be passed directly; null, or no list
    // above, gives false.
    QQuickItem* list = item;
    while (list && !isFlickable(list))
        list = list->parentItem();
    return list && LoadingMoreLists::instance().contains(list);
}

} // namespace kivo::widgets
