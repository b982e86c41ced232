#pragma once
// The signed-in session's server events, and the counters that data providers reload on.
#include "core/state/container.h"

#include <QString>

namespace kivo::data {

// One event of the stream: its name. `seq` tells two events of the same name apart, so
// that every event reaches listeners.
struct KivoEvent {
    QString name;
    quint64 seq = 0;
    // "connected" only: whether events may have been missed that data fetched at sign-in does
    // not hold, so the providers fetch again. True for every reconnection and for a first
    // connection that took longer than kFreshConnection; a stream that connects at once after
    // sign-in is as fresh as the first fetches, which run at the same moment.
    bool catchUp = true;
    bool operator==(const KivoEvent&) const = default;
};

inline constexpr qint64 kFreshConnectionMs = 5000;

// The events of the signed-in session's stream. Signed out: no events (loading for ever).
// A 401 or "signed-out" ends it with the error KivoApiException "Signed out" (status 401); the
// session area listens for that error and ends the session on this device. A new session closes
// the old stream and opens a new one. A change of network or a wake from sleep
// (networkWatchProvider) makes the stream reconnect at once.
extern const state::AsyncProvider<KivoEvent> kivoEventsProvider;

} // namespace kivo::data
