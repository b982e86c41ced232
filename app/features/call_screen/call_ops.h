#pragma once
// The call views' actions bound to the engine and to the server: merging calls into a
// conference room and the room's requests report their failures as the call notice.
#include "call_views.h"
#include "continue_call.h"
#include "features/calls/line_tags.h"
#include "core/api/api_result.h"
#include "core/state/container.h"

namespace kivo::call_screen {

// The notice for a failed merge: its own text when the phone system has no rooms (404), the
// client's text for every other failure it reports, a general text otherwise (translated).
QString mergeFailureText(const api::ApiError& error);
// The notice for a failed room request (translated).
QString roomFailureText(const api::ApiError& error);

// Every action of the call views, run through the container's engine and server client.
CallOps callOps(state::Container& container);

// Reads the container into what the builders need.
CallScene callScene(state::Ref& ref);
CallScene callScene(state::Container& container);

} // namespace kivo::call_screen

namespace kivo::call_screen {

// Everything the call views show around the call in front, rebuilt whenever the call list, the
// directory, the rooms or the notice change.
struct CallViews {
    std::optional<sip::CallInfo> current;
    std::optional<QString> callerName;
    bool hasPhoto = false;
    QString username; // the colleague's user name, for the picture
    qint64 avatarVersion = 0;
    std::optional<WaitingCall> waiting;
    QList<OtherCall> held;
    std::optional<RoomView> room;
    std::optional<QString> notice;
    // Which of the user's lines or numbers the call is on (accounts with several): the tag
    // whose number the call screen names, and the banner's plain label.
    std::optional<calls::LineTag> lineTag;
    std::optional<QString> ourNumberLabel;
    // An ended take-over: the same take-over again, while the party's call still runs on the
    // other device. Never the party's own number: they are still talking there.
    std::optional<ContinueOffer> takeOverAgain;
};
extern const state::Provider<CallViews> callViewsProvider;

} // namespace kivo::call_screen
