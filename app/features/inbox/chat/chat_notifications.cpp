/*
 * Compares each loaded conversation list with the unread counts of the one before and asks the
 * host to show a notification where a count rose. ChatNotifications keeps that baseline and lives
 * inside chatNotificationsProvider; the first fresh list of a session only fills it. Later lists
 * pass through newlyUnread, then the open-chat and do-not-disturb checks, then
 * notificationRequest. The request carries the conversation id behind a prefix, which
 * openChatFromMac strips again to lead back to the chat.
 */
#include "chat_notifications.h"

#include "chat_providers.h"
#include "chat_texts.h"
#include "features/inbox/inbox_state.h"
#include "features/inbox/inbox_log.h"

#include "core/call_ui/desktop_shell.h"
#include "core/data/data_providers.h"
#include "core/l10n/preference_providers.h"
#include "core/l10n/translation.h"
#include "core/navigation/navigation.h"
#include "core/platform/app_icons.h"
#include "core/platform/host_channels.h"
#include "core/platform/window_manager.h"
#include "core/session/session_providers.h"
#include "core/state/json_store.h"
#include "core/state/private_file.h"

#include <QFile>
#include <QFileInfo>

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

QHash<QString, int> unreadCounts(const QList<ChatConversation>& list)
{
    QHash<QString, int> out;
    for (const ChatConversation& c : list)
        out.insert(c.id, c.unread);
    return out;
}

// A count that falls or stays equal yields nothing. With 3 known and 2 listed the conversation is
// skipped; once the caller has stored the 2, a later 3 counts as a rise again.
QList<ChatConversation> newlyUnread(const QHash<QString, int>& known, const QList<ChatConversation>& list)
{
    QList<ChatConversation> out;
    for (const ChatConversation& c : list) {
        if (c.unread > known.value(c.id, 0))
            out.append(c);
    }
    return out;
}

QVariantMap notificationRequest(const ChatConversation& c, const QString& iconPath)
{
    return {{u"title"_s, chatTitle(c)}, {u"body"_s, c.lastBody}, {u"action"_s, l10n::tr(u"Open"_s)},
        {u"number"_s, QString(chatReferencePrefix) + c.id}, {u"icon"_s, iconPath}};
}

QString notificationIconFile(const QString& iconId)
{
    bool known = false;
    for (const auto* list : {&platform::appIconChoices(), &platform::holidayIconChoices()}) {
        for (const platform::AppIconChoice& choice : *list)
            known |= choice.id == iconId;
    }
    // The id becomes part of a file name, so one outside the two choice lists is replaced before
    // the path is built.
    const QString id = known ? iconId : u"default"_s;
    const QString path = state::appDataFile(u"notification-icons/"_s + id + u".png"_s);
    if (path.isEmpty())
        return {};
    // A file kept from an earlier call is used as it is, without comparing it with the asset.
    if (QFileInfo::exists(path))
        return path;
    QFile asset(platform::appIconAsset(id));
    if (!asset.open(QIODevice::ReadOnly))
        return {};
    const QString failed = state::writeFileAtomically(path, asset.readAll());
    if (!failed.isEmpty()) {
        qCWarning(inboxLog) << "could not keep the notification icon:" << failed;
        return {};
    }
    return path;
}

bool appViewing(state::Container& c)
{
    platform::WindowManager* window = c.read(platform::windowManagerProvider);
    if (!window)
        return true;
    return window->isVisible() && !window->isMinimized() && window->isFocused();
}

void openChat(state::Container& c, const QString& id)
{
    c.notifier(navigation::sectionProvider).show(navigation::AppSection::voicemail);
    c.notifier(inboxKindProvider).set(InboxKind::chat);
    // The id waits here instead of being selected at once, because the loaded list may not hold
    // the conversation yet; showFoundChat selects directly.
    c.notifier(pendingChatProvider).set(id);
    // The desktop coordinator knows the window's forms (the tray, the call banner); without it
    // the window manager is asked directly.
    if (c.exists(call_ui::desktopModeProvider))
        return c.notifier(call_ui::desktopModeProvider).showWindow();
    if (platform::WindowManager* window = c.read(platform::windowManagerProvider)) {
        window->show();
        window->focus();
    }
}

void showFoundChat(state::Container& c, const QString& id)
{
    c.notifier(inboxKindProvider).set(InboxKind::chat);
    c.notifier(selectedChatProvider).set(id);
    c.notifier(navigation::sectionProvider).show(navigation::AppSection::voicemail);
}

bool openChatFromMac(state::Container& c, const QString& reference)
{
    if (!reference.startsWith(chatReferencePrefix))
        return false;
    openChat(c, reference.mid(chatReferencePrefix.size()));
    return true;
}

ChatNotifications::ChatNotifications(state::Container& c)
    : m_container(c)
{
    // The status stays loaded, so the do-not-disturb check finds it at once.
    m_subs.push_back(c.listen(data::ownStatusProvider, [](const auto&) {}));
    // Every new session starts by recording the counts again.
    m_subs.push_back(c.listen(session::apiProvider, [this](const auto&) {
        m_primed = false;
        m_known.clear();
    }));
    m_subs.push_back(c.listen(chatConversationsProvider,
        [this](const state::AsyncValue<QList<ChatConversation>>& v) { onList(v); }, true));
}

ChatNotifications::~ChatNotifications() = default;

void ChatNotifications::onList(const state::AsyncValue<QList<ChatConversation>>& value)
{
    const QList<ChatConversation>* list = value.settled();
    qCDebug(inboxLog).noquote() << "chat notify: update" << (list ? QString::number(list->size()) : u"null"_s)
                                << "primed=" << m_primed;
    if (!list)
        return;
    if (!m_primed) {
        // Only a list fetched for this session primes; a reload still shows the one before it.
        if (!value.isData())
            return;
        m_primed = true;
        m_known = unreadCounts(*list);
        return;
    }
    const QList<ChatConversation> grown = newlyUnread(m_known, *list);
    // Stored before the loop and for the whole list, so a conversation skipped below is not
    // announced by the next update. A rise from 2 to 5 is reported once; another list with 5 is
    // silent.
    m_known = unreadCounts(*list);
    const std::optional<QString> open = m_container.read(openChatProvider);
    for (const ChatConversation& c : grown) {
        // Both conditions must hold: the open chat still notifies while its window is minimised or
        // another window has the focus.
        if (open == c.id && appViewing(m_container))
            continue;
        notify(c);
    }
}

void ChatNotifications::notify(const ChatConversation& c)
{
    // A status that has not loaded does not hold a notification back; only a settled "dnd" does.
    const auto status = m_container.read(data::ownStatusProvider);
    if (status.settled() && status.settled()->status == "dnd"_L1)
        return;
    qCDebug(inboxLog).noquote() << "chat notify: showing for" << c.id;
    const QString icon = notificationIconFile(m_container.read(l10n::appIconProvider));
    platform::callHost(m_container.read(platform::hostMessengerProvider), u"kivo/notifications"_s, u"show"_s,
        notificationRequest(c, icon));
}

const state::Provider<int> chatNotificationsProvider("chatNotifications", [](state::Ref& ref) {
    auto watcher = std::make_shared<ChatNotifications>(ref.container());
    // The callback holds the last reference once this function returns, so the watcher and its
    // subscriptions live exactly until the provider is disposed.
    ref.onDispose([watcher]() mutable { watcher.reset(); });
    return 0;
});

} // namespace kivo::inbox
