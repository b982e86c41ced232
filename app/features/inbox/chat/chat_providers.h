#pragma once
// The chat data the views share: the conversation list, the unread total, the newest page of
// one conversation, the signed-in user name, and the SMS channels a conversation may be started on.
#include "chat_data.h"

#include "core/api/kivo_api.h"
#include "core/state/container.h"

#include <QHash>
#include <memory>
#include <optional>

namespace kivo::inbox {

// The signed-in user name; "" when nobody is signed in.
extern const state::Provider<QString> meProvider;

// Empty while signed out; reloads on "inbox" and "connected"; released when unwatched.
extern const state::AsyncProvider<QList<ChatConversation>> chatConversationsProvider;
// The sum of unread messages of the current (or last loaded) list; 0 without one.
extern const state::Provider<int> unreadChatProvider;
// The newest page of one conversation; reloads on "inbox" and "connected".
extern const state::Family<QString, state::AsyncProvider<LatestChatPage>> chatMessagesProvider;

// The newest page each conversation showed in this session, so a chat opened again shows what
// it showed before while its newest page loads (or while the server cannot be reached). Emptied
// when the session's client changes.
class ShownChatPages : public state::Notifier<QHash<QString, LatestChatPage>> {
public:
    QHash<QString, LatestChatPage> build(state::Ref& ref) override;
    void remember(const QString& conversation, const LatestChatPage& page);
};
extern const state::NotifierProvider<ShownChatPages> shownChatPagesProvider;

// The start channels of the latest conversation list and the client that fetched them, so a
// list of another server is never offered after a new sign-in.
struct StartChannelCache {
    std::weak_ptr<api::KivoApi> client;
    QList<api::StartChannel> channels;
};
class StartChannels : public state::Notifier<StartChannelCache> {
public:
    StartChannelCache build(state::Ref&) override { return {}; }
    void store(const std::shared_ptr<api::KivoApi>& client, QList<api::StartChannel> channels)
    {
        setState({client, std::move(channels)});
    }
};
extern const state::NotifierProvider<StartChannels> startChannelsProvider;

// The cached start channels when they came through `client`; none otherwise.
std::optional<QList<api::StartChannel>> startChannelsOf(state::Container& c, const std::shared_ptr<api::KivoApi>& client);
// Whether SMS may be offered: the current client's list named at least one start channel.
bool canSendSms(state::Container& c);

} // namespace kivo::inbox
