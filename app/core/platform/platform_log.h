#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::platform {

// The host's services: phone links refused.
Q_DECLARE_LOGGING_CATEGORY(platformLog)
// Whether the main window has the focus as Qt last learned it, for window tests
// ("QT_LOGGING_RULES=kivo.window.debug=true"): the desktop's focus reaches the window some time
// after the window manager moved it, and window tests wait for this before acting on it.
Q_DECLARE_LOGGING_CATEGORY(windowLog)

} // namespace kivo::platform
