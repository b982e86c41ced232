/*
 * Defines the category with debug messages off until a logging rule enables them.
 */
#include "navigation_log.h"

namespace kivo::navigation {

Q_LOGGING_CATEGORY(navigationLog, "kivo.navigation", QtInfoMsg)

} // namespace kivo::navigation
