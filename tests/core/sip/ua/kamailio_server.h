#pragma once
// Runs the test registrar (tools/test/kamailio) for one test: generated config and a self-signed
// certificate in a temporary folder, free loopback ports, stopped by its process id.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace kivo::sip::test {

class KamailioServer {
public:
    KamailioServer();
    ~KamailioServer();

    // Calls' media through the rtpengine whose control (ng) port is this; before start().
    void setRelayPort(quint16 port) { m_relayPort = port; }
    bool start();       // waits until it answers over the WebSocket; false (and why in error()) if not
    void stop();        // SIGTERM to its process group, then waits
    void kill();        // SIGKILL to its process group: no goodbye to anyone
    QString error() const { return m_error; }

    QString wsUrl() const { return QStringLiteral("ws://127.0.0.1:%1").arg(m_wsPort); }
    QString wssUrl() const { return QStringLiteral("wss://localhost:%1").arg(m_wssPort); }
    quint16 udpPort() const { return m_udpPort; }
    QString caFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    QString log() const;

private:
    bool prepare();
    bool answersOptions();
    void sendSignal(int sig);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_wsPort = 0, m_wssPort = 0, m_udpPort = 0, m_relayPort = 0;
    bool m_prepared = false;
    int m_probes = 0;
    QString m_error;
};

} // namespace kivo::sip::test
