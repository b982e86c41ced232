#pragma once
// What a directory row asks of other sections: opening the colleague's caller page or pane,
// and starting a chat with them. Those belong to the Calls history and the Inbox, which the
// directory does not reach; the root binds them. Until bound, opening a caller does nothing
// and messaging shows "Chat is not available yet."
#include "core/state/container.h"

#include <QString>
#include <functional>

namespace kivo::directory {

struct DirectoryActions {
    std::function<void(const QString& name, const QString& number)> openCaller;
    // Completes with "" or a failure's text for a toast.
    std::function<void(const QString& username, std::function<void(QString)> done)> messageColleague;
};
extern const state::Provider<DirectoryActions> directoryActionsProvider;

} // namespace kivo::directory
