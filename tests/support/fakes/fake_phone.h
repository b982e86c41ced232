#pragma once
// A signed-in phone for views without a server or a call engine: the lines with their
// registration, the chosen sender, the directory, the dialled numbers, and an engine that
// places no calls. Filled from a JSON object, as gallery fixtures and view tests give it:
//
//   {"lines": [{"id": 1, "extension": "101", "number": "02191001001", "label": "Office",
//               "registered": true, "callerIds": [{"number": "02191001001", "label": "Office"}]}],
//    "active": {"line": 1, "callerId": "02191001001"},
//    "registration": "registered" | "registering" | "failed", "error": "...",
//    "people": [{"name": "Reza Karimi", "extension": "102", "username": "reza"}],
//    "dialled": ["102"]}
#include "core/state/container.h"

#include <QJsonObject>

namespace kivo::fakes {

void useFakePhone(state::Container& container, const QJsonObject& phone);

} // namespace kivo::fakes
