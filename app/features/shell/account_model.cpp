/*
 * Gathers the session, the SIP status, the lines and the user's own status into one snapshot for
 * the account chip, its menu and the Me button. A change in any of the four runs update(), which
 * recomputes the stored values and then emits changed(). The simple getters hand out those values,
 * while menu() converts the stored entries for QML on each read. choose() takes an entry's value
 * back and either acts on it or names the sheet for the view to open.
 */
#include "account_model.h"

#include "core/data/data_providers.h"
#include "core/session/active_line.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "core/navigation/navigation.h"
#include "presence.h"

#include <QPointer>

namespace kivo::shell {

using navigation::AppSection;
using navigation::sectionProvider;

AccountModel::AccountModel(QObject* parent)
    : AccountModel(state::Container::app(), parent)
{
}

AccountModel::AccountModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    auto refresh = [this](const auto&) { update(); };
    listen(session::sessionProvider, refresh);
    listen(sip::sipStatusProvider, refresh);
    listen(session::linesProvider, refresh);
    listen(data::ownStatusProvider, refresh);
    // Fills the members at once, so the first QML read does not have to wait for a change.
    update();
}

// Needs a container: the constructor returns before listening or calling this when there is none.
void AccountModel::update()
{
    const session::SessionState s = m_container->read(session::sessionProvider);
    const std::optional<session::PhoneSession>* settled = s.settled();
    // Two levels of absence fold into one here: no settled session yet, and a settled session with
    // nobody signed in.
    const std::optional<session::PhoneSession> current = settled ? *settled : std::nullopt;
    m_signedIn = current.has_value();
    m_displayName = current ? current->displayName() : QString();
    m_username = current && current->profile ? current->profile->username : QString();
    m_avatarVersion = current && current->profile ? int(current->profile->avatarVersion) : 0;

    const sip::SipStatus sip = m_container->read(sip::sipStatusProvider);
    const QList<session::LineState> lines = m_container->read(session::linesProvider);
    const auto own = m_container->read(data::ownStatusProvider);
    // Until the own status settles, the user counts as available with no end time.
    const QString presence = own.settled() ? own.settled()->status : QStringLiteral("available");
    const qint64 until = own.settled() ? own.settled()->until : 0;

    int registered = 0;
    QList<MenuLine> menuLines;
    const std::optional<api::PhoneProfile> profile = current ? current->profile : std::nullopt;
    for (const session::LineState& l : lines) {
        // The chip's count comes from LineState, but the row's colour and word come from the SIP
        // status map; a line absent from that map shows as unregistered.
        registered += l.registered ? 1 : 0;
        menuLines.append({l.line, sip.lines.value(l.line.id, sip::RegistrationStatus::unregistered),
            callFromNumbers(profile, l.line)});
    }
    m_status = chipStatus(sip.registration, int(lines.size()), registered, presence);
    m_me = meButtonColour(sip.registration, presence);
    // This provider is read but not listened to, so the end text is worked out again only when one
    // of the four sources changes.
    const auto actions = m_container->read(presenceActionsProvider);
    m_menu = accountMenu(presence, actions->statusEnds(presence, until), menuLines);
    Q_EMIT changed();
}

QVariantList AccountModel::menu() const
{
    // Indexed by MenuEntry::Kind, so the order must match that enum; a new kind needs a name at
    // the same position.
    static const char* kinds[] = {"presence", "divider", "line", "action"};
    QVariantList out;
    for (const MenuEntry& e : m_menu) {
        // A lone number is kept left to right inside Persian text.
        QString numbers = e.count == 1 ? QChar(0x2066) + e.numbers + QChar(0x2069) : QString();
        // Three numbers give "3 numbers to call from"; with none the text stays empty.
        if (e.count > 1)
            numbers = QStringLiteral("%1 numbers to call from").arg(e.count);
        out.append(QVariantMap{
            {QStringLiteral("kind"), QString::fromLatin1(kinds[int(e.kind)])},
            {QStringLiteral("value"), e.value},
            {QStringLiteral("label"), e.label},
            {QStringLiteral("colour"), e.colour},
            {QStringLiteral("current"), e.current},
            {QStringLiteral("ends"), e.ends},
            {QStringLiteral("word"), e.word},
            {QStringLiteral("numbers"), numbers},
            {QStringLiteral("height"), e.height},
        });
    }
    return out;
}

QString AccountModel::choose(const QString& value)
{
    const MenuChoice choice = menuChoice(value);
    switch (choice.kind) {
    case MenuChoice::Kind::none:
        return {};
    case MenuChoice::Kind::applyStatus: {
        // The callback can outlive this model, so it checks the pointer before it emits. An empty
        // error means success and stays silent.
        QPointer<AccountModel> self(this);
        m_container->read(presenceActionsProvider)->applyStatus(*m_container, choice.code, [self](const QString& error) {
            if (self && !error.isEmpty())
                Q_EMIT self->failed(error);
        });
        return {};
    }
    case MenuChoice::Kind::statusSheet:
        return QStringLiteral("statusSheet");
    case MenuChoice::Kind::account:
        // Set before the section switches, so settings shown at once already find the request for
        // the account page.
        m_container->notifier(openSettingsAccountProvider).set(true);
        m_container->notifier(sectionProvider).show(AppSection::settings);
        return {};
    case MenuChoice::Kind::settings:
        m_container->notifier(sectionProvider).show(AppSection::settings);
        return {};
    }
    return {};
}

} // namespace kivo::shell
