#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::history {

Q_DECLARE_LOGGING_CATEGORY(historyLog)

} // namespace kivo::history
