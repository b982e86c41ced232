/*
 * Turns system notifications into the single signal changed. Network reports are compared with the
 * last stored value, so repeats stay silent, while the sleep notice is passed on only at wake-up.
 * The provider starts both sources on one object; if either is unavailable, the other still
 * reports.
 */
#include "network_watch.h"

#include <utility>

namespace kivo::data {

NetworkWatch::NetworkWatch(QObject* parent)
    : QObject(parent)
{
}

void NetworkWatch::watchNetwork()
{
    using Feature = QNetworkInformation::Feature;
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByFeatures(Feature::Reachability))
        return;
    QNetworkInformation* info = QNetworkInformation::instance();
    // The current values are stored before connecting, so the first notification is compared with
    // the real state instead of Unknown.
    m_reachability = info->reachability();
    m_transport = info->transportMedium();
    connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkWatch::reachability);
    connect(info, &QNetworkInformation::transportMediumChanged, this, &NetworkWatch::transport);
}

bool NetworkWatch::watchSleep(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    // connect is not const, so it needs a copy; copies of a QDBusConnection share the same
    // underlying connection.
    QDBusConnection b = bus;
    return b.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                     QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                     SLOT(prepareForSleep(bool)));
}

void NetworkWatch::reachability(QNetworkInformation::Reachability r)
{
    // The new value is stored even when nothing is emitted. Online to Disconnected emits, and so
    // does Online to Unknown, but the step from Unknown back to Online is silent.
    const auto before = std::exchange(m_reachability, r);
    if (before != r && before != QNetworkInformation::Reachability::Unknown)
        Q_EMIT changed();
}

void NetworkWatch::transport(QNetworkInformation::TransportMedium t)
{
    const auto before = std::exchange(m_transport, t);
    if (before != t && before != QNetworkInformation::TransportMedium::Unknown)
        Q_EMIT changed();
}

void NetworkWatch::prepareForSleep(bool sleeping)
{
    // Before sleep there is nothing to do: the connection is still fine. After it, it is not.
    if (!sleeping)
        Q_EMIT changed();
}

const state::Provider<std::shared_ptr<NetworkWatch>> networkWatchProvider("networkWatch", [](state::Ref&) {
    auto watch = std::make_shared<NetworkWatch>();
    watch->watchNetwork();
    watch->watchSleep(QDBusConnection::systemBus());
    return watch;
});

} // namespace kivo::data
