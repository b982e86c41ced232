/*
 * Asks the server for a conversation on behalf of other screens and, on success, steers the app to
 * it. Both entry points check their input and then give the API client a callback built by
 * opening, which reloads the conversation list, switches the section and the inbox kind, and
 * leaves the new id as the pending chat. When a check fails or the session has changed, `done` is
 * not called at all.
 */
#include "chat_start.h"

#include "chat_providers.h"
#include "features/inbox/inbox_state.h"
#include "features/inbox/inbox_log.h"
#include "core/navigation/navigation.h"
#include "core/session/session_providers.h"

#include <QPointer>

namespace kivo::inbox {

namespace {

// The answer may come after a new sign-in: a conversation of the old server is not opened.
api::ApiCallback<QString> opening(state::Container& c, const std::shared_ptr<api::KivoApi>& client, StartDone done)
{
    QPointer<state::Container> container(&c);
    // Held weakly, so a request under way does not itself keep a replaced client alive.
    const std::weak_ptr<api::KivoApi> asked = client;
    return [container, asked, done = std::move(done)](api::ApiResult<QString> r) {
        const auto now = asked.lock();
        if (!container || !now || container->read(session::apiProvider) != now)
            return;
        if (!r) {
            qCWarning(inboxLog) << "the conversation was not started:" << r.error().message();
            if (done)
                done(r.error().message());
            return;
        }
        container->invalidate(chatConversationsProvider);
        container->notifier(navigation::sectionProvider).show(navigation::AppSection::voicemail);
        container->notifier(inboxKindProvider).set(InboxKind::chat);
        container->notifier(pendingChatProvider).set(r.value());
        if (done)
            done(QString());
    };
}

} // namespace

void messageColleague(state::Container& c, const QString& username, StartDone done)
{
    const auto api = c.read(session::apiProvider);
    if (!api || username.isEmpty())
        return;
    api->chatStart({username}, opening(c, api, std::move(done)));
}

void textNumber(state::Container& c, const QString& number, const QString& channel, StartDone done)
{
    const auto api = c.read(session::apiProvider);
    const auto channels = startChannelsOf(c, api);
    if (!channels)
        return;
    // The id has to match exactly. An empty channel list matches nothing, so no request is made
    // then either.
    const bool known = std::any_of(channels->cbegin(), channels->cend(), [&](const api::StartChannel& s) { return s.id == channel; });
    if (!known)
        return;
    api->chatStartInChannel(channel, number, opening(c, api, std::move(done)));
}

} // namespace kivo::inbox
