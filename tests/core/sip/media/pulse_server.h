#pragma once
// A private PulseAudio server with null devices, started and stopped by the test, so the real
// device path runs without a sound card and never touches the user's sound server.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

namespace kivo::media::test {

class PulseServer {
public:
    // Starts with a null sink "speakers" and a null source "mic".
    explicit PulseServer(const QString& dir);
    ~PulseServer();
    bool isRunning() const { return m_running; }
    // What the server said so far: why it did not start, when it did not.
    QString output() { return QString::fromLocal8Bit(m_process.readAll()); }
    // Runs pactl against this server; its standard output, or nothing when it failed.
    std::optional<QString> pactl(const QStringList& args) const;
    // Records `ms` of what plays on a sink (through its monitor): 16-bit mono at 48 kHz.
    QByteArray record(const QString& sink, int ms) const;

private:
    QProcessEnvironment env() const;
    QString m_dir;
    QString m_socket;
    QProcess m_process;
    bool m_running = false;
};

} // namespace kivo::media::test
