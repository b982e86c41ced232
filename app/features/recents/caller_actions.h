#pragma once
// What the caller page asks of areas above the call history, besides the messages it starts
// as the Calls rows do (recentsActionsProvider): the Inbox's voicemail, a conference's room
// page, and the recording sheet. The room page is this area's own and opens where the caller
// page stands (pane or page); the root binds the others, and until then a voicemail opens
// nothing and a recording plays in the one engine without a sheet.
#include "core/api/call_record.h"
#include "core/state/container.h"

#include <QString>
#include <functional>

namespace kivo::recents {

struct CallerActions {
    std::function<void(const QString& voicemailId)> openVoicemail;
    std::function<void(const QString& roomId, const QString& callId, const QString& title)> openRoom;
    std::function<void(const api::CallRecord& call, const QString& title)> showRecording;
};
// The actions before the root binds any; a binding starts from these.
CallerActions defaultCallerActions(state::Container& container);
extern const state::Provider<CallerActions> callerActionsProvider;

} // namespace kivo::recents
