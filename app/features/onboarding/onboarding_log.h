#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::onboarding {

// Signing in: why it failed.
Q_DECLARE_LOGGING_CATEGORY(onboardingLog)

} // namespace kivo::onboarding
