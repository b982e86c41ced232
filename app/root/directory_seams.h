#pragma once
// What a directory row opens lives in other sections: the caller in the call history's pane or
// page, a chat in the Inbox. The directory may not reach them; the root hands it both.
#include "core/state/container.h"

namespace kivo::root {

// Puts the call history's openCaller and the Inbox's messageColleague in the place of the
// directory's inert actions.
void bindDirectorySeams(state::Container& container);

} // namespace kivo::root
