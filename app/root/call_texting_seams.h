#pragma once
// The call screen texts its caller through the chats: its "Message" opens the colleague's chat
// or an SMS conversation in the Inbox, and a quick reply goes out as the chats send any message.
// The call screen may not reach the chats; the root hands it both.
#include "core/state/container.h"

namespace kivo::root {

void bindCallTextingSeams(state::Container& container);

} // namespace kivo::root
