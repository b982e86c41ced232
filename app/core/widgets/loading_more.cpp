/*
 * Counts the loading rows alive in each list and signals only when a list gains its first or loses
 * its last.
 */
#include "loading_more.h"

#include "core/state/next_turn.h"

#include <QPointer>

namespace kivo::widgets {

LoadingMoreLists& LoadingMoreLists::instance()
{
    static LoadingMoreLists lists;
    return lists;
}

void LoadingMoreLists::enter(const QObject* list)
{
    if (!list)
        return;
    if (m_rows[list]++ == 0) {
        connect(list, &QObject::destroyed, this, [this, list] {
            if (m_rows.remove(list))
                emit changed();
        });
        emit changed();
    }
}

void LoadingMoreLists::leave(const QObject* list)
{
    if (!list)
        return;
    // Put off so that a row replaced within one turn goes 1, 2, 1 and signals nothing.
    state::deferToNextTurn(this, [this, list] { drop(list); });
}

void LoadingMoreLists::drop(const QObject* list)
{
    auto it = m_rows.find(list);
    if (it == m_rows.end())
        return;
    if (--it.value() > 0)
        return;
    m_rows.erase(it);
    // Otherwise the next first enter would connect a second handler.
    disconnect(list, &QObject::destroyed, this, nullptr);
    emit changed();
}

} // namespace kivo::widgets
