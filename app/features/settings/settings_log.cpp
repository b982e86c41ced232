/*
 * Defines the settings logging category; debug messages are off by default.
 */
#include "settings_log.h"

namespace kivo::settings {

Q_LOGGING_CATEGORY(settingsLog, "kivo.settings", QtInfoMsg)

} // namespace kivo::settings
