#pragma once
// A conference room and transcripts without a server, for the room views' tests and gallery
// fixtures. Times of the room are seconds from its start, which lies `ago` seconds before now:
//
//   "room": {"id": "room-1", "ago": 7200, "ended": 1500, "participants": [
//              {"id": "p1", "name": "Ann", "number": "0912", "joined": 0, "left": 1500,
//               "talk": [[3, 40.5], [90, 120]], "you": false, "host": true}],
//            "recordings": [{"id": "rec-1", "start": 0, "duration": 1500, "tracks": ["p1"]}]},
//   "transcripts": {"conference/rec-1": {<a transcript as the server sends it>}},
//   "roomFails": true                      // the room cannot be fetched
#include "core/state/container.h"

#include <QJsonObject>

namespace kivo::fakes {

void useFakeRooms(state::Container& container, const QJsonObject& fixture);

} // namespace kivo::fakes
