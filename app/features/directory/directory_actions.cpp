/*
 * Builds the default value of the provider that directory rows act through.
 */
#include "directory_actions.h"

namespace kivo::directory {

const state::Provider<DirectoryActions> directoryActionsProvider("directoryActions", [](state::Ref&) {
    DirectoryActions a;
    // Calling an empty std::function would throw std::bad_function_call.
    a.openCaller = [](const QString&, const QString&) {};
    return a;
});

} // namespace kivo::directory
