/*
 * Defines the recording logging category, silent below info by default.
 */
#include "recording_log.h"

namespace kivo::recording {

Q_LOGGING_CATEGORY(recordingLog, "kivo.recording", QtInfoMsg)

} // namespace kivo::recording
