#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::directory {

Q_DECLARE_LOGGING_CATEGORY(directoryLog)

} // namespace kivo::directory
