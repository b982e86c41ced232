/*
 * Builds the starting set of actions, where openRoom forwards to the function of that name and
 * openVoicemail does nothing.
 */
#include "caller_actions.h"

#include "caller_target.h"

namespace kivo::history {

CallerActions defaultCallerActions(state::Container& container)
{
    // The lambda keeps this pointer, so the container must outlive the actions.
    state::Container* c = &container;
    CallerActions a;
    a.openVoicemail = [](const QString&) {};
    a.openRoom = [c](const QString& roomId, const QString& callId, const QString& title) {
        openRoom(*c, roomId, callId, title);
    };
    return a;
}

const state::Provider<CallerActions> callerActionsProvider("callerActions", [](state::Ref& ref) {
    return defaultCallerActions(ref.container());
});

} // namespace kivo::history
