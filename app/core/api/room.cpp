/*
 * Builds a Room and everything in it from the server's JSON. Room::fromJson reads the room's own
 * fields, then passes each recording and participant to its type's fromJson, and RoomRecording
 * does the same for its tracks. Times other than talk spans go through Room::time, which tells a
 * value of the wrong type, a failure, from one that is merely absent or out of range.
 */
#include "room.h"

#include "json_read.h"

#include <QJsonArray>

namespace kivo::api {

using namespace Qt::Literals::StringLiterals;

std::optional<QDateTime> Room::time(const QJsonValue& value, QLatin1StringView key)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble())
        json::fail(key, "is not a number");
    const double seconds = value.toDouble();
    // Written as a negation so that NaN would also give none. The upper bound keeps the cast to
    // qint64 in range; a fraction is cut off, so 1700000000.9 becomes 1700000000.
    if (!(seconds >= 1) || seconds > 1e13)
        return std::nullopt;
    return json::localTime(qint64(seconds));
}

RoomParticipant RoomParticipant::fromJson(const QJsonObject& o)
{
    RoomParticipant p;
    p.id = json::textForm(o.value("id"_L1), "id"_L1, u"null"_s);
    p.number = json::text(o, "number"_L1, {});
    p.name = json::text(o, "name"_L1, {});
    p.extension = json::text(o, "extension"_L1, {});
    p.you = json::boolean(o, "you"_L1, false);
    p.host = json::boolean(o, "host"_L1, false);
    p.muted = json::boolean(o, "muted"_L1, false);
    p.talking = json::boolean(o, "talking"_L1, false);
    p.joinedAt = Room::time(o.value("joinedAt"_L1), "joinedAt"_L1);
    p.leftAt = Room::time(o.value("leftAt"_L1), "leftAt"_L1);
    for (const QJsonValue& item : json::array(o, "talk"_L1, {})) {
        const QJsonArray span = item.toArray();
        // An entry that is not a two-element list is skipped, but a pair holding anything other
        // than numbers is an error. That check also comes before the dereferences below, which
        // need a number on both sides. For example, [1000, 2500] is a span of 1.5 seconds.
        if (!item.isArray() || span.size() != 2)
            continue;
        if (!span[0].isDouble() || !span[1].isDouble())
            json::fail("talk"_L1, "holds a span that is not two numbers");
        p.talk.append({QDateTime::fromMSecsSinceEpoch(*json::clampedNumber(span[0])),
                       QDateTime::fromMSecsSinceEpoch(*json::clampedNumber(span[1]))});
    }
    return p;
}

RoomTrack RoomTrack::fromJson(const QJsonObject& o)
{
    RoomTrack t;
    t.participant = json::textForm(o.value("participant"_L1), "participant"_L1, u"null"_s);
    // Both results are discarded; a track keeps only its participant.
    json::maybeTruncated(o, "offsetMs"_L1);
    json::maybeTruncated(o, "durationMs"_L1);
    return t;
}

RoomRecording RoomRecording::fromJson(const QJsonObject& o)
{
    RoomRecording r;
    r.id = json::textForm(o.value("id"_L1), "id"_L1, u"null"_s);
    r.startedAt = Room::time(o.value("startedAt"_L1), "startedAt"_L1);
    r.duration = json::duration(o, "duration"_L1);
    for (const QJsonObject& item : json::objectsOnly(o, "tracks"_L1))
        r.tracks.append(RoomTrack::fromJson(item));
    return r;
}

// Returns a copy of the first matching track, or none. The argument must be in the text form that
// RoomTrack::fromJson stores, because the comparison is exact.
std::optional<RoomTrack> RoomRecording::trackOf(const QString& participant) const
{
    for (const RoomTrack& t : tracks) {
        if (t.participant == participant)
            return t;
    }
    return std::nullopt;
}

Room Room::fromJson(const QJsonObject& o)
{
    Room r;
    // Like a recording, a room or a person without an id is read as "null" rather than failing
    // the whole list it came in.
    r.id = json::textForm(o.value("id"_L1), "id"_L1, u"null"_s);
    r.name = json::text(o, "name"_L1, {});
    r.startedAt = time(o.value("startedAt"_L1), "startedAt"_L1);
    r.endedAt = time(o.value("endedAt"_L1), "endedAt"_L1);
    r.recording = json::boolean(o, "recording"_L1, false);
    json::maybeText(o, "kind"_L1);
    json::maybeText(o, "owner"_L1);
    json::maybeText(o, "ownerName"_L1);
    // Without a "you" object the three flags stay false and callIds stays empty. As callIds is a
    // set, a repeated id is kept once.
    if (auto you = json::maybeObject(o, "you"_L1)) {
        r.host = json::boolean(*you, "host"_L1, false);
        r.canRecord = json::boolean(*you, "canRecord"_L1, false);
        r.mustRecord = json::boolean(*you, "mustRecord"_L1, false);
        for (const QJsonValue& id : json::array(*you, "callIds"_L1, {}))
            r.callIds.insert(json::textForm(id, "callIds"_L1, u"null"_s));
    }
    for (const QJsonObject& item : json::objects(o, "recordings"_L1, false))
        r.recordings.append(RoomRecording::fromJson(item));
    for (const QJsonObject& item : json::objects(o, "participants"_L1, false))
        r.participants.append(RoomParticipant::fromJson(item));
    return r;
}

// Copies the participants not flagged as "you", in their order; if nobody carries the flag, the
// result is the full list.
QList<RoomParticipant> Room::others() const
{
    QList<RoomParticipant> out;
    for (const RoomParticipant& p : participants) {
        if (!p.you)
            out.append(p);
    }
    return out;
}

} // namespace kivo::api
