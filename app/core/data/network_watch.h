#pragma once
// Tells the event stream when a connection it holds may have died without notice: the
// network's reachability or transport changed, or the machine woke from sleep. The stream
// finds a dead connection out by itself within seconds; this lets it try again at once.
#include "core/state/container.h"

#include <QDBusConnection>
#include <QNetworkInformation>
#include <QObject>
#include <memory>

namespace kivo::data {

class NetworkWatch : public QObject {
    Q_OBJECT
public:
    // Watches nothing until watchNetwork / watchSleep; tests emit `changed` themselves.
    explicit NetworkWatch(QObject* parent = nullptr);

    // Follows the system's network information backend, if one loads.
    void watchNetwork();
    // Follows logind's PrepareForSleep on `bus` (the system bus in the app). A bus that is not
    // connected (no system bus on this machine) is simply not watched; returns whether it is.
    bool watchSleep(const QDBusConnection& bus);

    // What the network backend last reported; a change away from an unknown state (the
    // backend's first report) is not a change of network.
    void reachability(QNetworkInformation::Reachability r);
    void transport(QNetworkInformation::TransportMedium t);

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    QNetworkInformation::Reachability m_reachability = QNetworkInformation::Reachability::Unknown;
    QNetworkInformation::TransportMedium m_transport = QNetworkInformation::TransportMedium::Unknown;
};

// The watch of this machine (network backend and the system bus); tests override it.
extern const state::Provider<std::shared_ptr<NetworkWatch>> networkWatchProvider;

} // namespace kivo::data
