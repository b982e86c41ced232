/*
 * Defines the root's log category; debug lines stay silent unless logging rules enable them.
 */
#include "root_log.h"

namespace kivo::root {

Q_LOGGING_CATEGORY(rootLog, "kivo.root", QtInfoMsg)

} // namespace kivo::root
