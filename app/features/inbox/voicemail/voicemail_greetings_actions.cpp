/*
 * Records and removes voicemail greetings and keeps the list and cached audio in step with the
 * server. Recording is an ordinary call whose outcome isn't reported back, so GreetingsCallWatch
 * waits for the current call to go empty and then, after a delay, invalidates
 * voicemailGreetingsProvider. A confirmed removal invalidates the same provider at once. Either
 * way the newly loaded list reaches the listener in greetingsStartupProvider, which drops the
 * greeting clips.
 */
#include "voicemail_greetings_actions.h"

#include "features/inbox/inbox_log.h"

#include "core/audio/media_cache.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "features/calls/place_call.h"

#include <QPointer>

namespace kivo::inbox {

namespace {

void dropGreetingClips(state::Container& c)
{
    if (const auto cache = c.read(audio::mediaCacheProvider))
        cache->dropClips(greetingClipPrefix());
}

} // namespace

std::optional<int> greetingLine(const QList<session::LineState>& lines, const MailboxGreetings& m)
{
    for (const session::LineState& l : lines)
        if (l.line.extension == m.extension)
            return l.line.id;
    return std::nullopt;
}

RecordOutcome recordGreeting(state::Container& c, const MailboxGreetings& m, const QString& kind)
{
    // Checked before the line, so a mailbox without a line still reports callUp while a call is
    // up.
    if (c.read(sip::currentCallProvider))
        return RecordOutcome::callUp;
    const std::optional<int> line = greetingLine(c.read(session::linesProvider), m);
    if (!line)
        return RecordOutcome::noLine;
    calls::placeCall(c, greetingCode(kind), std::nullopt, line);
    return RecordOutcome::calling;
}

void removeGreeting(state::Container& c, const MailboxGreetings& m, const QString& kind, ActionHooks hooks)
{
    const auto client = c.read(session::apiProvider);
    if (!client)
        return;
    // The reply can come after the container is gone; the guarded pointer is then null and the
    // reply is ignored.
    QPointer<state::Container> container(&c);
    client->removeVoicemailGreeting(m.context, m.mailbox, kind, [container, hooks](api::ApiResult<api::Done> r) {
        if (!container)
            return;
        if (r) {
            dropGreetingClips(*container);
            container->invalidate(voicemailGreetingsProvider);
            return;
        }
        qCInfo(inboxLog) << "could not remove a greeting:" << r.error().message();
        // Only an error the API itself returned reaches the user; other failures are just logged.
        // A missing alive hook counts as alive.
        if (r.error().isApi() && (!hooks.alive || hooks.alive()) && hooks.failed)
            hooks.failed(r.error().message());
    });
}

GreetingsCallWatch::GreetingsCallWatch(state::Container& c)
{
    state::Container* container = &c;
    // Seeded from the current state so that a call already up when the watch is created still
    // counts when it ends. Going straight from one call to another keeps has_value() true, so
    // nothing reloads until the last one is over.
    m_inCall = c.read(sip::currentCallProvider).has_value();
    m_call = c.listen(sip::currentCallProvider, [this, container](const std::optional<sip::CallInfo>& call) {
        const bool ended = m_inCall && !call;
        m_inCall = call.has_value();
        if (!ended)
            return;
        QPointer<state::Container> alive(container);
        m_timer = container->read(state::clockProvider)->after(reloadDelay, [alive] {
            if (alive)
                alive->invalidate(voicemailGreetingsProvider);
        });
    });
}

const state::Provider<bool> greetingsStartupProvider("greetingsStartup", [](state::Ref& ref) {
    state::Container* c = &ref.container();
    ref.listen(voicemailGreetingsProvider, [c](const state::AsyncValue<QList<MailboxGreetings>>& v) {
        if (v.isData())
            dropGreetingClips(*c);
    });
    return true;
});

} // namespace kivo::inbox
