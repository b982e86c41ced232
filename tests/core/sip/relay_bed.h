#pragma once
// The media relay bed: an rtpengine in user space that bridges WebRTC to plain RTP, on
// loopback, on free ports, stopped by its process id. The classic desk phone on the other side
// of it is desk_phone.h.
#include <QProcess>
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

} // namespace kivo::sip::test
