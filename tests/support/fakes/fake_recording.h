#pragma once
// The recording engine for views without a server or a sound card: players that load at once
// and move only when told (a seek, the fixture's position), recordings already in the media
// cache so that the waveforms decode, and the engine holding a call as the fixture says.
//
//   {"waves": {"c-1": {"in": "early", "out": "late"}, "vm-2": {"mixed": "even"}},
//    "open": {"call": {"id": "c-1", "recordings": ["in", "out"], "duration": 95, ...},
//             "title": "Reza Karimi", "playing": true, "position": 38, "channel": "out"}}
//
// A wave is "early" (talk in the first half), "late" (the second half), "turns" (talk in short
// spells, the spells of "early" and "late" taking turns) or "even" (talk throughout); the
// recordings are 95 s long unless "length" (seconds) says otherwise.
#include "core/state/container.h"

#include <QJsonObject>
#include <QStringList>

namespace kivo::fakes {

void useFakeRecording(state::Container& container, const QJsonObject& recording);
// What the fake players were asked, one "<player id> <what>" line each (play, pause, seek N,
// rate R), oldest first.
QStringList fakeRecordingLog(state::Container& container);

} // namespace kivo::fakes
