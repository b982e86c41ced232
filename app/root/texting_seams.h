#pragma once
// Every screen texts through the chats: "Message" (on a call, a Calls row, the caller page, a
// directory row) opens the colleague's chat or an SMS conversation in the Inbox, and a quick
// reply goes out as the chats send any message. Those screens may not reach the chats; the root
// binds the one texting hook to them.
#include "core/state/container.h"

namespace kivo::root {

void bindTextingSeams(state::Container& container);

} // namespace kivo::root
