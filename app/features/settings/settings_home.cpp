/*
 * Supplies the settings home list with the account card, the page rows and the page requested from
 * elsewhere. Changes of the session, the registration, the phone codes, the greetings or the
 * language all lead to one full rebuild, so the rows and the card stay in step. The page request
 * runs apart from that: it has its own signal and is cleared by the view that takes it.
 */
#include "settings_home.h"

#include "core/data/data_providers.h"
#include "core/l10n/app_language.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "settings_home_rules.h"
#include "settings_view.h"

namespace kivo::settings {

namespace {

QVariantMap pageMap(const SettingsPage& p, int badge = 0)
{
    return {{QStringLiteral("id"), p.id}, {QStringLiteral("title"), p.title}, {QStringLiteral("icon"), p.icon},
        {QStringLiteral("colour"), p.colour}, {QStringLiteral("badge"), badge}};
}

} // namespace

SettingsHomeModel::SettingsHomeModel(QObject* parent)
    : SettingsHomeModel(state::Container::app(), parent)
{
}

SettingsHomeModel::SettingsHomeModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    auto refresh = [this](const auto&) { update(); };
    listen(session::sessionProvider, refresh);
    listen(sip::sipStatusProvider, refresh);
    listen(data::phoneCodesProvider, refresh);
    listen(greetingsListedProvider, refresh);
    listen(settingsPageRequestProvider, [this](const QString& page) {
        m_requested = page;
        Q_EMIT requestedPageChanged();
    });
    // Read once here too, so that a request made before this model existed is not missed.
    m_requested = m_container->read(settingsPageRequestProvider);
    // The subtitle is stored already translated, so a new language needs a rebuild.
    connect(l10n::LocaleNotifier::instance(), &l10n::LocaleNotifier::changed, this, &SettingsHomeModel::update);
    update();
}

void SettingsHomeModel::update()
{
    const session::SessionState s = m_container->read(session::sessionProvider);
    const auto* settled = s.settled();
    const std::optional<session::PhoneSession> current = settled ? *settled : std::nullopt;
    // Points into `current`, the local copy, and is valid only within this call.
    const api::PhoneProfile* profile = current && current->profile ? &*current->profile : nullptr;
    m_signedIn = current.has_value();
    m_displayName = current ? current->displayName() : QString();
    m_username = profile ? profile->username : QString();
    m_avatarVersion = profile ? int(profile->avatarVersion) : 0;

    // Without a profile the line count is 0, which gives the form with the extension.
    m_subtitle = current ? accountSubtitle(profile ? profile->tenantName : std::nullopt, current->extension(),
                               profile ? int(profile->lines.size()) : 0)
                         : QString();

    const auto codes = m_container->read(data::phoneCodesProvider);
    // A list that has not settled hides the page just as an empty one does; the listener adds the
    // row once codes arrive.
    const bool codesListed = codes.settled() && !codes.settled()->isEmpty();
    const bool greetingsListed = m_container->read(greetingsListedProvider);
    const sip::SipStatus sip = m_container->read(sip::sipStatusProvider);
    const int badge = connectionBadge(sip.registration);
    m_pages.clear();
    for (const SettingsPage& p : homePages(greetingsListed, codesListed))
        m_pages.append(pageMap(p, p.id == u"connection" ? badge : 0));
    Q_EMIT changed();
}

QVariantMap SettingsHomeModel::page(const QString& id) const
{
    const auto p = settingsPage(id);
    return p ? pageMap(*p) : QVariantMap{};
}

QString SettingsHomeModel::takeRequest()
{
    // Copied before the clearing, because the listener overwrites m_requested when the request
    // changes. Without a container it stays empty, so the container is not touched below.
    const QString page = m_requested;
    if (!page.isEmpty())
        m_container->notifier(settingsPageRequestProvider).clear();
    return page;
}

void SettingsHomeModel::signOut()
{
    m_container->notifier(session::sessionProvider).signOut();
}

} // namespace kivo::settings
