#pragma once
// Starting a conversation from another screen (a Calls row, a caller): a chat with one
// colleague, or an SMS conversation with a number on one of the organisation's SMS channels.
// The server makes the conversation; the Inbox then shows its chats and selects it once the
// reloaded list holds it. Signed out, nothing happens.
#include "core/state/container.h"

#include <QString>
#include <functional>

namespace kivo::inbox {

// `done` gets "" once the Inbox was asked to show the conversation, or the failure's message.
using StartDone = std::function<void(const QString& failure)>;

void messageColleague(state::Container& c, const QString& username, StartDone done);
// `channel`: the id of one of the start channels; the number is sent as given. Nothing happens
// while the start channels of the current server are unknown or `channel` is not among them.
void textNumber(state::Container& c, const QString& number, const QString& channel, StartDone done);

} // namespace kivo::inbox
