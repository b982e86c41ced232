#pragma once
// The form of the main window: the full window, or the small incoming-call banner. The desktop
// coordinator (desktop_shell.h) decides it.
namespace kivo::call_ui {

enum class DesktopMode { full, incomingBanner };

} // namespace kivo::call_ui
