#include "pulse_server.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace kivo::media::test {

PulseServer::PulseServer(const QString& dir) : m_dir(dir), m_socket(dir + QStringLiteral("/pulse-native"))
{
    QDir().mkpath(dir + QStringLiteral("/run"));
    QDir().mkpath(dir + QStringLiteral("/home"));
    QFile::setPermissions(dir + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile conf(dir + QStringLiteral("/client.conf"));
    if (conf.open(QIODevice::WriteOnly))
        conf.write("autospawn = no\n");
    conf.close();
    // This process (the engine under test) talks to this server only.
    qputenv("PULSE_SERVER", ("unix:" + m_socket).toUtf8());
    qputenv("PULSE_CLIENTCONFIG", (dir + QStringLiteral("/client.conf")).toUtf8());
    m_process.setProcessEnvironment(env());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("pulseaudio"),
                   {"--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-n", "--use-pid-file=no",
                    "--load=module-null-sink sink_name=speakers", "--load=module-null-source source_name=mic",
                    "--load=module-native-protocol-unix auth-anonymous=1 socket=" + m_socket});
    // Generous bounds: on a loaded machine the server can take seconds to answer.
    if (!m_process.waitForStarted(10000))
        return;
    m_running = QTest::qWaitFor([this] { return pactl({"info"}).has_value(); }, 20000);
}

PulseServer::~PulseServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    m_process.waitForFinished(1000);
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_CLIENTCONFIG");
}

QProcessEnvironment PulseServer::env() const
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // Off the session bus: a second server on one bus would find the bus name taken and quit,
    // and the tests run several at once.
    e.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir + QStringLiteral("/run"));
    e.insert(QStringLiteral("HOME"), m_dir + QStringLiteral("/home"));
    e.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_socket);
    e.insert(QStringLiteral("PULSE_CLIENTCONFIG"), m_dir + QStringLiteral("/client.conf"));
    // Off the session bus: two servers of tests running side by side would claim the same name.
    e.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return e;
}

std::optional<QString> PulseServer::pactl(const QStringList& args) const
{
    QProcess p;
    p.setProcessEnvironment(env());
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray PulseServer::record(const QString& sink, int ms) const
{
    QProcess p;
    p.setProcessEnvironment(env());
    p.start(QStringLiteral("parec"), {"--device=" + sink + ".monitor", "--raw", "--format=s16le", "--rate=48000",
                                      "--channels=1", "--latency-msec=20"});
    if (!p.waitForStarted(3000))
        return {};
    QByteArray data;
    const qsizetype want = qsizetype(48000) * 2 * ms / 1000;
    (void)QTest::qWaitFor([&] {
        data += p.readAllStandardOutput();
        return data.size() >= want;
    }, ms + 3000);
    p.kill();
    p.waitForFinished(1000);
    return data;
}

} // namespace kivo::media::test
