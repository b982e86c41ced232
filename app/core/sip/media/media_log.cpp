/*
 * Defines the media logging category, which prints from info level up by default.
 */
#include "media_log.h"

namespace kivo::media {

Q_LOGGING_CATEGORY(mediaLog, "kivo.media", QtInfoMsg)

} // namespace kivo::media
