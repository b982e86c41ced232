/*
 * Defines the area's logging category, with debug messages off by default.
 */
#include "history_log.h"

namespace kivo::history {

Q_LOGGING_CATEGORY(historyLog, "kivo.history", QtInfoMsg)

} // namespace kivo::history
