/*
 * Defines the kivo.sip logging category; debug messages are off by default.
 */
#include "sip_log.h"

namespace kivo::sip {

Q_LOGGING_CATEGORY(sipLog, "kivo.sip", QtInfoMsg)

} // namespace kivo::sip
