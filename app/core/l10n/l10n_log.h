#pragma once
// The logging category of this area; see "Logging" in docs/developing.md.
#include <QLoggingCategory>

namespace kivo::l10n {

// Texts and their tables: a translation table missing from the resources.
Q_DECLARE_LOGGING_CATEGORY(l10nLog)

} // namespace kivo::l10n
