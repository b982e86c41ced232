/*
 * Defines the area's logging category, with debug messages off by default.
 */
#include "recents_log.h"

namespace kivo::recents {

Q_LOGGING_CATEGORY(recentsLog, "kivo.recents", QtInfoMsg)

} // namespace kivo::recents
