#pragma once
// What a room row of the Calls list shows beyond its calls: whose faces and names (the numbers
// of the loaded calls, else the room's own people once it has loaded), whether the room is
// still live, its second line, and the lines of the sheet that calls everyone again.
#include "core/api/directory_models.h"
#include "core/api/room.h"
#include "core/platform/device_contacts.h"
#include "features/history/call_facts.h"

#include <QList>
#include <QString>
#include <chrono>

namespace kivo::history {

struct RoomFace {
    QString name;
    QString number;
    bool operator==(const RoomFace&) const = default;
};

// `numbers`: the other parties of the loaded calls, oldest first. Only when there is none do
// the room's participants other than the user stand in (none until `room` has loaded).
QList<RoomFace> roomRowFaces(const QStringList& numbers, const platform::ContactNames& names, const api::Room* room,
                             const Translate& tr);

// The room is in the list of rooms and has not ended (roomIsLive).
bool roomLive(const QList<api::Room>& rooms, const QString& roomId);

// "Live · Conference" while live, else "Conference · <length>" (translated word by word).
QString roomRowLine(bool live, std::chrono::seconds length, const Translate& tr);

// How the call-again sheet names a candidate: the colleague with the candidate's extension,
// else the name the server gave, as it is (never translated), else the number.
QString callAgainName(const api::RoomParticipant& candidate, const QList<api::Colleague>& directory);
// "Ext. 105" for a candidate with an extension (translated), else the number.
QString callAgainSubtitle(const api::RoomParticipant& candidate, const Translate& tr);
// "Last time · <when>[ · <length in words>]"; empty for a room that never started.
QString callAgainLastTime(const api::Room& room, const QDateTime& now, const Translate& tr);

} // namespace kivo::history
