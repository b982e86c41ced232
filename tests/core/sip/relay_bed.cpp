/*
 * Runs rtpengine as a child process for as long as an RtpEngine object lives. start() picks a
 * control port, launches the process with its output going to a log file, then pings that port
 * until a pong comes, the process exits or ten seconds pass. The destructor stops the process
 * whether or not start() succeeded.
 */
#include "relay_bed.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QUdpSocket>
#include <csignal>
#include <unistd.h>

namespace kivo::sip::test {
namespace {

// Port 0 lets the system pick. The socket closes on return, which leaves the number for rtpengine
// to bind.
quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

void stopProcess(QProcess* p)
{
    if (!p || p->state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(p->processId()), SIGTERM);
    if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished(2000);
    }
}

} // namespace

// The body runs before the members are destroyed, so the log directory still exists while the
// process exits.
RtpEngine::~RtpEngine() { stopProcess(m_process.get()); }

bool RtpEngine::start()
{
    m_port = freeUdpPort();
    // A media port range of its own, below the ephemeral ports that others bind.
    const int base = 20000 + int(m_port % 100) * 100;
    // With control port 45678, base is 20000 + 78 * 100 = 27800, so media uses 27800 to 27899.
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("rtpengine.log")));
    m_process->start(QStringLiteral("rtpengine"),
        {QStringLiteral("--config-file=none"), QStringLiteral("--table=-1"), QStringLiteral("--foreground"),
            QStringLiteral("--log-stderr"), QStringLiteral("--interface=127.0.0.1"),
            QStringLiteral("--listen-ng=127.0.0.1:%1").arg(m_port), QStringLiteral("--port-min=%1").arg(base),
            QStringLiteral("--port-max=%1").arg(base + 99)});
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("rtpengine did not start (package rtpengine-daemon)");
        return false;
    }
    // Ready once its control protocol answers a ping with a pong.
    QUdpSocket ng;
    ng.bind(QHostAddress::LocalHost, 0);
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
        // Sent again each round, because a datagram that arrives before rtpengine listens is lost.
        ng.writeDatagram("k1 d7:command4:pinge", QHostAddress::LocalHost, m_port);
        if (ng.waitForReadyRead(200)) {
            QByteArray reply(int(ng.pendingDatagramSize()), '\0');
            ng.readDatagram(reply.data(), reply.size());
            if (reply.contains("pong"))
                return true;
        }
    }
    QFile log(m_dir.filePath(QStringLiteral("rtpengine.log")));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("rtpengine did not answer on its control port: %1").arg(QString::fromUtf8(log.readAll().right(1000)));
    return false;
}

} // namespace kivo::sip::test
