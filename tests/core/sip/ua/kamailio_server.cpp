/*
 * Runs a real Kamailio for the tests on loopback ports. Starting it fills in the config templates
 * and makes a certificate, launches the process in a session of its own, then probes it over the
 * WebSocket until it answers. Both ways of stopping signal the whole process group and wait for
 * the WebSocket port to come free. Config and ports are made once per object, so a server that was
 * stopped can be started again at the same addresses.
 */
#include "kamailio_server.h"

#include "core/sip/ua/sip_message.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>
#include <csignal>
#include <unistd.h>

namespace kivo::sip::test {

namespace {

// Port 0 lets the system choose. The socket closes on return, which leaves the number for Kamailio
// to bind.
quint16 freeTcpPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// UDP and TCP port numbers are separate, so a free UDP port has to be found with a UDP socket.
quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// A file that cannot be opened and an empty one both give an empty array; prepare() takes either
// as a missing template.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

KamailioServer::KamailioServer() = default;

KamailioServer::~KamailioServer() { stop(); }

bool KamailioServer::prepare()
{
    // A restart keeps the ports and certificate, so URLs handed out earlier still hold.
    if (m_prepared)
        return true;
    const QString dir = m_dir.path();
    QProcess openssl;
    // The certificate signs itself, so the same cert.pem is what caFile() gives clients to check
    // it against. Its alternative names cover the host in wssUrl(), and -nodes leaves the key
    // without a passphrase, which nobody could type here.
    openssl.start(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
            QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
            QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
            QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"), QStringLiteral("-keyout"),
            dir + QStringLiteral("/key.pem"), QStringLiteral("-out"), dir + QStringLiteral("/cert.pem")});
    // The wait also fails when openssl cannot be started, so a machine without it ends up here
    // too.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl failed");
        return false;
    }
    m_wsPort = freeTcpPort();
    m_wssPort = freeTcpPort();
    m_udpPort = freeUdpPort();
    const QString templates = QStringLiteral(KIVO_SOURCE_DIR "/tools/test/kamailio/");
    for (const char* name : {"kamailio.cfg", "tls.cfg"}) {
        QByteArray text = readFile(templates + QLatin1String(name) + QLatin1String(".in"));
        if (text.isEmpty()) {
            m_error = QStringLiteral("missing template %1").arg(QLatin1String(name));
            return false;
        }
        // Ports are fixed in the files at this point, which is why the relay port has to be set
        // before the first start. Without a relay its placeholder becomes 0, and start() leaves
        // out the define that turns the relay on.
        text.replace("@WS_PORT@", QByteArray::number(m_wsPort))
            .replace("@WSS_PORT@", QByteArray::number(m_wssPort))
            .replace("@UDP_PORT@", QByteArray::number(m_udpPort))
            .replace("@CERT_DIR@", dir.toUtf8())
            .replace("@RELAY_PORT@", QByteArray::number(m_relayPort))
            .replace("@EXTRA_USERS@", "");
        QFile out(dir + QLatin1Char('/') + QLatin1String(name));
        // A short write counts as a failure, since a cut-off config could still be read by the
        // server.
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
            m_error = QStringLiteral("cannot write %1").arg(QLatin1String(name));
            return false;
        }
    }
    // Set only once both files are written, so a failed attempt is repeated in full by the next
    // start().
    m_prepared = true;
    return true;
}

bool KamailioServer::start()
{
    if (!m_dir.isValid() || !prepare())
        return false;
    const QString dir = m_dir.path();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the output of earlier runs of this object, so log() covers restarts as well.
    m_process->setStandardOutputFile(dir + QStringLiteral("/kamailio.log"), QIODevice::Append);
    // Its own process group, so stopping it also stops the workers it forks.
    m_process->setChildProcessModifier([] { ::setsid(); });
    // With -DD the main process stays in the foreground, so QProcess sees it exit, and -E sends
    // its log to stderr, which is merged into the log file. The -m and -M values are shared and
    // per-process memory in megabytes.
    QStringList args{QStringLiteral("-f"), dir + QStringLiteral("/kamailio.cfg"), QStringLiteral("-DD"), QStringLiteral("-E"),
        QStringLiteral("-m"), QStringLiteral("64"), QStringLiteral("-M"), QStringLiteral("8"), QStringLiteral("-Y"),
        dir, QStringLiteral("-P"), dir + QStringLiteral("/kamailio.pid")};
    if (m_relayPort)
        args << QStringLiteral("-A") << QStringLiteral("WITH_RELAY");
    m_process->start(QStringLiteral("kamailio"), args);
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("kamailio did not start");
        return false;
    }
    // The limit is checked between probes only, and one probe can itself wait up to two seconds to
    // connect and two more for its answer.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (answersOptions())
            return true;
        // Not listening yet: try again shortly, at once if it exits.
        if (QTest::qWaitFor([&] { return m_process->state() != QProcess::Running; }, 30)) {
            m_error = QStringLiteral("kamailio exited: %1").arg(log().right(2000));
            return false;
        }
    }
    m_error = QStringLiteral("kamailio did not answer on %1").arg(m_wsPort);
    return false;
}

