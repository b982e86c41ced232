#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::calls {

// The dial field's number as it changes, for tests of the real window
// ("QT_LOGGING_RULES=kivo.dial.debug=true"; the name is older than the area's). Numbers are what
// people call, so the debug category alone does not turn it on: the test asks for it by
// KIVO_TEST_DIAL_LOG as well.
Q_DECLARE_LOGGING_CATEGORY(dialLog)

} // namespace kivo::calls
