#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::root {

// Putting the interface together: why it did not start.
Q_DECLARE_LOGGING_CATEGORY(rootLog)

} // namespace kivo::root
