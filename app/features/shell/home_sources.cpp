#include "home_sources.h"

namespace kivo::shell {

const state::NotifierProvider<Held<ShellCalls>> shellCallsProvider("shellCalls");
const state::NotifierProvider<Held<int>> unreadFeedbackProvider("unreadFeedback");
const state::NotifierProvider<Held<int>> unreadChatProvider("unreadChat");
const state::NotifierProvider<CallerPane> callerPaneProvider("callerPane");
const state::NotifierProvider<Held<bool>> callElsewhereProvider("callElsewhere");

} // namespace kivo::shell
