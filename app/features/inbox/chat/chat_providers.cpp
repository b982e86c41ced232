/*
 * Fetches the conversation list and each conversation's newest page through the session's client
 * and shares them with the views. One list request feeds two places: its conversations settle
 * chatConversationsProvider, and its start channels go into a cache tied to the client that asked,
 * from which canSendSms answers. The list, the newest pages and the remembered pages watch the
 * session's client, so a change of client starts them afresh.
 */
#include "chat_providers.h"

#include "core/data/kivo_topics.h"
#include "core/data/load_retry.h"
#include "core/data/provider_support.h"
#include "core/session/session_providers.h"

#include <QPointer>

namespace kivo::inbox {

namespace {

const QStringList chatEvents{QStringLiteral("inbox"), QStringLiteral("connected")};

// A reply the chat models cannot read fails the provider like a failed request.
template <class T, class F>
void settle(state::Resolver<T>& done, F&& read)
{
    // The conversion runs inside the try, so what it throws becomes the provider's failure instead
    // of escaping from the reply's callback.
    try {
        done(read());
    } catch (...) {
        done.fail(std::current_exception());
    }
}

} // namespace

const state::Provider<QString> meProvider("chatMe", [](state::Ref& ref) {
    const session::SessionProfile p = ref.watch(session::sessionProfileProvider);
    return p.profile() ? p.profile()->username : QString();
});

const state::NotifierProvider<StartChannels> startChannelsProvider("chatStartChannels");

QHash<QString, LatestChatPage> ShownChatPages::build(state::Ref& ref)
{
    // Another session's conversations are never shown.
    ref.watch(session::apiProvider);
    return {};
}

void ShownChatPages::remember(const QString& conversation, const LatestChatPage& page)
{
    // The change is made on a copy and set as a whole; a second page for the same conversation
    // replaces the first.
    QHash<QString, LatestChatPage> pages = state();
    pages.insert(conversation, page);
    setState(std::move(pages));
}

const state::NotifierProvider<ShownChatPages> shownChatPagesProvider("shownChatPages");

const state::AsyncProvider<QList<ChatConversation>> chatConversationsProvider(
    "chatConversations",
    [](state::Ref& ref, state::Resolver<QList<ChatConversation>> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done({});
        data::reloadOn(ref, chatEvents);
        data::retryFirstLoad(ref, chatConversationsProvider);
        const QString me = ref.watch(meProvider);
        // The reply may come after the container or the client is gone, so the callback keeps
        // neither of them alive.
        QPointer<state::Container> container = &ref.container();
        std::weak_ptr<api::KivoApi> weak = client;
        client->chatInbox([done, me, container, weak](api::ApiResult<api::ChatInbox> r) mutable {
            if (!r)
                return done.fail(data::errorOf(r.error()));
            // Checked before the cache is written, so an outdated reply cannot put its channels
            // over those of a newer request.
            if (done.stale() || !container)
                return;
            container->notifier(startChannelsProvider).store(weak.lock(), r.value().startChannels);
            settle(done, [&] { return conversationsOf(r.value().conversations, me); });
        });
    },
    state::Dispose::Auto);

const state::Provider<int> unreadChatProvider("chatUnread", [](state::Ref& ref) {
    const auto list = ref.watch(chatConversationsProvider);
    return list.settled() ? unreadTotal(*list.settled()) : 0;
});

const state::Family<QString, state::AsyncProvider<LatestChatPage>> chatMessagesProvider =
    state::asyncFamily<QString, LatestChatPage>(
        "chatMessages", [](state::Ref& ref, const QString& id, state::Resolver<LatestChatPage> done) {
            const auto client = ref.watch(session::apiProvider);
            if (!client)
                return done({});
            data::reloadOn(ref, chatEvents);
            client->chatPage(id, [done](api::ApiResult<api::ChatPage> r) mutable {
                if (!r)
                    return done.fail(data::errorOf(r.error()));
                settle(done, [&] { return LatestChatPage::fromPage(r.value()); });
            });
        });

std::optional<QList<api::StartChannel>> startChannelsOf(state::Container& c, const std::shared_ptr<api::KivoApi>& client)
{
    const StartChannelCache cache = c.read(startChannelsProvider);
    const auto holder = cache.client.lock();
    // The null test matters: an expired holder is null too, and without it a missing client would
    // match it and get the old channels.
    if (!client || holder != client)
        return std::nullopt;
    return cache.channels;
}

bool canSendSms(state::Container& c)
{
    // No cache for this client and a cache without channels both mean no SMS.
    const auto channels = startChannelsOf(c, c.read(session::apiProvider));
    return channels && !channels->isEmpty();
}

} // namespace kivo::inbox
