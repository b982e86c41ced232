#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::shell {

// The shell's layout, sections, dial characters and search, for window tests:
// "QT_LOGGING_RULES=kivo.shell.debug=true".
Q_DECLARE_LOGGING_CATEGORY(shellLog)

} // namespace kivo::shell
