#pragma once
// What the history's views ask of one call: is it missed, is its number a service code or an
// extension, which of our numbers it concerned, which voicemail was left during it, its icon
// and its time; and the call-back through the line and caller ID the call used. No state.
#include "core/api/account_models.h"
#include "core/api/call_record.h"
#include "core/api/profile.h"
#include "core/state/container.h"
#include "features/calls/line_tags.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace kivo::history {

// The translation the views' English words go through (l10n::tr in the app, a table in tests).
using Translate = std::function<QString(const QString&)>;

// Code and dial string of every named phone code, both mapped to the name (English; the
// views translate). A later code wins a shared key.
QMap<QString, QString> serviceCodeNames(const QList<api::PhoneCode>& codes);

// Contains "*" or "#".
bool isServiceCode(const QString& text);
// At most 6 characters, at least one, each a digit, "*" or "#".
bool isExtensionLike(const QString& text);

// The voicemail left during an inbound call: the one carrying its call id, else one from the
// same caller (last 9 digits) within 10 s before the start to 180 s after the end.
std::optional<api::Voicemail> voicemailOfCall(const api::CallRecord& call,
    const std::optional<QList<api::Voicemail>>& voicemail);

// The line (and caller ID) the call came in on or went out with; none when nothing matches.
using CallSender = std::pair<std::optional<api::CallerId>, int>;
std::optional<CallSender> senderOfCall(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call);

// The number shown for a call dialled with a service-code prefix; empty without one.
QString aliasLabel(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call);
// Our number the call used, as the line badges label it.
std::optional<QString> ourNumber(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call);
std::optional<QString> ourOrAlias(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call);
// Gives the recording sheet `ourOrAlias` of the signed-in profile; the root binds it at start.
void bindRecordingOurLine(state::Container& container);
std::optional<calls::LineTag> lineTag(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call);

enum class DirectionIcon { callEnd, phoneDisabled, phoneMissed, errorOutline, missedCall, incoming, outgoing, dialPad };
DirectionIcon directionIcon(const api::CallRecord& call);
// The icon file's base name, as the views' icon folder holds it.
QString directionIconName(DirectionIcon icon);
int directionIconSize(const api::CallRecord& call);

// The clock time for a call of today, else the day heading (English words).
QString whenText(const QDateTime& time, const QDateTime& now);

// Dials the call's number again through the line and caller ID it used, else the active line.
void callBack(state::Container& container, const api::CallRecord& call);

} // namespace kivo::history
