#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::recording {

Q_DECLARE_LOGGING_CATEGORY(recordingLog)

} // namespace kivo::recording
