#pragma once
// The server data the screens share besides the history: the directory, conference rooms,
// calls on the user's other devices, voicemail, service codes, the user's own presence status
// and signed-in devices. Each follows the session's client (empty when signed out) and fetches
// again when the server announces a change of its kind of data.
#include "core/api/kivo_api.h"
#include "core/state/container.h"

#include <QList>
#include <QString>
#include <optional>

namespace kivo::data {

// Reloads on "calls", "status", "configuration", "directory", "connected".
extern const state::AsyncProvider<api::DirectoryResult> directoryProvider;
// Reloads on "rooms", "calls", "connected". A server without rooms (404) has none.
extern const state::AsyncProvider<QList<api::Room>> roomsProvider;
// Per room ID, released when unwatched; reloads on "rooms". Signed out it fails ("Signed out").
extern const state::Family<QString, state::AsyncProvider<api::Room>> roomProvider;
// Reloads on "calls", "connected". A server error gives an empty list (no offer to take a call over).
extern const state::AsyncProvider<QList<api::LiveCall>> otherDeviceCallsProvider;
// Reloads on "voicemail", "connected".
extern const state::AsyncProvider<QList<api::Voicemail>> voicemailProvider;
// Reloads on "configuration", "voicemail", "connected". A server error gives an empty list.
extern const state::AsyncProvider<QList<api::PhoneCode>> phoneCodesProvider;
// Reloads on "status", "connected", and 2 s after the status's end. A time-limited status the
// server keeps without an end is re-sent once per session to end at 08:00 tomorrow.
extern const state::AsyncProvider<api::OwnStatus> ownStatusProvider;
// Reloads on "devices", "connected".
extern const state::AsyncProvider<api::SignedInDevices> signedInDevicesProvider;
// The new voicemails in the current (or last loaded) list; none while that is not known
// (countKnown in load_retry.h).
extern const state::Provider<std::optional<int>> unreadVoicemailProvider;

} // namespace kivo::data
