/*
 * Gives each caller page action a callable default, so none is an empty std::function.
 */
#include "caller_actions.h"

#include "recording_playback.h"

namespace kivo::recents {

CallerActions defaultCallerActions(state::Container& container)
{
    // The recording action keeps this pointer, so the container must outlive the returned actions.
    state::Container* c = &container;
    CallerActions a;
    a.openVoicemail = [](const QString&) {};
    a.openRoom = [](const QString&, const QString&, const QString&) {};
    a.showRecording = [c](const api::CallRecord& call, const QString& title) {
        c->notifier(recordingPlaybackProvider).open(call, title, true);
    };
    return a;
}

const state::Provider<CallerActions> callerActionsProvider("callerActions", [](state::Ref& ref) {
    return defaultCallerActions(ref.container());
});

} // namespace kivo::recents
