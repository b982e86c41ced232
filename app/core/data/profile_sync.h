#pragma once
// What keeps the session in step with the server while signed in, and the seams of other
// areas that follow the session.
#include "core/state/container.h"

namespace kivo::data {

// No value: follows the server's events. A 401 or "signed-out" on the stream ends the session
// on this device; "configuration", "directory" and "connected" refresh the profile; a change of
// network tells the call engine. Kept alive by the root while signed in.
extern const state::Provider<int> profileSyncProvider;

// Feeds the session into the seams that areas below the session cannot watch themselves (the
// language preference follows the session's state and the organisation's language). Call once
// on the app's container, before anything reads those providers.
void bindSessionSeams(state::Container& container);

} // namespace kivo::data
