/*
 * Defines the shell's logging category, with debug messages off by default.
 */
#include "shell_log.h"

namespace kivo::shell {

Q_LOGGING_CATEGORY(shellLog, "kivo.shell", QtInfoMsg)

} // namespace kivo::shell
