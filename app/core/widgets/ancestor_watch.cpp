/*
 * Climbs from the watched item through its parents to the first one that passes the test, and
 * listens to each item it passed over so that moving one of them starts the climb again.
 */
#include "ancestor_watch.h"

namespace kivo::widgets {

AncestorWatch::AncestorWatch(QQuickItem* item, Test test, bool includeSelf, QObject* parent)
    : QObject(parent)
    , m_item(item)
    , m_test(std::move(test))
    , m_includeSelf(includeSelf)
{
    refresh();
}

void AncestorWatch::refresh()
{
    // Links to a chain the item has left must not start further searches.
    for (const auto& c : m_links)
        disconnect(c);
    m_links.clear();
    QQuickItem* found = nullptr;
    for (QQuickItem* i = m_item; i; i = i->parentItem()) {
        if ((i != m_item || m_includeSelf) && m_test(i)) {
            found = i;
            break;
        }
        // Any link above the one found may move the item under another scope.
        m_links.push_back(connect(i, &QQuickItem::parentChanged, this, &AncestorWatch::refresh, Qt::UniqueConnection));
    }
    if (found != m_found) {
        m_found = found;
        emit foundChanged();
    }
}

} // namespace kivo::widgets
