/*
 * Starts a chat with a colleague or a phone number and brings the Inbox to it. Both entry points
 * check their input, send the request and share the callback from opening, which reports a refusal
 * or reloads the conversations and selects the new one.
 */
#include "chat_start.h"

#include "chat_providers.h"
#include "core/navigation/navigation.h"
#include "core/session/session_providers.h"
#include "inbox_state.h"

namespace kivo::inbox {

namespace {

// The callback keeps the container's plain address, so the container must outlive the request.
api::ApiCallback<QString> opening(state::Container* c, StartDone done)
{
    return [c, done = std::move(done)](api::ApiResult<QString> r) {
        if (!r) {
            if (done)
                done(r.error().message());
            return;
        }
        c->invalidate(chatConversationsProvider);
        c->notifier(navigation::sectionProvider).show(navigation::AppSection::voicemail);
        c->notifier(inboxKindProvider).set(InboxKind::chat);
        c->notifier(pendingChatProvider).set(r.value());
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
    api->chatStart({username}, opening(&c, std::move(done)));
}

void textNumber(state::Container& c, const QString& number, const QString& channel, StartDone done)
{
    const auto api = c.read(session::apiProvider);
    const auto channels = startChannelsOf(c, api);
    if (!channels)
        return;
    // Only a channel among the current start channels may carry the text; for another one nothing
    // is sent and done is not called.
    const bool known = std::any_of(channels->cbegin(), channels->cend(), [&](const api::StartChannel& s) { return s.id == channel; });
    if (!known)
        return;
    api->chatStartInChannel(channel, number, opening(&c, std::move(done)));
}

} // namespace kivo::inbox
