#pragma once
// Starting a chat with one colleague from another screen (the directory, a caller): the server
// makes or finds the conversation, and the Inbox opens on its chats and selects it once the
// reloaded list holds it.
#include "core/state/container.h"

#include <QString>
#include <functional>

namespace kivo::inbox {

// `done` gets "" once the Inbox was asked to show the conversation, or the server's refusal for
// an error toast. Signed out nothing is sent and `done` is not called.
void messageColleague(state::Container& c, const QString& username, std::function<void(QString)> done);

} // namespace kivo::inbox