bool KamailioServer::answersOptions()
{
    // An OPTIONS to the proxy itself over the WebSocket: its answer comes through the workers
    // that will serve the tests, so the first test never meets one still starting.
    QWebSocket ws;
    // SIP over WebSocket is negotiated as the subprotocol "sip" in the handshake.
    QWebSocketHandshakeOptions options;
    options.setSubprotocols({QStringLiteral("sip")});
    bool connected = false, closed = false, answered = false;
    QObject::connect(&ws, &QWebSocket::connected, [&] { connected = true; });
    QObject::connect(&ws, &QWebSocket::disconnected, [&] { closed = true; });
    QObject::connect(&ws, &QWebSocket::textMessageReceived, [&](const QString& text) {
        answered = answered || text.startsWith(QLatin1String("SIP/2.0 200 "));
    });
    ws.open(QNetworkRequest(QUrl(wsUrl())), options);
    // A close ends the wait early, so the flag for the connection has to be checked again
    // afterwards.
    if (!QTest::qWaitFor([&] { return connected || closed; }, 2000) || !connected)
        return false;
    SipMessage ping = SipMessage::request("OPTIONS", "sip:127.0.0.1:" + QByteArray::number(m_wsPort));
    // The counter goes up here and is reused for the Call-ID below: the first probe has branch
    // z9hG4bKready1 and Call-ID ready-1. New values each time keep a retry from being taken as a
    // retransmission of the probe before it.
    ping.addHeader("Via", "SIP/2.0/WS ready.invalid;branch=z9hG4bKready" + QByteArray::number(++m_probes));
    ping.addHeader("Max-Forwards", "70");
    ping.addHeader("From", "<sip:ready@kivo.test>;tag=ready");
    ping.addHeader("To", "<sip:127.0.0.1>");
    ping.addHeader("Call-ID", "ready-" + QByteArray::number(m_probes));
    ping.addHeader("CSeq", "1 OPTIONS");
    ws.sendTextMessage(QString::fromUtf8(ping.toBytes()));
    const bool ok = QTest::qWaitFor([&] { return answered || closed; }, 2000) && answered;
    ws.close();
    return ok;
}

// Does nothing when no process is running, so stop() may be called twice, or by the destructor
// after kill().
void KamailioServer::sendSignal(int sig)
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Read before waiting, because QProcess forgets the id once the process has ended. Since
    // setsid() made the child a group leader, its negated id addresses it and its workers
    // together.
    const qint64 pid = m_process->processId();
    if (pid > 0)
        ::kill(pid_t(-pid), sig);
    // Whatever ignores the first signal for ten seconds is killed outright; the second wait lets
    // QProcess collect it.
    if (!m_process->waitForFinished(10000))
        ::kill(pid_t(-pid), SIGKILL);
    m_process->waitForFinished(5000);
    // Workers may outlive the main process by a moment; wait until the port is free again.
    (void)QTest::qWaitFor([&] { return QTcpServer().listen(QHostAddress::LocalHost, m_wsPort); }, 5000);
    m_process.reset();
}

void KamailioServer::stop() { sendSignal(SIGTERM); }

void KamailioServer::kill() { sendSignal(SIGKILL); }

QString KamailioServer::log() const
{
    return QString::fromUtf8(readFile(m_dir.filePath(QStringLiteral("kamailio.log"))));
}

} // namespace kivo::sip::test
