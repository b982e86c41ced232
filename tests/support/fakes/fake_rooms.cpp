/*
 * Puts one room and a set of transcripts behind the providers that would otherwise load them.
 * serverRoom rewrites the compact form, where times are offsets from the room's start, into the
 * server's form, and the ordinary fromJson parser reads the result. Overrides are made per room id
 * and per transcript key, so ids that are not named keep their usual provider.
 */
#include "fake_rooms.h"

#include "core/data/data_providers.h"
#include "features/history/rooms/transcript_provider.h"

#include <QDateTime>
#include <QJsonArray>
#include <stdexcept>

namespace kivo::fakes {

namespace {

using namespace Qt::StringLiterals;

// The server's form: times in seconds since the epoch, talk spans in milliseconds.
QJsonObject serverRoom(const QJsonObject& o)
{
    // The start is counted back from the current time, one hour by default. With "ago" 3600, a
    // participant with "joined" 60 gets a joinedAt 3540 seconds before now.
    const qint64 start = QDateTime::currentSecsSinceEpoch() - o.value(u"ago"_s).toInteger(3600);
    const auto at = [start](const QJsonValue& offset) { return QJsonValue(double(start) + offset.toDouble()); };
    QJsonObject room{{u"id"_s, o.value(u"id"_s)}, {u"name"_s, o.value(u"name"_s)}, {u"startedAt"_s, at(0)}};
    // Without "ended" the key is left out altogether rather than set to zero, so the room has no
    // end time.
    if (o.contains(u"ended"_s))
        room.insert(u"endedAt"_s, at(o.value(u"ended"_s)));
    QJsonArray people;
    for (const QJsonValue& v : o.value(u"participants"_s).toArray()) {
        QJsonObject p = v.toObject();
        // take removes the short key as its value is converted, so the participant carries only
        // the server's name for it. Keys not handled here pass through unchanged.
        if (p.contains(u"joined"_s))
            p.insert(u"joinedAt"_s, at(p.take(u"joined"_s)));
        if (p.contains(u"left"_s))
            p.insert(u"leftAt"_s, at(p.take(u"left"_s)));
        QJsonArray talk;
        // Span ends are offsets in seconds too, but come out as milliseconds since the epoch: with
        // a start of 1000, [10, 15] becomes [1010000, 1015000]. A participant without "talk" gets
        // an empty list.
        for (const QJsonValue& span : p.take(u"talk"_s).toArray())
            talk.append(QJsonArray{(start + span[0].toDouble()) * 1000, (start + span[1].toDouble()) * 1000});
        p.insert(u"talk"_s, talk);
        people.append(p);
    }
    room.insert(u"participants"_s, people);
    QJsonArray recordings;
    for (const QJsonValue& v : o.value(u"recordings"_s).toArray()) {
        const QJsonObject r = v.toObject();
        QJsonArray tracks;
        // Tracks are given as bare participant values and wrapped into objects here. A recording
        // without "start" begins with the room.
        for (const QJsonValue& t : r.value(u"tracks"_s).toArray())
            tracks.append(QJsonObject{{u"participant"_s, t}});
        recordings.append(QJsonObject{{u"id"_s, r.value(u"id"_s)}, {u"startedAt"_s, at(r.value(u"start"_s))},
                                      {u"duration"_s, r.value(u"duration"_s)}, {u"tracks"_s, tracks}});
    }
    room.insert(u"recordings"_s, recordings);
    return room;
}

// Resolves at once with a copy of the value, so the view has no loading state.
template <class T>
std::shared_ptr<const state::ProviderBase> settled(const QString& name, T value)
{
    return std::make_shared<state::AsyncProvider<T>>(name, [value](state::Ref&, state::Resolver<T> done) { done(value); });
}

} // namespace

void useFakeRooms(state::Container& c, const QJsonObject& fixture)
{
    if (fixture.contains(u"room"_s)) {
        const QJsonObject o = fixture.value(u"room"_s).toObject();
        const QString id = o.value(u"id"_s).toString();
        const auto& provider = data::roomProvider(id);
        // Fails through the resolver instead of throwing, so the view meets an ordinary load
        // error. The flag is read only when a "room" is given, since its id selects the provider.
        if (fixture.value(u"roomFails"_s).toBool()) {
            c.overrideWith(provider, std::make_shared<state::AsyncProvider<api::Room>>(
                                         provider.name(), [](state::Ref&, state::Resolver<api::Room> done) {
                                             done.fail(std::make_exception_ptr(std::runtime_error("Not found")));
                                         }));
        } else {
            c.overrideWith(provider, settled(provider.name(), api::Room::fromJson(serverRoom(o))));
        }
    }
    const QJsonObject transcripts = fixture.value(u"transcripts"_s).toObject();
    for (auto it = transcripts.begin(); it != transcripts.end(); ++it) {
        // Splits at the first slash only: "r1/a/b" gives "r1" and "a/b", and a key without a slash
        // leaves the second part empty.
        const history::TranscriptKey key{it.key().section(u'/', 0, 0), it.key().section(u'/', 1)};
        const auto& provider = history::transcriptProvider(key);
        c.overrideWith(provider, settled(provider.name(),
                                         std::optional<api::Transcript>(api::Transcript::fromJson(it.value().toObject()))));
    }
}

} // namespace kivo::fakes
