/*
 * Reads the entries of the colleague directory and the calls on other devices. presenceOf() merges
 * the presence seen by the phone system with the status set by hand, and Colleague::fromJson
 * stores the merged result. LiveCall::fromJson turns elapsed seconds into a start time.
 */
#include "directory_models.h"

#include "json_read.h"

namespace kivo::api {

using namespace Qt::Literals::StringLiterals;

Presence presenceOf(const QJsonObject& entry)
{
    static const std::pair<QLatin1StringView, Presence> names[] = {
        {"available"_L1, Presence::available}, {"occupied"_L1, Presence::occupied},
        {"busy"_L1, Presence::busy}, {"dnd"_L1, Presence::dnd}, {"ringing"_L1, Presence::ringing},
        {"offline"_L1, Presence::offline}, {"unknown"_L1, Presence::unknown}};
    Presence p = Presence::unknown;
    const QString name = json::text(entry, "presence"_L1, {});
    for (const auto& [n, value] : names) {
        if (name == n)
            p = value;
    }
    // Returned before the status is read, so a status set by hand never overrides an unknown
    // presence.
    if (p == Presence::unknown)
        return p;
    const QString status = json::text(entry, "status"_L1, {});
    if (status == "dnd"_L1)
        return Presence::dnd;
    // "available" with status "busy" becomes occupied, and so does "offline"; a presence that is
    // already busy stays busy.
    if (status == "busy"_L1 && p != Presence::busy)
        return Presence::occupied;
    return p;
}

Colleague Colleague::fromJson(const QJsonObject& o)
{
    Colleague c;
    c.extension = json::text(o, "extension"_L1);
    c.username = json::text(o, "username"_L1);
    c.displayName = json::text(o, "displayName"_L1);
    json::integer(o, "extensionId"_L1);
    c.presence = presenceOf(o);
    c.avatarVersion = json::integer(o, "avatarVersion"_L1, 0);
    c.lastSeenAt = json::integer(o, "lastSeenAt"_L1, 0);
    return c;
}

LiveCall LiveCall::fromJson(const QJsonObject& o, const QDateTime& receivedAt)
{
    LiveCall c;
    c.id = json::text(o, "id"_L1);
    c.number = json::text(o, "number"_L1, {});
    c.name = json::text(o, "name"_L1, {});
    // Received at 12:00:30 with 90 seconds reported, the call started at 11:59:00.
    c.startedAt = receivedAt.addSecs(-json::duration(o, "seconds"_L1).count());
    c.app = json::boolean(o, "app"_L1, false);
    return c;
}

} // namespace kivo::api
