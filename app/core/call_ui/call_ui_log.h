#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::call_ui {

// What happens around calls outside the call screen: quick replies sent or failed.
Q_DECLARE_LOGGING_CATEGORY(callUiLog)

} // namespace kivo::call_ui
