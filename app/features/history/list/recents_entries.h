#pragma once
// The entries of the Calls list built from the calls that passed the filter: repeated calls of
// one day merged into a group, and the calls of a conference room folded into one room entry
// where its newest call stood. Entries hold positions in the prepared calls, not copies.
#include "call_filter.h"

#include <QList>
#include <QString>
#include <chrono>

namespace kivo::history {

struct RecentsEntry {
    enum Kind { call, group, room };
    Kind kind = call;
    QList<qsizetype> calls; // newest first; one for `call`, two or more for `group`
    QString roomId;         // for `room`

    bool operator==(const RecentsEntry&) const = default;
};

// Runs of consecutive calls with the same non-empty key on one local calendar day become
// groups; with `merge` off every call is its own entry.
QList<RecentsEntry> mergeRepeatedCalls(const QList<PreparedCall>& calls, const QList<qsizetype>& passing, bool merge);

// Every call with a room id goes into its room's entry, which stands where the room's first
// (newest) call stood; a group holding a room's call is dissolved into single calls.
QList<RecentsEntry> collapseRooms(const QList<PreparedCall>& calls, const QList<RecentsEntry>& entries);

// What a room entry shows of its calls.
struct RoomFacts {
    QDateTime startedAt;              // of the oldest call
    std::chrono::seconds length{0};   // from the oldest start to the latest end of any call
    QStringList numbers;              // oldest first, each once, without the rooms' own "r" + 8 digits
    bool recorded = false;
};
RoomFacts roomFacts(const QList<PreparedCall>& calls, const RecentsEntry& room);

} // namespace kivo::history
