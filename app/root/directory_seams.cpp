#include "directory_seams.h"

#include "features/directory/directory_actions.h"
#include "features/history/caller_target.h"

namespace kivo::root {

void bindDirectorySeams(state::Container& container)
{
    state::Container* c = &container;
    directory::DirectoryActions actions;
    // A colleague is named by the directory, so the caller page shows that name as it is.
    actions.openCaller = [c](const QString& name, const QString& number) {
        history::openCaller(*c, number, name, true);
    };
    container.overrideWith(directory::directoryActionsProvider,
        state::overrideValue(directory::directoryActionsProvider, std::move(actions)));
}

} // namespace kivo::root
