#pragma once
// What a directory row asks of the call history: opening the colleague's caller page or pane,
// which the directory does not reach; the root binds it. Until bound, opening a caller does
// nothing. A chat with the colleague starts through call_ui::textingProvider.
#include "core/state/container.h"

#include <QString>
#include <functional>

namespace kivo::directory {

struct DirectoryActions {
    std::function<void(const QString& name, const QString& number)> openCaller;
};
extern const state::Provider<DirectoryActions> directoryActionsProvider;

} // namespace kivo::directory
