#pragma once
// The chat list for its view: the rows of the filtered conversations, which state the list area
// is in, the selected conversation, and the row actions (select, mark read). It opens a
// conversation another screen asked for as soon as the list holds it, and passes on the Inbox
// header's requests for a new conversation.
//
//   ChatListModel { id: chats; onStartAsked: starter.begin() }
//   ListView { model: chats.rows }   // {id, title, preview, draft, when, unread, sms, ...}
#include "chat_data.h"

#include "core/state/view_model.h"
#include "core/widgets/list_state.h"

#include <QJSValue>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace kivo::inbox {

class ChatListModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // Failed: chat is not available; NoMatch: no conversation passes the line's filter.
    Q_PROPERTY(kivo::widgets::ListState listState READ listState NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The selected conversation when the loaded list holds it (filtered out or not); "" otherwise.
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
public:
    explicit ChatListModel(QObject* parent = nullptr);
    ChatListModel(state::Container* container, QObject* parent = nullptr);
    ~ChatListModel() override;

    widgets::ListState listState() const { return m_listState; }
    QVariantList rows() const { return m_rows; }
    QString selectedId() const { return m_selectedId; }

    // Whether the list and the selected chat stand side by side at this width.
    Q_INVOKABLE bool splits(qreal width) const;
    // The list's width beside the chat, at this width of the Inbox.
    Q_INVOKABLE qreal listWidth(qreal width) const;
    Q_INVOKABLE void select(const QString& id);
    // The chat screen was closed: nothing is selected any more.
    Q_INVOKABLE void closeChat();
    // Marks a conversation read on the server, then reloads the list.
    Q_INVOKABLE void markRead(const QString& id);
    // Loads the list again ("Try again").
    Q_INVOKABLE void retry();
    // Loads the list again and calls `done` once it is back (pulling the list down).
    Q_INVOKABLE void reload(const QJSValue& done);

Q_SIGNALS:
    void changed();
    // The Inbox header asked for a new conversation.
    void startAsked();
    // A row action failed with the server's message while this list lived.
    void failed(const QString& text);

private:
    void refresh();
    void openPending();

    widgets::ListState m_listState = widgets::ListState::Loading;
    QVariantList m_rows;
    QString m_selectedId;
    // One reload has been asked for the pending conversation.
    bool m_pendingReloaded = false;
    bool m_pendingScheduled = false;
};

} // namespace kivo::inbox
