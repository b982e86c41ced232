/*
 * Defines the widgets logging category, whose debug messages stay off unless logging rules enable
 * them.
 */
#include "widgets_log.h"

namespace kivo::widgets {

Q_LOGGING_CATEGORY(widgetsLog, "kivo.widgets", QtInfoMsg)

} // namespace kivo::widgets
