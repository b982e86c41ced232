#pragma once
// The WebSocket under the user agent (RFC 7118): subprotocol "sip", one message per text frame,
// a ping to find dead links, and recovery after a loss at growing intervals.
#include "ua_types.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <memory>

class QWebSocket;

namespace kivo::sip {

class WsTransport : public QObject {
    Q_OBJECT
public:
    WsTransport(const UaSettings& settings, QObject* parent = nullptr);
    ~WsTransport() override;

    // Empty when the URL may be used: wss://, or ws:// to a loopback host.
    static QString urlProblem(const QUrl& url);

    void start();
    void stop();
    bool isConnected() const { return m_state == TransportState::Connected; }
    bool isSecure() const;
    bool send(const QByteArray& message);
    // The wait before the next recovery attempt, while one is pending; 0 otherwise.
    int pendingRecoveryMs() const { return m_recoveryTimer.isActive() ? m_recoveryTimer.interval() : 0; }

signals:
    void stateChanged(const kivo::sip::TransportEvent& event);
    void messageReceived(const QByteArray& message);

private:
    void open();
    void onConnected();
    void onClosed();
    void scheduleRecovery();
    void setState(TransportState s, const Cause& cause = {});
    void onPingTimer();

    UaSettings m_settings;
    std::unique_ptr<QWebSocket> m_socket;
    TransportState m_state = TransportState::None;
    bool m_running = false;
    int m_nextDelayMs = 0;
    bool m_awaitingPong = false;
    QString m_lastError;
    QTimer m_recoveryTimer;
    QTimer m_pingTimer;
};

} // namespace kivo::sip
