/*
 * Builds the texts a room page shows from the room's data, and sends the join and call-again
 * requests. The text functions are pure: the directory and the current time are passed in, and
 * optional parts are left out of a line instead of shown blank. The two requests tie the server to
 * the calling engine through expectRoom, and report back through a callback once the server has
 * answered.
 */
#include "room_page.h"

#include "core/api/kivo_api.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/sip/sip_service.h"


namespace kivo::history {

using namespace Qt::StringLiterals;

QString participantName(const api::RoomParticipant& participant, const QList<api::Colleague>& directory)
{
    // Without this check a participant with no extension would match the first colleague who has
    // none either.
    if (!participant.extension.isEmpty()) {
        for (const api::Colleague& c : directory) {
            if (c.extension == participant.extension)
                return c.displayName;
        }
    }
    if (!participant.name.isEmpty())
        return l10n::tr(participant.name);
    if (!participant.number.isEmpty())
        return participant.number;
    return l10n::tr(u"No caller ID"_s);
}

bool roomIsLive(const api::Room& room)
{
    return !room.endedAt.has_value();
}

QString roomStatusLine(const api::Room& room, const QDateTime& now)
{
    QStringList parts{l10n::tr(roomIsLive(room) ? u"Live now"_s : u"Conference"_s)};
    if (room.startedAt)
        parts << l10n::tr(l10n::formatWhen(*room.startedAt, now));
    // A length needs both ends, so a live room's line stops after its start time.
    if (room.startedAt && room.endedAt)
        parts << l10n::formatDurationWords(std::chrono::milliseconds(room.startedAt->msecsTo(*room.endedAt)));
    return parts.join(l10n::partsSeparator);
}

QString participantSubtitle(const api::RoomParticipant& participant)
{
    QStringList parts;
    if (participant.host)
        parts << l10n::tr(u"Host"_s);
    if (participant.joinedAt)
        parts << l10n::tr(u"Joined"_s) + u" "_s + l10n::formatClock(*participant.joinedAt);
    if (participant.leftAt)
        parts << l10n::tr(u"Left"_s) + u" "_s + l10n::formatClock(*participant.leftAt);
    return parts.join(l10n::partsSeparator);
}

QStringList pickedNumbers(const QList<api::RoomParticipant>& candidates, const QSet<QString>& picked)
{
    // Walking the candidates instead of the set gives a stable order, since a QSet has none. A
    // picked number that is no longer among the candidates drops out.
    QStringList numbers;
    for (const api::RoomParticipant& c : candidates) {
        if (picked.contains(c.number))
            numbers << c.number;
    }
    return numbers;
}

void joinRoom(const std::shared_ptr<api::KivoApi>& api, const std::shared_ptr<sip::SipService>& sip, const QString& roomId,
              std::function<void(QString text, bool failed)> done)
{
    // Returns without calling `done`, so a caller can't count on an answer to every call.
    if (!api || !sip)
        return;
    sip->expectRoom(roomId);
    api->roomJoin(roomId, [done](api::ApiResult<api::Room> r) {
        done(r ? l10n::tr(u"Joining the conference…"_s) : r.error().message(), !r);
    });
}

void callAgain(const std::shared_ptr<api::KivoApi>& api, const std::shared_ptr<sip::SipService>& sip, const QString& roomId,
               const QStringList& numbers, std::function<void(QString text, bool failed)> done)
{
    if (!api || !sip || numbers.isEmpty())
        return;
    // The weak pointer keeps a pending request from holding the engine alive. If the engine is
    // gone when the answer comes, `done` still reports the outcome.
    api->roomAgain(roomId, numbers, [engine = std::weak_ptr(sip), done](api::ApiResult<api::Room> r) {
        // On failure there is no room to read an id from, so this must return before r.value() is
        // touched.
        if (!r)
            return done(r.error().message(), true);
        // The answered room may be a new one: its call is the one to take.
        if (const auto service = engine.lock())
            service->expectRoom(r.value().id);
        done(l10n::tr(u"Calling everyone…"_s), false);
    });
}

} // namespace kivo::history
