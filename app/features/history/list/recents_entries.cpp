/*
 * Turns the filtered calls into the rows of the list. mergeRepeatedCalls joins neighbouring calls
 * into groups, collapseRooms takes such entries and gathers each room's calls into one, and
 * roomFacts sums up a room entry. Entries hold positions, not calls, so these steps must be given
 * the same prepared list the positions were made from.
 */
#include "recents_entries.h"

#include "core/recording/recording_rules.h"
#include <QHash>
#include <QSet>

namespace kivo::history {

namespace {

// The conference bridge shows up as a party named "r" and eight digits; it is nobody to show.
bool isRoomParty(const QString& number)
{
    // The size test comes first because front must not be called on an empty string.
    if (number.size() != 9 || number.front() != u'r')
        return false;
    for (qsizetype i = 1; i < number.size(); ++i) {
        const char16_t u = number.at(i).unicode();
        if (u < u'0' || u > u'9')
            return false;
    }
    return true;
}

} // namespace

QList<RecentsEntry> mergeRepeatedCalls(const QList<PreparedCall>& calls, const QList<qsizetype>& passing, bool merge)
{
    QList<RecentsEntry> out;
    out.reserve(passing.size());
    RecentsEntry run;
    auto flush = [&] {
        if (run.calls.isEmpty())
            return;
        run.kind = run.calls.size() > 1 ? RecentsEntry::group : RecentsEntry::call;
        out.append(std::move(run));
        // Starts the next run from a fresh entry, as a moved-from one has no defined content.
        run = RecentsEntry{};
    };
    for (const qsizetype i : passing) {
        if (!run.calls.isEmpty()) {
            // Comparing with the run's first call is enough, since each member matched it. Just
            // neighbours merge: keys A, A, B, A on one day give a group of two and two single
            // calls.
            const PreparedCall& first = calls[run.calls.front()];
            const PreparedCall& next = calls[i];
            // Unknown and anonymous callers share the empty key but are not one party.
            if (!merge || first.day != next.day || next.key.isEmpty() || first.key != next.key)
                flush();
        }
        run.calls.append(i);
    }
    // The last run has no following call to close it.
    flush();
    return out;
}

QList<RecentsEntry> collapseRooms(const QList<PreparedCall>& calls, const QList<RecentsEntry>& entries)
{
    // Gathered over the whole list first, so a room's entry is complete where its first call
    // stands.
    QHash<QString, QList<qsizetype>> rooms;
    for (const RecentsEntry& e : entries) {
        for (const qsizetype i : e.calls) {
            if (calls[i].call.roomId)
                rooms[*calls[i].call.roomId].append(i);
        }
    }
    if (rooms.isEmpty())
        return entries;

    QList<RecentsEntry> out;
    out.reserve(entries.size());
    QSet<QString> placed;
    auto putCall = [&](qsizetype i) {
        const std::optional<QString>& room = calls[i].call.roomId;
        if (!room) {
            out.append(RecentsEntry{RecentsEntry::call, {i}, {}});
        } else if (!placed.contains(*room)) {
            placed.insert(*room);
            out.append(RecentsEntry{RecentsEntry::room, rooms.value(*room), *room});
        }
    };
    for (const RecentsEntry& e : entries) {
        bool holdsRoomCall = false;
        for (const qsizetype i : e.calls)
            holdsRoomCall = holdsRoomCall || calls[i].call.roomId.has_value();
        if (!holdsRoomCall) {
            out.append(e);
            continue;
        }
        // A group with a room call is taken apart: a, b in room R, and c become a, R and c, and a
        // later call of R adds nothing.
        for (const qsizetype i : e.calls)
            putCall(i);
    }
    return out;
}

RoomFacts roomFacts(const QList<PreparedCall>& calls, const RecentsEntry& room)
{
    RoomFacts facts;
    if (room.calls.isEmpty())
        return facts;
    // Reads the start from the last position, so a room's calls must be listed newest first. The
    // backward loop then collects the numbers oldest first.
    facts.startedAt = calls[room.calls.back()].call.startedAt;
    QDateTime end = facts.startedAt;
    for (auto it = room.calls.crbegin(); it != room.calls.crend(); ++it) {
        const api::CallRecord& c = calls[*it].call;
        const QDateTime callEnd = c.startedAt.addSecs(c.duration.count());
        // The latest end counts, not that of the newest call: a call of 600 s and one of 30 s
        // begun 60 s later give a length of 600 s.
        if (callEnd > end)
            end = callEnd;
        if (!isRoomParty(c.number) && !facts.numbers.contains(c.number))
            facts.numbers.append(c.number);
        facts.recorded = facts.recorded || recording::hasPlayableRecording(c);
    }
    facts.length = std::chrono::seconds(facts.startedAt.secsTo(end));
    return facts;
}

} // namespace kivo::history
