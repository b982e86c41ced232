#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::audio {

// The loopback relay: recordings that could not be fetched for a player.
Q_DECLARE_LOGGING_CATEGORY(audioLog)

} // namespace kivo::audio
