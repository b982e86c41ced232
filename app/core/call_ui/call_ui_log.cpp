/*
 * Defines the logging category, which lets info messages and above through by default.
 */
#include "call_ui_log.h"

namespace kivo::call_ui {

Q_LOGGING_CATEGORY(callUiLog, "kivo.call_ui", QtInfoMsg)

} // namespace kivo::call_ui
