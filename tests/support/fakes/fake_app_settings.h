#pragma once
// The world of the app-wide settings pages for views without a host, a media engine or a call
// engine: the audio devices, the host's answers about phone links, starting at login and the
// version, and the engine's status and log. Filled from a JSON object:
//
//   {"devices": [{"id": "default", "kind": "audioinput", "label": "Built-in"}], "listError": "...",
//    "isDefault": false, "atLogin": true, "version": "1.4.0 (140)",
//    "registration": "registered" | "registering" | "failed", "error": "...",
//    "server": "wss://pbx.example.com:7443/ws", "log": ["09:30:01  Registered line 101"]}
//
// A key left out leaves the host without an answer (no, empty) or the engine idle.
#include "core/state/container.h"

#include <QJsonObject>

namespace kivo::fakes {

void useFakeAppSettings(state::Container& container, const QJsonObject& world);

} // namespace kivo::fakes
