#pragma once
// What a directory row opens lives in the call history: the caller in its pane or page. The
// directory may not reach it; the root hands it over (a chat starts through the texting hook).
#include "core/state/container.h"

namespace kivo::root {

// Puts the call history's openCaller in the place of the directory's inert one.
void bindDirectorySeams(state::Container& container);

} // namespace kivo::root
