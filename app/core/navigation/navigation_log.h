#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::navigation {

// Where the user moves in the shell (sections, dial characters), for reading along:
// "QT_LOGGING_RULES=kivo.navigation.debug=true".
Q_DECLARE_LOGGING_CATEGORY(navigationLog)

} // namespace kivo::navigation
