/*
 * Defines the logging category kivo.audio, with messages below info level off by default.
 */
#include "audio_log.h"

namespace kivo::audio {

Q_LOGGING_CATEGORY(audioLog, "kivo.audio", QtInfoMsg)

} // namespace kivo::audio
