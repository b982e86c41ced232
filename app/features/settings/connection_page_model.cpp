/*
 * Keeps the connection page's texts in members that the getters return. A change of the SIP
 * status, the session or the server link runs updateStatus, which rebuilds all three status texts
 * and emits one signal. The log has its own signal, so new log lines do not make the views read
 * the status again.
 */
#include "connection_page_model.h"

#include "connection_page.h"
#include "core/data/server_link.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"

namespace kivo::settings {

ConnectionPageModel::ConnectionPageModel(QObject* parent)
    : ConnectionPageModel(state::Container::app(), parent)
{
}

ConnectionPageModel::ConnectionPageModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    // Set before the container check, so a model without a container reads "Offline" and not an
    // empty status.
    m_status = registrationText(sip::RegistrationStatus::unregistered);
    if (!m_container)
        return;
    auto refresh = [this](const auto&) { updateStatus(); };
    listen(sip::sipStatusProvider, refresh);
    listen(session::sessionProvider, refresh);
    listen(data::serverLinkProvider, refresh);
    listen(sip::sipLogProvider, [this](const QStringList& lines) {
        m_log = lines;
        Q_EMIT logChanged();
    });
    m_log = m_container->read(sip::sipLogProvider);
    updateStatus();
}

QString ConnectionPageModel::logCount() const
{
    return logCountText(int(m_log.size()));
}

void ConnectionPageModel::updateStatus()
{
    const StatusRow row = statusRow(m_container->read(sip::sipStatusProvider), m_container->read(data::serverLinkProvider));
    m_status = row.value;
    m_error = row.subtitle;
    const session::SessionState s = m_container->read(session::sessionProvider);
    const std::optional<session::PhoneSession>* settled = s.settled();
    // Two levels are checked: the pointer is null while the session has not settled, and the
    // optional is empty when it settled without one. Either way the server text is empty.
    m_server = settled && *settled ? typedServerAddress((*settled)->server()) : QString();
    Q_EMIT statusChanged();
}

} // namespace kivo::settings
