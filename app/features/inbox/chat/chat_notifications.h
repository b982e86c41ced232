#pragma once
// A system notification when a conversation gets new unread messages, unless the user is looking
// at that very conversation or has asked not to be disturbed; and what a click on one does.
// The first list of every session only records the counts, so signing in never notifies every
// conversation that was already unread.
#include "chat_data.h"

#include "core/state/container.h"

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace kivo::inbox {

// A chat notification's reference: this prefix and the conversation id.
inline constexpr QLatin1StringView chatReferencePrefix{"chat:"};

// The conversations of `list` whose unread count rose above what `known` held (0 for one not
// seen before), in list order.
QList<ChatConversation> newlyUnread(const QHash<QString, int>& known, const QList<ChatConversation>& list);
QHash<QString, int> unreadCounts(const QList<ChatConversation>& list);
// The request the host shows; texts in the interface language.
QVariantMap notificationRequest(const ChatConversation& c, const QString& iconPath);
// The app icon picture for a notification: only one of our own icon ids (else the default),
// written once into our private folder; "" when that failed.
QString notificationIconFile(const QString& iconId);

// Whether the user looks at the app: the main window visible, not minimised and focused. True
// when there is no window manager to ask.
bool appViewing(state::Container& c);

// Opens a conversation from outside the Inbox: the Inbox section on its chats, the conversation
// waiting to be selected, the window shown and focused.
void openChat(state::Container& c, const QString& id);
// Shows a conversation the search found: the Inbox section on its chats, the conversation selected.
void showFoundChat(state::Container& c, const QString& id);
// The answer to a notification: a chat's reference opens its conversation (true); any other
// is left to its owner (false).
bool openChatFromMac(state::Container& c, const QString& reference);

class ChatNotifications {
public:
    explicit ChatNotifications(state::Container& c);
    ~ChatNotifications();

private:
    void onList(const state::AsyncValue<QList<ChatConversation>>& value);
    void notify(const ChatConversation& c);

    state::Container& m_container;
    QHash<QString, int> m_known;
    bool m_primed = false;
    std::vector<state::Subscription> m_subs;
};

// No value: the watcher, alive from the first sign-in for the rest of the run.
extern const state::Provider<int> chatNotificationsProvider;

} // namespace kivo::inbox
