/*
 * Runs the "call again" exchange in two steps that share m_room. offer fetches the room, stores it
 * and emits the sheet built by sheetOf; ring takes the numbers picked, matches them against the
 * stored room and uses that room up. Both replies arrive asynchronously and are guarded by a
 * QPointer, since the model can be destroyed while a request is under way.
 */
#include "call_again_model.h"

#include "room_page.h"
#include "room_rows.h"
#include "room_rules.h"

#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "core/state/clock.h"

#include <QPointer>

namespace kivo::history {

using namespace Qt::StringLiterals;

namespace {
QString translated(const QString& english) { return l10n::tr(english); }
} // namespace

void CallAgainModel::offer(const QString& roomId)
{
    const auto api = m_container ? m_container->read(session::apiProvider) : nullptr;
    if (!api)
        return;
    // Who was in the room is the server's latest word, not the cached room's.
    api->room(roomId, [self = QPointer(this)](api::ApiResult<api::Room> r) {
        if (!self)
            return;
        if (!r)
            return Q_EMIT self->failed(r.error().message());
        // Kept so that ring works from the same people the sheet shows; it must be set before
        // offered is emitted, as a handler may call ring straight away.
        self->m_room = r.value();
        Q_EMIT self->offered(self->sheetOf(r.value()));
    });
}

QVariantMap CallAgainModel::sheetOf(const api::Room& room) const
{
    // Stays empty until the directory has settled; the sheet is built without waiting for it.
    QList<api::Colleague> directory;
    if (const auto* d = m_container->read(data::directoryProvider).settled())
        directory = d->people;
    QVariantList candidates;
    for (const api::RoomParticipant& c : callAgainCandidates(room)) {
        candidates.append(QVariantMap{{u"name"_s, l10n::localDigits(callAgainName(c, directory))}, {u"number"_s, c.number},
            {u"subtitle"_s, l10n::localDigits(callAgainSubtitle(c, translated))}});
    }
    // The user's own face closes the cluster: their name and picture.
    QVariantMap you{{u"name"_s, l10n::tr(u"You"_s)}, {u"username"_s, QString()}, {u"version"_s, 0}};
    const auto session = m_container->read(session::sessionProvider);
    // The first test asks whether the session has loaded, the second whether there is one. Failing
    // either, the face stays "You" with no username and version 0.
    if (session.settled() && *session.settled()) {
        const session::PhoneSession& s = **session.settled();
        you[u"name"_s] = s.displayName();
        if (s.profile) {
            you[u"username"_s] = s.profile->username;
            you[u"version"_s] = int(s.profile->avatarVersion);
        }
    }
    const QDateTime now = m_container->read(state::clockProvider)->now();
    return {{u"roomId"_s, room.id}, {u"lastTime"_s, l10n::localDigits(callAgainLastTime(room, now, translated))},
        {u"candidates"_s, candidates}, {u"you"_s, you}};
}

void CallAgainModel::ring(const QStringList& numbers)
{
    // A ring without a stored room does nothing, which also covers a second tap after the first
    // has used the room up.
    if (!m_container || !m_room || numbers.isEmpty())
        return;
    // The candidates' order, whatever order the sheet hands them back in.
    const QStringList picked = pickedNumbers(callAgainCandidates(*m_room), QSet<QString>(numbers.cbegin(), numbers.cend()));
    // The id is copied out first because the reset on the next line destroys the room it belongs
    // to.
    const QString roomId = m_room->id;
    m_room.reset();
    callAgain(m_container->read(session::apiProvider), m_container->read(sip::sipServiceProvider), roomId, picked,
              [self = QPointer(this)](const QString& text, bool failed) {
                  if (self && failed)
                      Q_EMIT self->failed(text);
                  else if (self)
                      Q_EMIT self->toast(text, {});
              });
}

} // namespace kivo::history
