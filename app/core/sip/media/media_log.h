#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::media {

// Call audio: devices that failed or restarted, ICE servers not used, offers.
Q_DECLARE_LOGGING_CATEGORY(mediaLog)

} // namespace kivo::media
