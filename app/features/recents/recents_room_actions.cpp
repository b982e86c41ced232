// The room rows' actions of the Calls list: joining a live room, and calling the people of an
// ended one again after the user picked them in a sheet. Answers that come after the view has
// gone are dropped.
#include "recents_model.h"

#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "room_page.h"
#include "room_rows.h"
#include "room_rules.h"

#include <QPointer>

namespace kivo::recents {

namespace {
QString translated(const QString& english) { return l10n::tr(english); }
} // namespace

void RecentsModel::roomAction(int row)
{
    const RecentsEntry* e = entry(row);
    if (!e || e->kind != RecentsEntry::room)
        return;
    const auto api = m_container->read(session::apiProvider);
    const auto sip = m_container->read(sip::sipServiceProvider);
    if (!api || !sip)
        return; // signed out
    QPointer<RecentsModel> self(this);
    const QString roomId = e->roomId;
    if (live(roomId)) {
        joinRoom(api, sip, roomId, [self](const QString& message) {
            if (self)
                Q_EMIT self->toast(message);
        });
        return;
    }
    // The room is fetched afresh: who was in it is the server's latest word.
    api->room(roomId, [self, roomId](api::ApiResult<api::Room> r) {
        if (!self)
            return;
        if (!r)
            return Q_EMIT self->toast(r.error().message());
        self->offerCallAgain(r.value());
    });
}

void RecentsModel::offerCallAgain(const api::Room& room)
{
    const QList<api::RoomParticipant> candidates = callAgainCandidates(room);
    m_callAgain[room.id] = candidates;
    QList<api::Colleague> directory;
    if (const auto* d = m_container->read(data::directoryProvider).settled())
        directory = d->people;
    QVariantList people;
    for (const api::RoomParticipant& c : candidates) {
        people.append(QVariantMap{{QStringLiteral("name"), l10n::localDigits(participantName(c, directory))},
            {QStringLiteral("number"), c.number},
            {QStringLiteral("subtitle"), l10n::localDigits(callAgainSubtitle(c, translated))}});
    }
    Q_EMIT callAgainOffered(QVariantMap{{QStringLiteral("roomId"), room.id},
        {QStringLiteral("lastTime"), l10n::localDigits(callAgainLastTime(room, QDateTime::currentDateTime(), translated))},
        {QStringLiteral("candidates"), people}});
}

QString RecentsModel::roomTitleOf(const QStringList& names) const
{
    return l10n::localDigits(roomTitle(names));
}

void RecentsModel::callRoomAgain(const QString& roomId, const QStringList& picked)
{
    const auto it = m_callAgain.constFind(roomId);
    if (it == m_callAgain.constEnd())
        return;
    // The candidates' order, whatever order they were picked in.
    const QStringList numbers = pickedNumbers(*it, QSet<QString>(picked.cbegin(), picked.cend()));
    m_callAgain.remove(roomId);
    const auto api = m_container->read(session::apiProvider);
    const auto sip = m_container->read(sip::sipServiceProvider);
    if (numbers.isEmpty() || !api || !sip)
        return;
    QPointer<RecentsModel> self(this);
    callAgain(api, sip, roomId, numbers, [self](const QString& message) {
        if (self)
            Q_EMIT self->toast(message);
    });
}

bool RecentsModel::live(const QString& roomId) const
{
    const auto rooms = m_container->read(data::roomsProvider);
    return rooms.settled() && roomLive(*rooms.settled(), roomId);
}

} // namespace kivo::recents
