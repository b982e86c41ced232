#pragma once
// The media relay bed: an rtpengine in user space that bridges WebRTC to plain RTP, and a
// classic desk phone (baresip) on UDP that a test drives over its control socket. Both run on
// loopback, on free ports, and are stopped by their process id.
#include <QHash>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

namespace kivo::sip::test {

class RtpEngine {
public:
    ~RtpEngine();
    // Waits until its control port answers a ping; false (and why in error()) if not.
    bool start();
    quint16 controlPort() const { return m_port; }
    QString error() const { return m_error; }

private:
    std::unique_ptr<QProcess> m_process;
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QString m_error;
};

class ClassicPhone {
public:
    // `user` registers (password "<user>pw") at the registrar's UDP port; it speaks G.711 only, as
    // desk phones do; the microphone is a sine of toneHz; what it hears is written to a WAV file
    // per call; it answers every call.
    ClassicPhone(QString user, double toneHz);
    ~ClassicPhone();
    bool start(quint16 registrarUdpPort);
    QString error() const { return m_error; }

    // A command of its menu ("dial", "hangup", "hold", "resume", "sndcode" ...).
    void command(const QString& name, const QString& params = {});
    // Sends a command and waits for its answer's text (empty when none came).
    QString ask(const QString& name, const QString& params = {});
    // The events it reported so far ("CALL_ESTABLISHED", "CALL_DTMF_START", ...).
    const QList<QJsonObject>& events() const { return m_events; }
    int count(const QString& type) const;
    bool waitFor(const QString& type, int n = 1, int ms = 15000);
    // What it heard in its latest call, as mono samples at `rate`.
    QVector<qint16> heard(int* rate) const;

private:
    void read();

    QString m_user;
    double m_tone;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QTcpSocket m_control;
    QByteArray m_buffer;
    QList<QJsonObject> m_events;
    QHash<QString, QString> m_answers; // by command
    QString m_error;
};

} // namespace kivo::sip::test
