/*
 * Gives every action a callable default, since invoking an empty std::function throws; the two
 * messaging defaults never call `done`.
 */
#include "recents_actions.h"

namespace kivo::recents {

const state::Provider<RecentsActions> recentsActionsProvider("recentsActions", [](state::Ref&) {
    RecentsActions a;
    a.canSendSms = [] { return false; };
    a.smsChannels = [] { return QList<api::StartChannel>(); };
    a.messageColleague = [](const QString&, RecentsActions::Done) {};
    a.textNumber = [](const QString&, const QString&, RecentsActions::Done) {};
    return a;
});

} // namespace kivo::recents
