#pragma once
// The form of the main window: the full window, or the small incoming-call banner.
#include "core/state/container.h"

namespace kivo::call_ui {

enum class DesktopMode { full, incomingBanner };

class DesktopModeController : public state::Notifier<DesktopMode> {
public:
    DesktopMode build(state::Ref&) override { return DesktopMode::full; }
    void set(DesktopMode mode) { setState(mode); }
};

inline const state::NotifierProvider<DesktopModeController> desktopModeProvider("desktopMode");

} // namespace kivo::call_ui
