/*
 * Defines the category from info level up, leaving debug lines off by default.
 */
#include "calls_log.h"

namespace kivo::calls {

Q_LOGGING_CATEGORY(dialLog, "kivo.dial", QtInfoMsg)

} // namespace kivo::calls
