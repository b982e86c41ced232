#pragma once
// How an ended call's reason reads on the call screens.
#include <QString>
#include <optional>

namespace kivo::sip {

// The end reason the engine gives a call it ended itself because its line was stopped.
inline const QString lineStoppedReason = QStringLiteral("Line stopped");
// A call completed on another device (its CANCEL said so).
inline const QString answeredElsewhereReason = QStringLiteral("answered elsewhere");

// The English text for an end reason (the user agent's cause words, compared whole and in
// any letter case), before translation.
QString endedTextEnglish(const std::optional<QString>& reason);
// The same, translated for the interface.
QString endedText(const std::optional<QString>& reason);

} // namespace kivo::sip
