/*
 * Requests a sign-in code, keeps it until the next request and watches the device list for the
 * sign-in that ends the sheet. The constructor starts three things: the listener on the device
 * list, the first fetch and a one-second tick. Phase and countdown are worked out from the stored
 * reply and the app's clock at each read, so the tick only has to emit changed. The first device
 * outside the known ids stops the tick and emits signedIn.
 */
#include "devices_section_sheet.h"

#include "connection_page.h"
#include "core/data/data_providers.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "devices_section_rules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>

namespace kivo::settings {

AddDeviceModel::AddDeviceModel(QObject* parent)
    : AddDeviceModel(state::Container::app(), parent)
{
}

AddDeviceModel::AddDeviceModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    listen(data::signedInDevicesProvider, [this](const auto&) { devicesChanged(); });
    fetch();
    tick();
}

void AddDeviceModel::setKnownIds(const QStringList& ids)
{
    if (ids == m_known)
        return;
    m_known = ids;
    Q_EMIT knownIdsChanged();
}

QString AddDeviceModel::phase() const
{
    // fetch clears both the error and the code and a reply sets one of them, so the two never
    // compete; with neither set the phase is loading.
    if (m_error)
        return QStringLiteral("error");
    if (!m_code)
        return QStringLiteral("loading");
    return expiresIn(m_code->expiresAt, m_container->read(state::clockProvider)->now()) ? QStringLiteral("code")
                                                                                        : QStringLiteral("expired");
}

QString AddDeviceModel::address() const
{
    return m_code ? typedServerAddress(m_code->server) : QString();
}

QString AddDeviceModel::expires() const
{
    if (!m_code)
        return {};
    const auto left = expiresIn(m_code->expiresAt, m_container->read(state::clockProvider)->now());
    return left ? l10n::tr(*left + l10n::partsSeparator + QStringLiteral("works once")) : QString();
}

void AddDeviceModel::fetch()
{
    const auto client = m_container->read(session::apiProvider);
    if (!client)
        return;
    m_code.reset();
    m_error.reset();
    Q_EMIT changed();
    // Each request takes a new number, and its reply counts only while that number is the latest.
    // After two quick calls, numbered 1 and 2, a late reply to 1 is dropped and cannot replace the
    // newer code.
    const quint64 generation = ++m_generation;
    const QString sessionServer = client->server();
    QPointer<AddDeviceModel> self(this);
    client->addDeviceCode([self, generation, sessionServer](api::ApiResult<api::AddDeviceCode> r) {
        if (!self || generation != self->m_generation)
            return;
        if (r.ok()) {
            api::AddDeviceCode code = r.value();
            code.server = provisioningServer(code.server, sessionServer);
            // The client dates the expiry on the system's time; the countdown runs on the app's clock.
            const QDateTime now = self->m_container->read(state::clockProvider)->now();
            // A code that ends in 300 seconds by the system's time ends 300 seconds after the app
            // clock's now, even if the two clocks disagree.
            code.expiresAt = now.addSecs(QDateTime::currentDateTime().secsTo(code.expiresAt));
            self->m_code = code;
        } else {
            self->m_error = r.error().message();
        }
        Q_EMIT self->changed();
    });
}

void AddDeviceModel::copyCode()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard && m_code)
        clipboard->setText(m_code->code);
}

// Once a second, so the countdown moves and an expired code turns into "New code".
void AddDeviceModel::tick()
{
    // The timer is set anew on each call and runs without a code too, so a reply that arrives
    // later needs no start of its own.
    m_ticker = m_container->read(state::clockProvider)->after(std::chrono::seconds(1), [this] { tick(); });
    if (m_code)
        Q_EMIT changed();
}

void AddDeviceModel::devicesChanged()
{
    const auto value = m_container->read(data::signedInDevicesProvider);
    // Without known ids every device would look new, so nothing is compared until the view has set
    // them. m_closed lets signedIn go out only once.
    if (m_closed || !value.settled() || m_known.isEmpty())
        return;
    const QStringList& ids = m_known;
    if (const auto fresh = newDevice(*value.settled(), QSet<QString>(ids.begin(), ids.end()))) {
        m_closed = true;
        m_ticker.reset();
        Q_EMIT signedIn(fresh->name);
    }
}

} // namespace kivo::settings
