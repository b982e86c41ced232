/*
 * Defines the category with debug messages off unless logging rules enable them.
 */
#include "l10n_log.h"

namespace kivo::l10n {

Q_LOGGING_CATEGORY(l10nLog, "kivo.l10n", QtInfoMsg)

} // namespace kivo::l10n
