/*
 * Fetches a transcript per key and keeps it current by invalidating itself: an answer that has a
 * poll interval arms a timer, and the timer drops the value so that it is fetched again. A request
 * to transcribe ends on the same path, invalidating the entry for its key rather than storing the
 * transcript it got back.
 */
#include "transcript_provider.h"

#include "core/api/kivo_api.h"
#include "core/data/provider_support.h"
#include "core/session/session_providers.h"
#include "core/state/clock.h"
#include "transcript_rules.h"

#include <QPointer>

namespace kivo::history {

using Value = std::optional<api::Transcript>;

const state::Family<TranscriptKey, state::AsyncProvider<Value>> transcriptProvider = state::asyncFamily<TranscriptKey, Value>(
    "transcript", [](state::Ref& ref, const TranscriptKey& key, state::Resolver<Value> done) {
        // Watched, not just read, so that a change of client builds the value again.
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done(std::nullopt);
        const auto clock = ref.read(state::clockProvider);
        state::Container* container = &ref.container();
        const state::ProviderBase* self = &transcriptProvider(key);
        const state::Liveness live = ref.liveness();
        // The poll timer lives as long as this value: a rebuild or the last watcher leaving
        // cancels it.
        auto poll = std::make_shared<std::shared_ptr<state::Timer>>();
        // The timer is made only later, when the answer arrives, so the hook and the answer share
        // a slot that starts empty.
        ref.onDispose([poll] {
            if (*poll)
                (*poll)->cancel();
        });
        client->transcript(key.first, key.second, [done, clock, container, self, live, poll](api::ApiResult<api::Transcript> r) {
            if (!r)
                return done.fail(data::errorOf(r.error()));
            const api::Transcript transcript = std::move(r).value();
            // The answer may arrive after this value was disposed. Its hook has then already run,
            // and a timer armed now would have nothing to cancel it.
            if (const auto every = transcriptPollInterval(transcript); every && live.valid()) {
                *poll = clock->after(*every, [container, self, live] {
                    if (live.valid())
                        container->invalidate(*self);
                });
            }
            done(transcript);
        });
    });

void requestTranscript(state::Container& container, const TranscriptKey& key, std::function<void(QString)> done)
{
    const auto client = container.read(session::apiProvider);
    if (!client)
        return done(QString());
    client->requestTranscript(key.first, key.second, [alive = QPointer(&container), key, done](api::ApiResult<api::Transcript> r) {
        if (!r)
            return done(r.error().message());
        // Invalidated before `done`, so a caller that reads the transcript from there does not
        // meet the old value as current. `done` runs even when the container is gone.
        if (alive)
            alive->invalidate(transcriptProvider(key));
        done(QString());
    });
}

} // namespace kivo::history
