/*
 * Defines the two log categories; debug messages are off by default.
 */
#include "platform_log.h"

namespace kivo::platform {

Q_LOGGING_CATEGORY(platformLog, "kivo.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(windowLog, "kivo.window", QtInfoMsg)

} // namespace kivo::platform
