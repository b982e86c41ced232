#pragma once
// Keeps a container's interface preference files (language.json, appearance.json) in `folder`
// instead of the user's application data folder: tools and tests use a throwaway one.
#include "core/state/container.h"

#include <QString>

namespace kivo::theme {

void usePreferenceFolder(state::Container& container, const QString& folder);

} // namespace kivo::theme
