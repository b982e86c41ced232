#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::widgets {

// The kit: a modal or component that could not be made.
Q_DECLARE_LOGGING_CATEGORY(widgetsLog)

} // namespace kivo::widgets
