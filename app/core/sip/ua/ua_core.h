#pragma once
// The shared inside of one user agent: its transport, its client transactions (RFC 3261 17.1 on
// a reliable transport: timers B and F, no retransmissions), the answers it has given (so a
// repeated request gets the same answer), and the builders every request and answer goes
// through. Registration, calls and the facade use it; nothing outside the library does.
#include "sip_headers.h"
#include "sip_message.h"
#include "ua_types.h"
#include "ws_transport.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace kivo::sip {

struct TransactionResult {
    enum Error { None, Timeout, TransportError };
    const SipMessage* response = nullptr; // provisional or final answer when error is None
    Error error = None;
    bool isFinal() const { return error != None || (response && response->statusCode >= 200); }
};
using ResponseHandler = std::function<void(const TransactionResult&)>;

class UaCore : public QObject {
    Q_OBJECT
public:
    explicit UaCore(const UaSettings& settings, QObject* parent = nullptr);
    ~UaCore() override;

    const UaSettings& settings() const { return m_settings; }
    WsTransport* transport() const { return m_transport; }
    const SipUri& localUri() const { return m_localUri; }
    bool localUriValid() const { return m_localUriValid; }
    // From/To form of our own address: display name and URI.
    QByteArray localNameAddr() const;
    QByteArray contact() const;
    QByteArray instanceId() const { return m_instanceId; }
    void setOutbound(bool on) { m_outbound = on; }
    int timer64T1() const { return 64 * m_settings.t1Ms; }

    static QByteArray randomToken(int length = 10);
    QByteArray newBranch() const { return "z9hG4bK" + randomToken(12); }

    // A CANCEL, or the ACK of a failure answer, of this INVITE: both stay in its transaction, so
    // they take its top Via, routes, From, Call-ID and CSeq number. `to` is the INVITE's To for
    // a CANCEL and the answer's (with its tag) for an ACK.
    static SipMessage inInviteTransaction(const SipMessage& invite, const QByteArray& method, const QByteArray& to);
    // Sends a request in a new client transaction; a Via with a fresh branch goes on top unless
    // keepVia (CANCEL reuses the INVITE's). The handler sees every answer, then a final one or
    // an error, once. Gives false when nothing could be sent (the handler still gets the error,
    // later).
    bool sendRequest(SipMessage request, ResponseHandler handler, bool keepVia = false);
    // Puts our Via with a fresh branch on top (replacing any).
    void addVia(SipMessage& request) const;
    // Sends an answer again as it is (2xx repeats while no ACK came).
    void resend(const SipMessage& response) { sendMessage(response); }
    // An ACK for a 2xx (its own branch, no transaction).
    void sendAck(SipMessage ack);
    void abandon(const QByteArray& branch, const QByteArray& method); // forget, no callback

    // An answer to a request: Via, From, To (with toTag when given and none there), Call-ID,
    // CSeq copied; ours added (User-Agent, and Contact for dialog-making answers).
    SipMessage makeResponse(const SipMessage& request, int code, const QByteArray& reason,
        const QByteArray& toTag = {}) const;
    void sendResponse(const SipMessage& request, const SipMessage& response);
    void respond(const SipMessage& request, int code, const QByteArray& reason, const QByteArray& toTag = {});
    // The answer to a body we do not read (bodyRefusal): 400, or 415 saying what we accept.
    void refuseBody(const SipMessage& request, int code);
    // True (and the earlier answer sent again) when this request was already answered.
    bool answerRepeat(const SipMessage& request);

    // The request again with credentials for a 401/407, a new CSeq number and no Via;
    // nothing when the challenge cannot be answered.
    std::optional<SipMessage> withCredentials(const SipMessage& request, const SipMessage& challenge);

    void addCommonRequestHeaders(SipMessage& request) const;
    static QByteArray allowHeader();

signals:
    void requestReceived(const kivo::sip::SipMessage& request);
    void transportEvent(const kivo::sip::TransportEvent& event);
    void traffic(bool outgoing, const QByteArray& message);
    // A 2xx to an INVITE whose transaction is over: the far end did not see our ACK yet.
    void repeated2xx(const kivo::sip::SipMessage& response);

private:
    struct Client {
        SipMessage request;
        ResponseHandler handler;
        std::unique_ptr<QTimer> timer;
    };
    void onMessage(const QByteArray& data);
    void onResponse(const SipMessage& response);
    void finish(const QByteArray& key, const TransactionResult& result);
    void failAll(TransactionResult::Error error);
    void ackNon2xx(const SipMessage& invite, const SipMessage& response);
    bool sendMessage(const SipMessage& m);

    UaSettings m_settings;
    WsTransport* m_transport;
    SipUri m_localUri;
    bool m_localUriValid = false;
    QByteArray m_viaHost;
    QByteArray m_instanceId;
    bool m_outbound = false;
    QHash<QByteArray, std::shared_ptr<Client>> m_clients; // branch + method
    struct Answered {
        SipMessage response;
        qint64 until;
    };
    QHash<QByteArray, Answered> m_answered;
    quint32 m_nonceCount = 0;
    QByteArray m_lastNonce;
};

} // namespace kivo::sip
