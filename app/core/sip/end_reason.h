#pragma once
// Why a call ended, as the engine tells the screens; the screens put it into words.
#include <QString>
#include <optional>

namespace kivo::sip {

// The end reason the engine gives a call it ended itself because its line was stopped.
inline const QString lineStoppedReason = QStringLiteral("Line stopped");
// A call completed on another device (its CANCEL said so).
inline const QString answeredElsewhereReason = QStringLiteral("answered elsewhere");

enum class EndReason { ended, busy, declined, notAvailable, noAnswer, answeredElsewhere, noAudio };

// noAudio: the user agent's "Media Error", a call whose audio could not be set up here (no ICE
// candidate gathered, no offer or answer made), often before its INVITE went out.
// The reason of the user agent's cause words, compared whole and in any letter case; anything
// else is a plain end.
EndReason endReasonOf(const std::optional<QString>& reason);

} // namespace kivo::sip
