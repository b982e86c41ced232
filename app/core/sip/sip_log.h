#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::sip {

// The call engine and its setup (test media).
Q_DECLARE_LOGGING_CATEGORY(sipLog)

} // namespace kivo::sip
