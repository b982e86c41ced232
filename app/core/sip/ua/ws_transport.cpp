/*
 * Keeps one WebSocket to the SIP server open and passes messages through it in both directions.
 * open() makes each attempt, for start() as well as for the recovery timer, and a lost socket ends
 * in onClosed(), which arms that timer again. m_running decides whether recovery goes on, while
 * m_state decides whether send() and the ping may use the socket. Errors are first kept in
 * m_lastError and become the reported cause when the socket closes.
 */
#include "ws_transport.h"

#include "sip_parser.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

namespace kivo::sip {

WsTransport::WsTransport(const UaSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_nextDelayMs(settings.recoveryMinMs)
{
    // Single shot, because onClosed() arms it anew with a longer wait after each failure.
    m_recoveryTimer.setSingleShot(true);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &WsTransport::open);
    m_pingTimer.setInterval(settings.pingIntervalMs);
    connect(&m_pingTimer, &QTimer::timeout, this, &WsTransport::onPingTimer);
}

WsTransport::~WsTransport()
{
    // abort() can emit disconnected at once; without the disconnect, onClosed() would run on an
    // object being destroyed.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QString WsTransport::urlProblem(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("invalid WebSocket URL");
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("wss"))
        return {};
    if (scheme != QLatin1String("ws"))
        return QStringLiteral("WebSocket URL must be wss://");
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
        return {};
    return QStringLiteral("ws:// is allowed only to a loopback address");
}

bool WsTransport::isSecure() const { return m_settings.webSocketUrl.scheme().toLower() == QLatin1String("wss"); }

void WsTransport::start()
{
    if (m_running)
        return;
    // Has to be set before open(), which returns at once when it is false.
    m_running = true;
    m_nextDelayMs = m_settings.recoveryMinMs;
    open();
}

void WsTransport::stop()
{
    m_running = false;
    m_recoveryTimer.stop();
    m_pingTimer.stop();
    // The socket's signals are cut, so onClosed() neither arms a recovery nor reports an error for
    // a wanted stop. The state change is reported below, without a cause. The socket is released
    // and deleted later because the close finishes asynchronously.
    if (m_socket) {
        m_socket->disconnect(this);
        QWebSocket* s = m_socket.release();
        // Let queued frames (a BYE, an unregistration) leave before the close.
        s->close();
        s->deleteLater();
    }
    // No event goes out if the transport was never opened or its loss has already been reported.
    if (m_state != TransportState::Disconnected && m_state != TransportState::None)
        setState(TransportState::Disconnected);
}

void WsTransport::open()
{
    if (!m_running)
        return;
    const QString problem = urlProblem(m_settings.webSocketUrl);
    if (!problem.isEmpty()) {
        setState(TransportState::Disconnected, Cause{std::nullopt, causes::ConnectionError, problem});
        m_running = false; // a bad URL does not get better by retrying
        return;
    }
    setState(TransportState::Connecting);
    // The socket of the last attempt is kept until here. Its signals are cut before the abort, or
    // its closing would schedule another recovery beside the new attempt.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.release()->deleteLater();
    }
    m_socket = std::make_unique<QWebSocket>();
    // Qt would buffer up to 2 GiB of one message before the parser could refuse it.
    m_socket->setMaxAllowedIncomingMessageSize(quint64(kMaxSipMessage));
    m_socket->setMaxAllowedIncomingFrameSize(quint64(kMaxSipMessage));
    // Otherwise a later close could be blamed on an error from an earlier attempt.
    m_lastError.clear();
    if (isSecure()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // The extra certificates are added to the default ones and do not replace them.
        if (!m_settings.extraCaFile.isEmpty())
            ssl.addCaCertificates(m_settings.extraCaFile);
        m_socket->setSslConfiguration(ssl);
    }
    connect(m_socket.get(), &QWebSocket::connected, this, &WsTransport::onConnected);
    connect(m_socket.get(), &QWebSocket::disconnected, this, &WsTransport::onClosed);
    connect(m_socket.get(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        [this](QAbstractSocket::SocketError) {
            if (m_socket)
                m_lastError = m_socket->errorString();
        });
    connect(m_socket.get(), &QWebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        // Never ignored: the handshake fails and the error is reported.
        if (!errors.isEmpty())
            m_lastError = errors.first().errorString();
    });
    // Any message proves the link is alive, so it counts as an answer to the ping.
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        m_awaitingPong = false;
        emit messageReceived(text.toUtf8());
    });
    connect(m_socket.get(), &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& data) {
        m_awaitingPong = false;
        emit messageReceived(data);
    });
    connect(m_socket.get(), &QWebSocket::pong, this, [this] { m_awaitingPong = false; });
    QWebSocketHandshakeOptions options;
    options.setSubprotocols({QStringLiteral("sip")});
    m_socket->open(QNetworkRequest(m_settings.webSocketUrl), options);
}

