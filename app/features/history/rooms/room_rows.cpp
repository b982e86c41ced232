/*
 * Derives the texts and faces of a room's row in the call list, and of the sheet for calling its
 * people again, from data passed in. Translation comes in as a function, so the results depend on
 * the arguments and the formatters. Two sources feed the faces: the numbers of loaded calls come
 * first, and the room's participants are used when there are none.
 */
#include "room_rows.h"

#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "room_page.h"

namespace kivo::history {

using namespace Qt::StringLiterals;

QList<RoomFace> roomRowFaces(const QStringList& numbers, const platform::ContactNames& names, const api::Room* room,
                             const Translate& tr)
{
    QList<RoomFace> faces;
    for (const QString& number : numbers)
        faces.append({names[number].value_or(number), number});
    // The two sources are never mixed: a single number from the calls is enough to leave the
    // participants out. A null room simply gives no faces.
    if (!faces.isEmpty() || !room)
        return faces;
    for (const api::RoomParticipant& p : room->participants) {
        if (p.you)
            continue;
        // The device's contact name wins over the name the server sent. A missing or empty one
        // falls through to the server's name, then the number, then the fixed text.
        QString name = names[p.number].value_or(QString());
        if (name.isEmpty())
            name = !p.name.isEmpty() ? p.name : !p.number.isEmpty() ? p.number : tr(u"No caller ID"_s);
        faces.append({name, p.number});
    }
    return faces;
}

bool roomLive(const QList<api::Room>& rooms, const QString& roomId)
{
    // The list may still hold a room that has ended: the room's own end decides, as on its page.
    return std::any_of(rooms.cbegin(), rooms.cend(), [&](const api::Room& r) { return r.id == roomId && roomIsLive(r); });
}

QString roomRowLine(bool live, std::chrono::seconds length, const Translate& tr)
{
    if (live)
        return tr(u"Live"_s) + l10n::partsSeparator + tr(u"Conference"_s);
    return tr(u"Conference"_s) + l10n::partsSeparator + l10n::formatDuration(length);
}

QString callAgainName(const api::RoomParticipant& candidate, const QList<api::Colleague>& directory)
{
    // An empty extension must not be looked up, or it would match a colleague who has none.
    if (!candidate.extension.isEmpty()) {
        for (const api::Colleague& c : directory) {
            if (c.extension == candidate.extension)
                return c.displayName;
        }
    }
    return candidate.name.isEmpty() ? candidate.number : candidate.name;
}

QString callAgainSubtitle(const api::RoomParticipant& candidate, const Translate& tr)
{
    if (candidate.extension.isEmpty())
        return candidate.number;
    // The prefix and the extension are translated as one phrase, so the translator receives the
    // whole of "Ext. 105".
    return tr(u"Ext. "_s + candidate.extension);
}

QString callAgainLastTime(const api::Room& room, const QDateTime& now, const Translate& tr)
{
    if (!room.startedAt)
        return {};
    QString when = tr(l10n::formatWhen(*room.startedAt, now));
    // A room without an end has no length yet, so the line stops after the start time.
    if (room.endedAt)
        when += l10n::partsSeparator + tr(l10n::durationWords(std::chrono::milliseconds(room.startedAt->msecsTo(*room.endedAt))));
    return tr(u"Last time"_s) + l10n::partsSeparator + when;
}

} // namespace kivo::history
