#pragma once
// A classic desk phone for tests, in process on the test's event loop: SIP over UDP on loopback
// to the registrar, one call at a time, plain RTP with G.711 and telephone events. It answers
// every call at once; the microphone is a sine of toneHz; it keeps what it heard and the keys it
// received per call. Built on our own SIP message reader and digest code, with just the
// transaction handling a test peer needs (retransmitting requests until answered and a 2xx
// until its ACK).
#include "core/sip/ua/sip_message.h"
#include "desk_phone_media.h"

#include <QHash>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>
#include <functional>
#include <map>
#include <memory>

namespace kivo::sip::test {

class DeskPhone {
public:
    struct Event {
        QString type; // "REGISTERED", "CALL_RINGING", "CALL_ESTABLISHED", "CALL_DTMF_START", "CALL_CLOSED" ...
        QString param;
    };

    // `user` registers with password "<user>pw" in domain kivo.test.
    DeskPhone(QString user, double toneHz);
    ~DeskPhone();
    // Binds its SIP port on loopback and registers at the registrar's UDP port.
    bool start(quint16 registrarUdpPort);
    QString error() const { return m_error; }

    void dial(const QString& uri); // sip:alice@kivo.test
    void hangup();
    void hold();
    void resume();
    void sendDigit(QChar key);

    const QList<Event>& events() const { return m_events; }
    int count(const QString& type) const;
    // Every event so far, one a line, for failure messages.
    std::string log() const;
    bool waitFor(const QString& type, int n = 1, int ms = 15000);
    // What it heard in its latest call, as mono samples at `rate`; the keys it received there.
    QVector<qint16> heard(int* rate) const;
    QString digits() const;

private:
    // Given the answer and the request it answers.
    using Answer = std::function<void(const SipMessage&, const SipMessage&)>;
    struct ClientTx {
        SipMessage request;
        Answer onAnswer;
        std::unique_ptr<QTimer> timer;
        int interval = 500;
    };
    struct Dialog {
        QByteArray callId, localTag, remoteTag, localUri, remoteUri, remoteTarget;
        QList<QByteArray> routes;
        quint32 cseq = 0;
        bool outgoing = false;
        bool ringing = false;
        bool established = false;
        bool held = false;       // by us
        bool remoteHeld = false; // by the far end
        int pt = -1;             // the codec agreed on, once one is
        int eventPt = 101;
        quint32 sdpVersion = 0;
        SipMessage pending;      // our latest INVITE as sent
        SipMessage ack;          // our latest ACK of a 2xx, sent again when that 2xx comes again
        std::unique_ptr<QTimer> resend; // our 2xx to their INVITE, sent again until the ACK
        int resendInterval = 500;
        std::unique_ptr<DeskPhoneMedia> media;
    };

    // Transport and transactions (desk_phone_sip.cpp).
    void readPending();
    void send(const SipMessage& m, const QHostAddress& to, quint16 port);
    // Adds a Via of a new branch unless keepVia; retransmits until answered. Gives what it sent.
    SipMessage sendRequest(SipMessage request, Answer onAnswer, bool keepVia = false);
    void respond(const SipMessage& request, int code, const QByteArray& reason, const QByteArray& toTag = {},
        const QByteArray& sdp = {});
    SipMessage responseTo(const SipMessage& request, int code, const QByteArray& reason, const QByteArray& toTag) const;
    void onResponse(const SipMessage& response);
    QByteArray via(const QByteArray& branch) const;
    QByteArray contact() const;
    SipMessage inDialog(const QByteArray& method);
    void onRegistered(const SipMessage& answer, const SipMessage& request);
    // Answers a 401/407 by sending `request` again with credentials; false when it cannot.
    bool authenticate(SipMessage request, const SipMessage& challenge, Answer onAnswer);

    // Calls (desk_phone_call.cpp).
    void onRequest(const SipMessage& request);
    void onInvite(const SipMessage& request);
    void onReinvite(const SipMessage& request);
    void onAck(const SipMessage& request);
    void onInviteAnswer(const SipMessage& answer, const SipMessage& request);
    void sendReinvite();
    void answerWith2xx(const SipMessage& request, const QByteArray& sdp);
    QByteArray localSdp(const QByteArray& direction);
    // Starts or follows the media for the far end's SDP. For their offer, gives our answer;
    // empty when nothing in it suits us.
    QByteArray negotiate(const QByteArray& sdp, bool theirOffer);
    void endCall(const QString& reason);
    void emitEvent(const QString& type, const QString& param = {});

    QString m_user;
    double m_tone;
    QUdpSocket m_socket;
    QHostAddress m_registrar = QHostAddress::LocalHost;
    quint16 m_registrarPort = 0;
    QHostAddress m_peer; // where the request being handled came from
    quint16 m_peerPort = 0;
    QByteArray m_registerCallId;
    std::map<QByteArray, ClientTx> m_clientTx;     // by Via branch
    QHash<QByteArray, SipMessage> m_serverAnswers; // our last answer, by request branch + method
    std::unique_ptr<Dialog> m_call;
    QList<Event> m_events;
    QVector<qint16> m_lastHeard;
    QString m_lastDigits;
    QString m_error;
};

} // namespace kivo::sip::test
