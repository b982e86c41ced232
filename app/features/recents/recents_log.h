#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::recents {

Q_DECLARE_LOGGING_CATEGORY(recentsLog)

} // namespace kivo::recents
