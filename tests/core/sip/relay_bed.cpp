#include "relay_bed.h"

#include "core/sip/media/wav_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>
#include <csignal>
#include <unistd.h>

namespace kivo::sip::test {
namespace {

quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

quint16 freeTcpPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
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

RtpEngine::~RtpEngine() { stopProcess(m_process.get()); }

bool RtpEngine::start()
{
    m_port = freeUdpPort();
    // A media port range of its own, below the ephemeral ports that others bind.
    const int base = 20000 + int(m_port % 100) * 100;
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

ClassicPhone::ClassicPhone(QString user, double toneHz) : m_user(std::move(user)), m_tone(toneHz)
{
    QObject::connect(&m_control, &QTcpSocket::readyRead, [this] { read(); });
}

ClassicPhone::~ClassicPhone()
{
    m_control.abort();
    stopProcess(m_process.get());
}

bool ClassicPhone::start(quint16 registrarUdpPort)
{
    const quint16 sipPort = freeUdpPort();
    const quint16 controlPort = freeTcpPort();
    QDir(m_dir.path()).mkpath(QStringLiteral("heard"));
    const QString config = QStringLiteral(
        "poll_method epoll\n"
        "sip_listen 127.0.0.1:%1\n"
        "net_interface 127.0.0.1\n"
        "audio_player aubridge,nil\n"
        "audio_alert aubridge,nil\n"
        "audio_source ausine,%2\n"
        "ausrc_srate 48000\n"
        "ausrc_channels 2\n"
        "module_path /usr/lib/baresip/modules\n"
        "module g711.so\n"
        "module ausine.so\n"
        "module aubridge.so\n"
        "module sndfile.so\n"
        "module_app account.so\n"
        "module_app menu.so\n"
        "module_app ctrl_tcp.so\n"
        "ctrl_tcp_listen 127.0.0.1:%3\n"
        "snd_path %4\n")
                               .arg(sipPort).arg(int(m_tone)).arg(controlPort).arg(m_dir.filePath(QStringLiteral("heard")));
    const QString account = QStringLiteral("<sip:%1@kivo.test;transport=udp>;auth_pass=%1pw;"
                                           "outbound=\"sip:127.0.0.1:%2;transport=udp\";answermode=auto;regint=300\n")
                                .arg(m_user).arg(registrarUdpPort);
    for (const auto& [name, text] : {std::pair{QStringLiteral("config"), config}, {QStringLiteral("accounts"), account}}) {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) {
            m_error = QStringLiteral("cannot write %1").arg(name);
            return false;
        }
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("baresip.log")));
    m_process->start(QStringLiteral("baresip"), {QStringLiteral("-f"), m_dir.path()});
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("baresip did not start (package baresip-core)");
        return false;
    }
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_control.state() != QAbstractSocket::ConnectedState) {
        m_control.connectToHost(QHostAddress::LocalHost, controlPort);
        if (!m_control.waitForConnected(200))
            m_control.abort();
    }
    if (m_control.state() != QAbstractSocket::ConnectedState) {
        m_error = QStringLiteral("baresip's control port did not open");
        return false;
    }
    // Registered once its registration info says so (the event may come before we listen).
    if (!QTest::qWaitFor([&] { return ask(QStringLiteral("reginfo")).contains(QStringLiteral("OK")); }, 10000)) {
        QFile log(m_dir.filePath(QStringLiteral("baresip.log")));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("baresip did not register: %1").arg(QString::fromUtf8(log.readAll().right(1500)));
        return false;
    }
    return true;
}

void ClassicPhone::command(const QString& name, const QString& params)
{
    const QByteArray body = QJsonDocument(QJsonObject{{"command", name}, {"params", params}, {"token", name}}).toJson(QJsonDocument::Compact);
    m_control.write(QByteArray::number(body.size()) + ':' + body + ',');
    m_control.flush();
}

void ClassicPhone::read()
{
    // Netstrings: "<length>:<json>,".
    m_buffer += m_control.readAll();
    for (;;) {
        const qsizetype colon = m_buffer.indexOf(':');
        if (colon < 0)
            return;
        const qsizetype length = m_buffer.left(colon).toLongLong();
        if (m_buffer.size() < colon + 1 + length + 1)
            return;
        const QJsonObject o = QJsonDocument::fromJson(m_buffer.mid(colon + 1, length)).object();
        m_buffer.remove(0, colon + 1 + length + 1);
        if (o.value("event").toBool())
            m_events << o;
        else if (o.value("response").toBool())
            m_answers.insert(o.value("token").toString(), o.value("data").toString());
    }
}

QString ClassicPhone::ask(const QString& name, const QString& params)
{
    m_answers.remove(name);
    command(name, params);
    (void)QTest::qWaitFor([&] { return m_answers.contains(name); }, 3000);
    return m_answers.value(name);
}

int ClassicPhone::count(const QString& type) const
{
    return int(std::count_if(m_events.begin(), m_events.end(), [&](const QJsonObject& e) { return e.value("type").toString() == type; }));
}

bool ClassicPhone::waitFor(const QString& type, int n, int ms)
{
    return QTest::qWaitFor([&] { return count(type) >= n; }, ms);
}

QVector<qint16> ClassicPhone::heard(int* rate) const
{
    QDir dir(m_dir.filePath(QStringLiteral("heard")));
    const QStringList decoded = dir.entryList({QStringLiteral("*-dec.wav")}, QDir::Files, QDir::Name);
    if (decoded.isEmpty())
        return {};
    const media::PcmAudio a = media::readWav(dir.filePath(decoded.last()));
    *rate = a.rate;
    QVector<qint16> mono;
    for (qsizetype i = 0; i + a.channels - 1 < a.samples.size(); i += std::max(1, a.channels))
        mono << a.samples[i];
    return mono;
}

} // namespace kivo::sip::test
