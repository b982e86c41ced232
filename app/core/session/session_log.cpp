/*
 * Defines the session logging category; by default its debug messages are dropped.
 */
#include "session_log.h"

namespace kivo::session {

Q_LOGGING_CATEGORY(sessionLog, "kivo.session", QtInfoMsg)

} // namespace kivo::session
