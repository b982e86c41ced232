#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::settings {

Q_DECLARE_LOGGING_CATEGORY(settingsLog)

} // namespace kivo::settings
