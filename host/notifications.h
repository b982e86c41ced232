#pragma once
// System notifications through the desktop's notification server (org.freedesktop.Notifications
// on the session bus), and the user's answer to them reported to App as "callBack" (the
// notification's button) or "clicked" (the notification itself), with its number.
//
// Each notification carries its own button, so two notifications posted with different button
// titles keep them. Notifications still on screen are closed when App asks ("clear", at
// sign-out) and when Kivo quits, so nobody clicks a notification that can no longer be served.
#include "host_channel.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QVariantMap>
#include <memory>

namespace kivo::host {

// The body as sent to the server: cut at about `limit` characters on a character boundary
// with "…" added, and with markup characters escaped when the server reads markup.
QString notificationBody(const QString& body, bool serverReadsMarkup, int limit = 200);

class Notifications : public QObject {
    Q_OBJECT
public:
    Notifications(channel::BinaryMessenger* messenger, QDBusConnection bus, QObject* parent = nullptr);
    ~Notifications() override;

    // Closes every notification we posted that is still open. With `wait`, returns only once
    // the server has answered (or a second has passed), for use while quitting.
    void closeAll(bool wait = false);
    int outstanding() const { return int(m_open.size()); }

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey);
    void onClosed(uint id, uint reason);

private:
    struct Posted {
        QString number;
        bool serverHasActions = true;
    };
    void show(const QVariantMap& request);
    void notify(const QVariantMap& request, const QStringList& capabilities);
    void close(uint id);

    HostChannel m_channel;
    QDBusConnection m_bus;
    QHash<uint, Posted> m_open;
};

} // namespace kivo::host
