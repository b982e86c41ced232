#pragma once
// What the room views say of a conference room: its title, the records the recording engine
// plays for one of its recordings, and whom "call everyone again" can ring.
#include "core/api/call_record.h"
#include "core/api/room.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace kivo::history {

// "Conference", "Ann", "Ann and Bo", "Ann, Bo and Cy", "Ann, Bo +3": translated, digits
// localised.
QString roomTitle(const QStringList& names);

// The title the engine shows for a room's recording: the room's own name, else "Conference".
QString roomRecordingTitle(const api::Room& room);

// The record that stands for one recording of a room in the engine, which knows recordings by
// record id. The mixed record plays the server's mix of everyone (`audioPath` is the mix's
// path, none when signed out); the playable record is what the room story opens: the layered
// record when the recording has a track per person, else the mixed one.
api::CallRecord mixedRecord(const api::Room& room, const api::RoomRecording& recording,
                            const std::optional<QString>& audioPath, const QDateTime& now);
api::CallRecord playableRecord(const api::Room& room, const api::RoomRecording& recording,
                               const std::optional<QString>& audioPath, const QDateTime& now);

// The layers of a recording with tracks: participant id → the server path of that person's
// track, in track order (the first is the engine's lead). `recordingPath` is the recording's
// own path on the server.
QList<std::pair<QString, QString>> recordingLayers(const api::RoomRecording& recording,
                                                   const QString& recordingPath);

// What a room row reads from the loaded calls of one room (newest first): the other parties'
// numbers from the oldest call on, each once, without the room's own "r" + eight digits
// numbers; and how long the room ran, from the oldest start to the latest end of any call.
QStringList roomCallNumbers(const QList<api::CallRecord>& calls);
std::chrono::seconds roomCallsLength(const QList<api::CallRecord>& calls);

// The people "call everyone again" offers: everyone but the user who has a number, one per
// number (the first with it), in the server's order.
QList<api::RoomParticipant> callAgainCandidates(const api::Room& room);

} // namespace kivo::history
