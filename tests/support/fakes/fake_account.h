#pragma once
// The account's server data for the settings' view tests and gallery fixtures, on top of a
// signed-in world (fake_home.h): the signed-in devices and the phone codes, as the server
// sends them. Nothing reaches a server.
//
//   {
//     "devices": {"devices": [{"id": "d1", "name": "Work laptop", "platform": "linux", "current": true,
//                              "appVersion": "1.4.0", "lastSeenAt": 1765900000, ...}],
//                 "canAdd": true, "canSignOut": true, "limit": 5},
//     "devicesFail": 404,           // the devices request fails with this status instead
//     "codes": [{"code": "*72", "name": "Forward calls", "number": "0215550", "label": "Front desk"}]
//   }
// Times ("lastSeenAt", "createdAt") may be written as "now-600": seconds before this moment.
#include "core/state/container.h"

#include <QJsonObject>

namespace kivo::fakes {

void useAccountWorld(state::Container& container, const QJsonObject& world);

} // namespace kivo::fakes
