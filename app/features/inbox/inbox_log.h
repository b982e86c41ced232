#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::inbox {

Q_DECLARE_LOGGING_CATEGORY(inboxLog)

} // namespace kivo::inbox
