/*
 * Turns the shared conversation state into rows a view can bind to. Every watched provider leads
 * to the same refresh(), which reads all inputs again, rebuilds the rows as a whole and then emits
 * one change signal. The row actions never touch the rows: they write to a provider or have the
 * list loaded again, and the result comes back through the listeners. A pending conversation is
 * handled one turn after a refresh, by openPending().
 */
#include "chat_list_model.h"

#include "chat_drafts.h"
#include "features/inbox/colleague_map.h"
#include "chat_list_rules.h"
#include "chat_providers.h"
#include "chat_texts.h"
#include "features/inbox/inbox_state.h"

#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/navigation/navigation.h"
#include "core/session/session_providers.h"
#include "core/state/clock.h"
#include "core/state/next_turn.h"
#include "core/widgets/presence.h"

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

namespace {

// Flattens a row into plain values for the view. Without a matched colleague the presence is
// "unknown" and the picture version 0, so each key is there for every row.
QVariantMap rowMap(const ChatListRow& r)
{
    const ChatConversation& c = r.conversation;
    return {{u"id"_s, c.id}, {u"title"_s, r.title}, {u"preview"_s, r.preview}, {u"hasDraft"_s, r.draft.has_value()},
        {u"draft"_s, r.draft.value_or(QString())}, {u"when"_s, r.when}, {u"unread"_s, c.unread}, {u"sms"_s, c.isSms()},
        {u"selected"_s, r.selected},
        {u"avatarUser"_s, c.participants.isEmpty() ? QString() : c.participants.first().username},
        {u"avatarColorKey"_s, chatAvatarColorKey(c)},
        {u"presence"_s, r.colleague ? widgets::presenceName(widgets::Presence(int(r.colleague->presence))) : u"unknown"_s},
        {u"avatarVersion"_s, r.colleague ? r.colleague->avatarVersion : 0}};
}

} // namespace

ChatListModel::ChatListModel(QObject* parent)
    : ChatListModel(state::Container::app(), parent)
{
}

ChatListModel::ChatListModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    // Without a container nothing is listened to and the list stays empty; the public actions
    // therefore check for one themselves.
    if (!m_container)
        return;
    auto again = [this](const auto&) { refresh(); };
    listen(chatConversationsProvider, again);
    listen(chatLineFilterProvider, again);
    listen(selectedChatProvider, again);
    listen(pendingChatProvider, again);
    listen(data::directoryProvider, again);
    listen(chatDraftsProvider, again);
    emitOnChange(newConversationRequestProvider, &ChatListModel::startAsked);
    refresh();
}

ChatListModel::~ChatListModel() = default;

void ChatListModel::refresh()
{
    const auto value = m_container->read(chatConversationsProvider);
    // Null until the list has settled. An empty list then stands in for it, while the pointer
    // still tells "not settled" from "settled and empty" further down.
    const QList<ChatConversation>* all = value.settled();
    const QList<ChatConversation> list = all ? *all : QList<ChatConversation>();
    const auto filter = effectiveFilter(m_container->read(chatLineFilterProvider), list);
    const QList<ChatConversation> shown = filtered(list, filter);
    const std::optional<QString> selected = m_container->read(selectedChatProvider);

    QList<api::Colleague> people;
    // The value is kept while its data is read: settled() points into it.
    const auto directory = m_container->read(data::directoryProvider);
    if (directory.settled())
        people = directory.settled()->people;
    const ChatDraftMap drafts = m_container->read(chatDraftsProvider);
    // Read once, so that all rows are dated against the same moment.
    const QDateTime now = m_container->read(state::clockProvider)->now();
    QVariantList rows;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QVariantMap row = rowMap(chatRow(shown.at(i), filter, selected, drafts, people, now));
        // The id of the row below, in the filtered order: rows a, b, c get "b", "c" and "".
        row.insert(u"nextId"_s, i + 1 < shown.size() ? shown.at(i + 1).id : QString());
        rows.append(row);
    }
    m_rows = rows;
    m_listState = widgets::listStateOf(value, list.isEmpty(), shown.isEmpty());
    m_selectedId.clear();
    // Searches the unfiltered list, so a filter that hides the selected row does not clear the
    // selection.
    for (const ChatConversation& c : list) {
        if (selected == c.id)
            m_selectedId = c.id;
    }
    emit changed();

    // A pending conversation is looked for in a list that has finished loading.
    if (all && !value.isLoading() && m_container->read(pendingChatProvider) && !m_pendingScheduled) {
        // Several refreshes in one turn schedule a single look. The flag falls before
        // openPending() runs, so a refresh set off by that call can schedule the next one.
        m_pendingScheduled = true;
        state::deferToNextTurn(this, [this] {
            m_pendingScheduled = false;
            openPending();
        });
    }
}

void ChatListModel::openPending()
{
    // Everything is read afresh, since the list or the pending id may have changed between the
    // scheduling and this turn.
    const auto value = m_container->read(chatConversationsProvider);
    if (!value.settled() || value.isLoading())
        return;
    const std::optional<QString> pending = m_container->read(pendingChatProvider);
    switch (pendingStep(pending, *value.settled(), m_pendingReloaded)) {
    case PendingStep::none:
        return;
    case PendingStep::reload:
        // Remembers that the list was asked for again, so if the id is still absent from the
        // reloaded list the request is dropped instead of reloading without end.
        m_pendingReloaded = true;
        m_container->invalidate(chatConversationsProvider);
        return;
    case PendingStep::select:
        m_pendingReloaded = false;
        // Pending is cleared before the selection is set, so a refresh caused by the selection
        // finds nothing left to open.
        m_container->notifier(pendingChatProvider).set(std::nullopt);
        m_container->notifier(selectedChatProvider).set(pending);
        return;
    case PendingStep::drop:
        m_pendingReloaded = false;
        m_container->notifier(pendingChatProvider).set(std::nullopt);
        return;
    }
}

bool ChatListModel::splits(qreal width) const { return splitsChat(width); }
qreal ChatListModel::listWidth(qreal width) const { return chatListWidth(width); }

void ChatListModel::select(const QString& id)
{
    if (m_container)
        m_container->notifier(selectedChatProvider).set(id);
}

void ChatListModel::closeChat()
{
    if (m_container)
        m_container->notifier(selectedChatProvider).set(std::nullopt);
}

void ChatListModel::markRead(const QString& id)
{
    if (!m_container)
        return;
    const auto client = m_container->read(session::apiProvider);
    if (!client)
        return;
    // The answer may arrive after this model is gone. The container is held on its own so the list
    // is still reloaded then, while the failure message needs a living model.
    QPointer<state::Container> container = m_container;
    client->chatRead(id, [container, alive = QPointer<ChatListModel>(this)](api::ApiResult<api::Done> r) {
        if (r && container)
            container->invalidate(chatConversationsProvider);
        // Only errors the API itself reported are passed on; other failures raise no message here.
        if (!r && r.error().isApi() && alive)
            emit alive->failed(r.error().message());
    });
}

void ChatListModel::retry()
{
    if (m_container)
        m_container->invalidate(chatConversationsProvider);
}

void ChatListModel::reload(const QJSValue& done)
{
    if (!m_container)
        return;
    QPointer<ChatListModel> self(this);
    // The outcome handed to the callback is ignored, so `done` is called after a failed load too
    // and the view can end its pull indicator.
    navigation::refetch(*m_container, chatConversationsProvider, [self, done](std::exception_ptr) mutable {
        if (self && done.isCallable())
            done.call();
    });
}

} // namespace kivo::inbox
