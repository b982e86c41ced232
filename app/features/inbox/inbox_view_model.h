#pragma once
// The Inbox's frame for its view: the shown segment, the segments' badges, whether the
// Feedback segment exists, the filter button's state and the filter menu's groups.
//
//   InboxModel { id: inbox }
//   GlassSegmented { labels: inbox.labels; badges: inbox.badges; current: inbox.segment
//                    onPicked: i => inbox.select(i) }
#include "features/inbox/chat/chat_data.h"
#include "inbox_view_state.h"

#include "core/state/view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kivo::inbox {

class InboxModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // 0 chats, 1 voicemail, 2 feedback: the segment shown.
    Q_PROPERTY(int segment READ segment NOTIFY changed)
    Q_PROPERTY(bool hasFeedbackBox READ hasFeedbackBox NOTIFY changed)
    // English; translated by the view.
    Q_PROPERTY(QStringList labels READ labels NOTIFY changed)
    Q_PROPERTY(QVariantList badges READ badges NOTIFY changed)
    Q_PROPERTY(bool filterShown READ filterShown NOTIFY changed)
    Q_PROPERTY(bool filterActive READ filterActive NOTIFY changed)
    // The header's "New chat": on the chats once some conversation is listed.
    Q_PROPERTY(bool newChatShown READ newChatShown NOTIFY changed)
public:
    explicit InboxModel(QObject* parent = nullptr);
    InboxModel(state::Container* container, QObject* parent = nullptr);

    int segment() const;
    bool hasFeedbackBox() const;
    QStringList labels() const;
    QVariantList badges() const;
    bool filterShown() const;
    bool filterActive() const;
    bool newChatShown() const;

    Q_INVOKABLE void select(int segment);
    // Asks the chat list to start a new conversation.
    Q_INVOKABLE void newChat();
    // Reloads voicemail, feedback and the conversations, whatever is shown.
    Q_INVOKABLE void refresh();
    // [[{label, icon, selected, group, value}]]: English labels; `choose` stores one.
    Q_INVOKABLE QVariantList filterGroups() const;
    Q_INVOKABLE void choose(const QString& group, const QVariant& value);

Q_SIGNALS:
    void changed();

private:
    QList<ChatConversation> conversations() const;
    // Tells the view of a change; during one of our own reads, right after it.
    void tell();

    // How many of our reads are under way: a count they build anew may change during them.
    mutable int m_reading = 0;
    bool m_tellPending = false;
};

} // namespace kivo::inbox
