#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::session {

// The saved session and the keyring: what could not be saved, read or deleted.
Q_DECLARE_LOGGING_CATEGORY(sessionLog)

} // namespace kivo::session
