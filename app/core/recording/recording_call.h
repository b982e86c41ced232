#pragma once
// A call handed through QML to the recording player and its sheet. Views pass the record
// itself, untouched; fixtures and tests may pass a map of the few fields a player reads:
//   {id, number, duration (seconds), recordings, direction ("inbound", "outbound",
//    "internal"), startedAt (ms since the epoch), audioPath, kindLabel, sourceLabel, ourNumber}
#include "core/api/call_record.h"
#include "core/state/container.h"

#include <QDateTime>
#include <QMetaType>
#include <QVariant>
#include <functional>
#include <optional>

Q_DECLARE_METATYPE(kivo::api::CallRecord)

namespace kivo::recording {

QVariant recordingCallValue(const api::CallRecord& call);
// The record in `value`, or one made from a map; an empty record for anything else.
api::CallRecord recordingCallOf(const QVariant& value);

// The sheet's line under the title: the kind ("Recording" for a history call), when it began
// and how long it ran, joined with " · ", translated.
QString recordingDetails(const api::CallRecord& call, const QDateTime& now);

// Which of the user's own numbers a call concerned, for the sheet's line under the details.
// The lines and phone codes are the call history's to read: it binds this at start, and until
// then the sheet names none.
using OurLine = std::function<std::optional<QString>(const api::CallRecord& call)>;
extern const state::Provider<OurLine> recordingOurLineProvider;

// The names of the two sides of a call's recording, by its direction: "in" then "out".
std::pair<QString, QString> sideNames(api::CallRecordDirection direction);

} // namespace kivo::recording
