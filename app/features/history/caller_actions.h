#pragma once
// What the caller page and the Calls rows ask of areas above the call history, besides the
// messages they start (call_ui::textingProvider): the Inbox's voicemail and a conference's room
// page. The room page is this area's own and opens where the caller page stands (pane or
// page); the root binds the voicemail, and until then it opens nothing.
#include "core/api/call_record.h"
#include "core/state/container.h"

#include <QString>
#include <functional>

namespace kivo::history {

struct CallerActions {
    std::function<void(const QString& voicemailId)> openVoicemail;
    std::function<void(const QString& roomId, const QString& callId, const QString& title)> openRoom;
};
// The actions before the root binds any; a binding starts from these.
CallerActions defaultCallerActions(state::Container& container);
extern const state::Provider<CallerActions> callerActionsProvider;

} // namespace kivo::history
