/*
 * Defines the onboarding log category, with debug messages off by default.
 */
#include "onboarding_log.h"

namespace kivo::onboarding {

Q_LOGGING_CATEGORY(onboardingLog, "kivo.onboarding", QtInfoMsg)

} // namespace kivo::onboarding
