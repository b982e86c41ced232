#pragma once
// The desk phone's audio: plain RTP on one loopback UDP port, G.711 and RFC 4733 telephone
// events, no ICE, no SRTP. Sends a sine as its microphone, records what it hears as mono 16-bit
// samples at 8 kHz, and notes the telephone events it receives. One object per call.
#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

typedef struct _GstElement GstElement;
typedef struct _GSocket GSocket;

namespace kivo::sip::test {

// What an offer and its answer settled for our sending side.
struct DeskMedia {
    QByteArray host; // where the far end receives
    quint16 port = 0;
    int pt = 0;            // 0 PCMU, 8 PCMA
    int eventPt = -1;      // telephone-event/8000; -1 when the far end has none
    bool send = true;      // false while the far end holds us (or the call is inactive)
    bool operator==(const DeskMedia&) const = default;
};

class DeskPhoneMedia {
public:
    explicit DeskPhoneMedia(double toneHz);
    ~DeskPhoneMedia();
    DeskPhoneMedia(const DeskPhoneMedia&) = delete;
    DeskPhoneMedia& operator=(const DeskPhoneMedia&) = delete;

    // Binds the RTP port and starts listening; false (and why) when it cannot.
    bool open(QString* error);
    quint16 port() const { return m_port; }

    // Starts sending, or follows a renegotiation: a new address or direction. Payload types
    // must keep their numbers (a desk phone never switches codec mid-call).
    bool apply(const DeskMedia& media, QString* error);
    // Sends one key (0-9 * # A-D) as a telephone event of about 200 ms.
    bool sendDigit(QChar key);

    // Called on the Qt thread for each telephone event that starts.
    std::function<void(QChar)> onDigit;

    static constexpr int kRate = 8000;
    QVector<qint16> heard() const;
    QString digits() const;

private:
    void received(const QByteArray& packet);

    double m_tone;
    GSocket* m_socket = nullptr;
    quint16 m_port = 0;
    GstElement* m_receive = nullptr;
    GstElement* m_send = nullptr;
    DeskMedia m_media;
    QObject m_context; // where telephone events reach the Qt thread
    QElapsedTimer m_clock;
    qint64 m_digitFree = 0; // when the keys sent so far are over, on m_clock

    mutable QMutex m_mutex;
    QVector<qint16> m_heard;
    QString m_digits;
    qint64 m_lastEventTs = -1;

    friend struct DeskPhoneMediaAccess;
};

} // namespace kivo::sip::test
