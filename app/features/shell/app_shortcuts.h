#pragma once
// The menus' commands bound to the controllers that own what they change: the section, the
// search request, the dial pad's focus, the call engine and the window.
#include "app_commands.h"

#include "core/state/container.h"

#include <functional>

namespace kivo::shell {

// What the menus ask of the window. The desktop layer binds it; an empty operation leaves its
// items disabled.
struct WindowCommands {
    std::function<void()> showWindow;
    std::function<void()> hideToTray;
    std::function<void()> quit;
    std::function<void()> minimize;
    std::function<void()> zoom;
};
extern const state::Provider<WindowCommands> windowCommandsProvider;

// Only changes of the counter mean something: each one asks the settings to show their About
// page.
class AboutRequest : public state::Notifier<int> {
public:
    int build(state::Ref&) override { return 0; }
    void open() { setState(state() + 1); }
};
extern const state::NotifierProvider<AboutRequest> aboutRequestProvider;

// The targets of every command, each reading what it needs when it runs.
CommandTargets commandTargets(state::Container& container);

} // namespace kivo::shell
