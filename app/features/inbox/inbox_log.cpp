/*
 * Defines the Inbox's logging category; debug messages are off by default.
 */
#include "inbox_log.h"

namespace kivo::inbox {

Q_LOGGING_CATEGORY(inboxLog, "kivo.inbox", QtInfoMsg)

} // namespace kivo::inbox
