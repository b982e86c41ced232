/*
 * Holds the rules for naming a room, for turning its recordings into call records that a player
 * can take, and for summing up the calls that belong to it. playableRecord builds on mixedRecord
 * and gives up the single audio path when the recording has separate tracks; recordingLayers then
 * supplies a path for each person. The functions that take a list of calls expect it newest first.
 */
#include "room_rules.h"

#include "core/l10n/digits.h"
#include "core/l10n/translation.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace kivo::history {

using namespace Qt::StringLiterals;

QString roomTitle(const QStringList& names)
{
    const QString andWord = u" "_s + l10n::tr(u"and"_s) + u" "_s;
    switch (names.size()) {
    case 0:
        return l10n::tr(u"Conference"_s);
    case 1:
        return names[0];
    case 2:
        return names[0] + andWord + names[1];
    case 3:
        return names[0] + l10n::tr(u", "_s) + names[1] + andWord + names[2];
    // From four names on, two are shown and the rest counted: five names give "A, B +3". Only the
    // count is put in local digits; the names stay as they are.
    default:
        return names[0] + l10n::tr(u", "_s) + names[1] + u" +"_s
            + l10n::localDigits(QString::number(names.size() - 2));
    }
}

QString roomRecordingTitle(const api::Room& room)
{
    return room.name.isEmpty() ? l10n::tr(u"Conference"_s) : room.name;
}

api::CallRecord mixedRecord(const api::Room& room, const api::RoomRecording& recording,
                            const std::optional<QString>& audioPath, const QDateTime& now)
{
    api::CallRecord record;
    record.id = u"room-"_s + recording.id;
    // Falls back from the recording's start to the room's, and then to `now`, so the record has a
    // start time even when the server gave none.
    record.startedAt = recording.startedAt.value_or(room.startedAt.value_or(now));
    record.duration = recording.duration;
    record.direction = api::CallRecordDirection::internal;
    record.number = QString();
    record.answered = true;
    record.recordings = {u"mixed"_s};
    // The engine streams a record of this kind from its own path rather than downloading it.
    record.kindLabel = u"Conference recording"_s;
    record.audioPath = audioPath;
    return record;
}

api::CallRecord playableRecord(const api::Room& room, const api::RoomRecording& recording,
                               const std::optional<QString>& audioPath, const QDateTime& now)
{
    api::CallRecord record = mixedRecord(room, recording, audioPath, now);
    if (!recording.tracks.isEmpty()) {
        // Layers come with their own paths; a layered record has none of its own.
        record.id = u"room-"_s + recording.id + u"-layers"_s;
        // Clearing the path drops whatever the caller passed in, so the mixed audio isn't taken
        // for a layered record's source.
        record.audioPath.reset();
    }
    return record;
}

QList<std::pair<QString, QString>> recordingLayers(const api::RoomRecording& recording,
                                                   const QString& recordingPath)
{
    QList<std::pair<QString, QString>> layers;
    QSet<QString> seen;
    // The first track of a participant decides the layer's place, so the layers follow the order
    // of the tracks.
    for (const api::RoomTrack& track : recording.tracks) {
        // Two tracks of one person would be two players fighting over one layer's volume.
        if (seen.contains(track.participant))
            continue;
        seen.insert(track.participant);
        // The participant goes into a query value, so characters such as "&" or "+" must be
        // encoded or they would change the query's meaning.
        layers.append({track.participant,
                       recordingPath + u"/mix?with="_s
                           + QString::fromLatin1(QUrl::toPercentEncoding(track.participant))});
    }
    return layers;
}

QStringList roomCallNumbers(const QList<api::CallRecord>& calls)
{
    // Matches "r" followed by exactly eight digits, the form of a room's own number. Such an entry
    // names the room and not a person, so it is left out. Being static, the pattern is built once.
    static const QRegularExpression roomNumber(u"^r\\d{8}$"_s);
    QStringList numbers;
    // Walks the list backwards to get the oldest call first. A number that was called repeatedly
    // keeps the place of its oldest call.
    for (auto call = calls.crbegin(); call != calls.crend(); ++call) {
        if (!numbers.contains(call->number) && !roomNumber.match(call->number).hasMatch())
            numbers << call->number;
    }
    return numbers;
}

std::chrono::seconds roomCallsLength(const QList<api::CallRecord>& calls)
{
    if (calls.isEmpty())
        return std::chrono::seconds(0);
    QDateTime end;
    // The newest call need not end last, so every end is compared. With calls at 10:05 for 60 s
    // and 10:00 for 600 s, the ends are 10:06 and 10:10, and the length is 600 s from the oldest
    // start.
    for (const api::CallRecord& call : calls) {
        const QDateTime callEnd = call.startedAt.addSecs(call.duration.count());
        if (!end.isValid() || callEnd > end)
            end = callEnd;
    }
    return std::chrono::seconds(calls.last().startedAt.secsTo(end));
}

QList<api::RoomParticipant> callAgainCandidates(const api::Room& room)
{
    QList<api::RoomParticipant> candidates;
    QSet<QString> numbers;
    for (const api::RoomParticipant& p : room.participants) {
        // Leaves out whoever can't or needn't be rung: the user, people without a number, and a
        // number already listed. Each number therefore appears once, with the first participant
        // who has it, so picking by number stays unambiguous.
        if (p.you || p.number.isEmpty() || numbers.contains(p.number))
            continue;
        numbers.insert(p.number);
        candidates.append(p);
    }
    return candidates;
}

} // namespace kivo::history