void WsTransport::onConnected()
{
    // The abort leads to onClosed(), which reports this error and retries. The delay is reset only
    // further down, so a server that keeps refusing the subprotocol is tried at growing intervals.
    if (m_socket->subprotocol() != QLatin1String("sip")) {
        m_lastError = QStringLiteral("server did not accept the sip subprotocol");
        m_socket->abort();
        return;
    }
    m_nextDelayMs = m_settings.recoveryMinMs;
    // A flag left over from the previous connection would make the first ping tick drop this one.
    m_awaitingPong = false;
    m_pingTimer.start();
    setState(TransportState::Connected);
}

void WsTransport::onClosed()
{
    m_pingTimer.stop();
    // The most specific reason wins: a recorded error, then the peer's close reason if the close
    // code is not normal, then a general text.
    QString why = m_lastError;
    if (why.isEmpty() && m_socket && m_socket->closeCode() != QWebSocketProtocol::CloseCodeNormal)
        why = m_socket->closeReason();
    if (why.isEmpty())
        why = QStringLiteral("connection closed");
    // Armed before the state change is announced, so a listener can already read
    // pendingRecoveryMs(), and a stop() from its handler cancels the timer.
    scheduleRecovery();
    setState(TransportState::Disconnected, Cause{std::nullopt, causes::ConnectionError, why});
}

// Uses the current delay, then doubles it up to the maximum. With limits of 2000 and 30000 ms the
// waits are 2000, 4000, 8000, 16000, 30000 and 30000 again, until a successful connect resets
// them.
void WsTransport::scheduleRecovery()
{
    if (!m_running)
        return;
    m_recoveryTimer.start(m_nextDelayMs);
    m_nextDelayMs = qMin(m_nextDelayMs * 2, m_settings.recoveryMaxMs);
}

// Each tick checks the previous ping before sending the next, so a dead link is noticed between
// one and two intervals after it fails.
void WsTransport::onPingTimer()
{
    if (!m_socket || m_state != TransportState::Connected)
        return;
    if (m_awaitingPong) {
        // Nothing came back for a whole interval: the link is dead even if TCP has not noticed.
        m_lastError = QStringLiteral("no answer to the WebSocket ping");
        m_socket->abort();
        return;
    }
    m_awaitingPong = true;
    m_socket->ping();
}

// Nothing is stored for later: a message given while not connected is refused with false. An empty
// message counts as sent although zero bytes are written.
bool WsTransport::send(const QByteArray& message)
{
    if (!m_socket || m_state != TransportState::Connected)
        return false;
    return m_socket->sendTextMessage(QString::fromUtf8(message)) > 0 || message.isEmpty();
}

void WsTransport::setState(TransportState s, const Cause& cause)
{
    // Stored before the signal, so a listener told of Connected can call send() right away.
    m_state = s;
    emit stateChanged(TransportEvent{s, cause});
}

} // namespace kivo::sip
