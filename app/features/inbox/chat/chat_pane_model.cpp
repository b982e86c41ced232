/*
 * Turns the selected conversation and the loaded list into what the pane draws. A change of either
 * runs refresh, which opens the pane on a selection the list holds and otherwise starts a
 * countdown that empties the kept id. Closing only clears the shared selection; the pane then
 * follows through its listener.
 */
#include "chat_pane_model.h"

#include "chat_list_rules.h"
#include "chat_providers.h"
#include "features/inbox/inbox_state.h"

namespace kivo::inbox {

ChatPaneModel::ChatPaneModel(QObject* parent)
    : ChatPaneModel(state::Container::app(), parent)
{
}

ChatPaneModel::ChatPaneModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    auto again = [this](const auto&) { refresh(); };
    listen(chatConversationsProvider, again);
    listen(selectedChatProvider, again);
    refresh();
}

ChatPaneModel::~ChatPaneModel()
{
    // The timer's callback uses this object, so it must not fire after destruction.
    if (m_forget)
        m_forget->cancel();
}

void ChatPaneModel::refresh()
{
    const std::optional<QString> selected = m_container->read(selectedChatProvider);
    QString shown;
    const auto list = m_container->read(chatConversationsProvider);
    if (list.settled() && selected) {
        for (const ChatConversation& c : *list.settled()) {
            if (c.id == *selected)
                shown = c.id;
        }
    }
    m_open = !shown.isEmpty();
    if (m_open) {
        if (m_forget)
            m_forget->cancel();
        m_forget.reset();
        m_kept = shown;
    } else if (!m_kept.isEmpty() && !m_forget) {
        // Started once per closing: refreshes that come while it runs leave it alone, so list
        // reloads cannot stretch the 320 ms.
        m_forget = m_container->read(state::clockProvider)->after(chatPaneForget, [this] {
            m_forget.reset();
            m_kept.clear();
            emit changed();
        });
    }
    emit changed();
}

bool ChatPaneModel::coversAt(qreal width) const { return !splitsChat(width); }

void ChatPaneModel::close()
{
    if (m_container)
        m_container->notifier(selectedChatProvider).set(std::nullopt);
}

} // namespace kivo::inbox
