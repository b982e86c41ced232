/*
 * Defines the area's logging category, with debug messages off unless logging rules enable them.
 */
#include "directory_log.h"

namespace kivo::directory {

Q_LOGGING_CATEGORY(directoryLog, "kivo.directory", QtInfoMsg)

} // namespace kivo::directory
