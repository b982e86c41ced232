/*
 * Presents one room to QML by reading shared providers each time a property is asked for, and
 * keeps no copy of the room itself. Changes to the directory, the session or the room all emit the
 * single changed signal, on which QML reads the properties again. setRoomId picks the room that
 * room() looks up, and nearly every getter starts from room(), giving an empty value until it has
 * loaded. Joining is passed on to joinRoom, whose outcome returns as a failed or toast signal.
 */
#include "room_page_model.h"

#include "features/history/caller_target.h"
#include "room_page.h"
#include "room_rules.h"

#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "core/state/clock.h"

#include <QPointer>

namespace kivo::history {

using namespace Qt::StringLiterals;

RoomPageModel::RoomPageModel(QObject* parent)
    : RoomPageModel(state::Container::app(), parent)
{
}

RoomPageModel::RoomPageModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    // Without a container there is nothing to observe. The methods that use one directly check for
    // it again or go through room(), which is empty in that case.
    if (!m_container)
        return;
    emitOnChange(data::directoryProvider, &RoomPageModel::changed);
    emitOnChange(session::sessionProvider, &RoomPageModel::changed);
}

RoomPageModel::~RoomPageModel() = default;

void RoomPageModel::setRoomId(const QString& id)
{
    // Setting the same id again keeps the current subscription and emits nothing.
    if (id == m_roomId || !m_container)
        return;
    m_roomId = id;
    // There is one subscription slot, so the new room's listener takes the place of the previous
    // room's. It is set before the signals go out, so bindings that react to them already read the
    // new room.
    m_room = m_container->listen(data::roomProvider(m_roomId), [this](const auto&) { Q_EMIT changed(); });
    Q_EMIT roomIdChanged();
    Q_EMIT changed();
}

std::optional<api::Room> RoomPageModel::room() const
{
    if (!m_container || m_roomId.isEmpty())
        return std::nullopt;
    const auto value = m_container->read(data::roomProvider(m_roomId));
    // An unsettled value becomes an empty optional, so callers handle "not loaded" and "no room
    // chosen" alike.
    return value.settled() ? std::optional(*value.settled()) : std::nullopt;
}

QString RoomPageModel::nameOf(const api::RoomParticipant& p) const
{
    // Reads the container unchecked: call this only once room() has returned a room, which proves
    // the container is there.
    const auto directory = m_container->read(data::directoryProvider);
    // Until the directory has loaded, an empty list makes the name fall back to what the
    // participant carries; the directory's change signal then brings in the colleague's name.
    return participantName(p, directory.settled() ? directory.settled()->people : QList<api::Colleague>{});
}

widgets::ListState RoomPageModel::listState() const
{
    if (!m_container || m_roomId.isEmpty())
        return widgets::ListState::Loading;
    return widgets::listStateOf(m_container->read(data::roomProvider(m_roomId)), false);
}

QString RoomPageModel::title() const
{
    const auto r = room();
    QStringList names;
    if (r) {
        for (const api::RoomParticipant& p : r->others())
            names << nameOf(p);
    }
    // The given title also stands in for a loaded room in which the user is alone, as others()
    // then yields no names.
    return l10n::localDigits(names.isEmpty() ? m_givenTitle : roomTitle(names));
}

QString RoomPageModel::statusLine() const
{
    const auto r = room();
    return r ? l10n::localDigits(roomStatusLine(*r, m_container->read(state::clockProvider)->now())) : QString();
}

bool RoomPageModel::live() const
{
    const auto r = room();
    return r && roomIsLive(*r);
}

QVariantList RoomPageModel::faces() const
{
    QVariantList list;
    const auto r = room();
    if (!r)
        return list;
    // The user is held back and appended once after the loop, whatever their place in the list.
    // With participants A, you, B the faces are A, B, you.
    bool you = false;
    for (const api::RoomParticipant& p : r->participants) {
        if (p.you)
            you = true;
        else
            list << QVariantMap{{u"name"_s, nameOf(p)}, {u"number"_s, p.number}, {u"you"_s, false}};
    }
    if (you)
        list << QVariantMap{{u"name"_s, youName()}, {u"number"_s, QString()}, {u"you"_s, true}};
    return list;
}

QVariantList RoomPageModel::people() const
{
    QVariantList list;
    const auto r = room();
    if (!r)
        return list;
    for (const api::RoomParticipant& p : r->participants) {
        // The user's own row reads "You" here, while faces() gives the session's display name.
        list << QVariantMap{{u"name"_s, p.you ? l10n::tr(u"You"_s) : l10n::localDigits(nameOf(p))},
                            {u"subtitle"_s, l10n::localDigits(participantSubtitle(p))},
                            {u"number"_s, p.number},
                            {u"you"_s, p.you}};
    }
    return list;
}

QString RoomPageModel::tintName() const
{
    const auto r = room();
    const auto others = r ? r->others() : QList<api::RoomParticipant>{};
    return others.isEmpty() ? QString() : nameOf(others.first());
}

namespace {
// The session can be missing in two ways: the provider hasn't settled, or it has settled on nobody
// being signed in. Both come back as an empty optional.
std::optional<session::PhoneSession> signedIn(state::Container* container)
{
    if (!container)
        return std::nullopt;
    const auto s = container->read(session::sessionProvider);
    return s.settled() ? *s.settled() : std::nullopt;
}
} // namespace

QString RoomPageModel::youName() const
{
    const auto s = signedIn(m_container);
    return s ? s->displayName() : l10n::tr(u"You"_s);
}

QString RoomPageModel::youUsername() const
{
    const auto s = signedIn(m_container);
    // A session can exist without a profile, so both are checked before the username is read.
    return s && s->profile ? s->profile->username : QString();
}

int RoomPageModel::youVersion() const
{
    const auto s = signedIn(m_container);
    return s && s->profile ? int(s->profile->avatarVersion) : 0;
}

void RoomPageModel::openPerson(int index)
{
    const auto r = room();
    // The index counts rows of people(), which keeps the order of participants. An index into
    // faces() wouldn't fit, since the user is moved to the end there. The range check also covers
    // a room that has shrunk since the row was drawn.
    if (!r || index < 0 || index >= r->participants.size() || r->participants[index].you)
        return;
    const api::RoomParticipant& p = r->participants[index];
    const QString name = nameOf(p);
    // The last argument is false when the name is just the number repeated, meaning no real name
    // was found.
    openCaller(*m_container, p.number, name, name != p.number);
}

void RoomPageModel::join()
{
    if (!m_container)
        return;
    joinRoom(m_container->read(session::apiProvider), m_container->read(sip::sipServiceProvider), m_roomId,
             [alive = QPointer(this)](const QString& text, bool failed) {
                 // The answer may come after the page has closed; the QPointer is then null and
                 // the outcome is dropped.
                 if (alive && failed)
                     Q_EMIT alive->failed(text);
                 else if (alive)
                     Q_EMIT alive->toast(text, {});
             });
}

QString CallAgainRules::title(const QStringList& names) const
{
    // The empty case is caught here because roomTitle would answer it with "Conference".
    return l10n::localDigits(names.isEmpty() ? l10n::tr(u"Pick who to call"_s) : roomTitle(names));
}

QString CallAgainRules::button(const QStringList& names) const
{
    // With Anna and Ben picked this reads "Call Anna and Ben", so the button and the title above
    // it name people the same way.
    return names.isEmpty() ? l10n::tr(u"Pick who to call"_s) : l10n::tr(u"Call"_s) + u" "_s + title(names);
}

} // namespace kivo::history
