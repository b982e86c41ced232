#pragma once
// The home shell's world for view tests and the gallery's view fixtures, from one JSON
// object: a signed-in session (with or without an account), the counts behind the badges, the
// registration of the lines, the user's presence, the calls, a recording that plays on and a
// call on another device. Nothing reaches a server.
//
//   {
//     "account": true,                       // false: signed in without a profile
//     "displayName": "Sara Ahmadi", "username": "sara", "organisation": "Acme", "avatarVersion": 0,
//     "lines": [{"id": 1, "extension": "101", "number": "02191001001", "callerIds": [...],
//                "sip": true}],              // as the server sends them; "sip": true registers
//     "sip": {"registration": "registered", "lines": {"1": "registered"}},
//     "presence": "available", "until": 0,
//     "badges": {"missed": 3, "voicemail": 2, "feedback": 1, "chat": 2},
//     "section": "contacts",                 // the navigation state
//     "calls": [{"id": "a", "phase": "active", "direction": "incoming"}],   // the first is current
//     "playback": {"title": "Reza Karimi", "number": "102", "playing": true, "position": 45,
//                  "duration": 120, "viewing": 0},
//     "callElsewhere": true,
//     "callerPane": true,
//     // What the global search finds; with any of them, the device's contacts and the phone
//     // codes are empty. Times are local, as "2026-12-15T09:30".
//     "directory": [{"displayName": "Reza Karimi", "extension": "102", "username": "reza",
//                    "presence": "available"}],
//     "directoryLive": false,                // the server reports no presence (default true)
//     "history": [{"id": "h1", "number": "09121234567", "direction": "inbound", "answered": false,
//                  "originName": "Front desk", "at": "2026-12-15T09:30"}],
//                  // also "active", "outcome" ("BUSY"), "recordings", "ai", "answeredBy" (a
//                  // colleague's name, "" for one unnamed), "roomId" and "duration" (seconds);
//                  // "ago" (minutes before now) in place of "at"; every number's caller
//                  // page holds these calls too
//     "historyMore": false,                 // the caller pages' history has older pages
//     "voicemail": [{"id": "v1", "name": "Reza Karimi", "number": "102", "at": "2026-12-14T17:05"}]
//                  // or "ago" (minutes before now) in place of "at"
//   }
#include "core/state/container.h"

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

namespace kivo::fakes {

// Installs the world into a container before anything reads it.
void useHomeWorld(state::Container& container, const QJsonObject& world);
// Changes the parts of the world given, in a container that already uses it.
void changeHomeWorld(state::Container& container, const QJsonObject& change);

// For QML tests: FakeHome.change({calls: [...]}) changes the world of the test's container.
class FakeHomeObject : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void change(const QVariantMap& change);
};

} // namespace kivo::fakes
