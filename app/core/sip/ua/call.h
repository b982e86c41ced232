#pragma once
// One call of a user agent: an INVITE session in either direction with its dialog, offer/answer
// through the media seam, hold and resume by re-INVITE or UPDATE, and REFER both ways.
// Every change is reported as a CallEvent with an originator and, for ends, a cause.
#include "dialog.h"
#include "media_session.h"
#include "ua_core.h"
#include "ua_types.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace kivo::sip {

class ReferSubscription;

class Call : public QObject {
    Q_OBJECT
public:
    enum class Direction { Incoming, Outgoing };

    ~Call() override;

    QString id() const { return m_id; }
    Direction direction() const { return m_direction; }
    QString remoteIdentity() const { return m_remoteIdentity; } // user part of the remote URI
    QString remoteDisplayName() const { return m_remoteName; }
    QString remoteUri() const { return m_remoteUri; }
    QString sipCallId() const { return QString::fromUtf8(m_invite.callId()); }
    // The initial INVITE (received, or as we send it).
    const SipMessage& initialRequest() const { return m_invite; }
    // Every value of a header of the initial INVITE; the name in any letter case.
    QStringList requestHeader(const QString& name) const;

    bool isEstablished() const { return m_state == State::Accepted || m_state == State::Confirmed; }
    bool isEnded() const { return m_state == State::Terminated; }
    bool isOnHold() const { return m_localHold; }
    bool isRemotelyHeld() const { return m_remoteHold; }
    bool isMuted() const { return m_muted; }
    MediaSession* media() const { return m_media.get(); }
    // How long the media's steps took for the answer to the initial INVITE (SdpResult::steps).
    QString answerSteps() const { return m_answerSteps; }
    const CallOptions& options() const { return m_options; }

    void answer(const CallOptions& options = {});
    // Declines a ringing incoming call (480 unless a code is given), cancels an unanswered
    // outgoing one, or sends BYE.
    void end(std::optional<int> statusCode = std::nullopt);
    // Re-offers with the SDP direction of a hold (sendonly, or inactive when the far end holds
    // too) or of a resume; HOLD/UNHOLD follow once the far end agreed. False while the call is
    // not confirmed or another offer is under way.
    bool hold(OfferMethod method = OfferMethod::ReInvite);
    bool unhold(OfferMethod method = OfferMethod::ReInvite);
    // Re-offers the current direction with fresh ICE and DTLS (the network changed under the
    // call). False while the call is not confirmed or another offer is under way.
    bool restartMedia(OfferMethod method = OfferMethod::ReInvite);
    void mute();
    void unmute();
    // RFC 2833 telephone events through the media; false when the call is not established or
    // the media cannot send them.
    bool sendDtmf(const QString& tones);
    // A blind transfer; nothing (and why in error) when the target is refused or the call is
    // not established.
    ReferSubscription* refer(const QString& target, QString* error = nullptr);

signals:
    // Raw events of this call; a listener should use UserAgent::callEvent, which delivers them
    // one at a time.
    void event(const kivo::sip::CallEvent& event);
    void updateReceived(const kivo::sip::SipMessage& request);
    void reinviteReceived(const kivo::sip::SipMessage& request);
    // The far end asked us to call this target (an accepted REFER); the user agent places it.
    void transferRequested(const QByteArray& target);
    // A hold or resume we asked for did not happen: the offer could not be made or the far
    // end refused it. The call goes on as it was.
    void holdFailed(bool hold);

private:
    friend class UserAgent;
    enum class State { Idle, Calling, Early, Answering, Accepted, Confirmed, Terminated };

    Call(UaCore* core, MediaFactory* media, Direction direction, QObject* parent);
    void startOutgoing(const QByteArray& target, const CallOptions& options);
    void startIncoming(const SipMessage& invite);
    bool matchesDialog(const SipMessage& request) const;
    bool matchesInvite(const SipMessage& cancel) const;
    void onInDialogRequest(const SipMessage& request);
    void onAck(const SipMessage& ack);
    void onCancel(const SipMessage& cancel);
    bool onRepeated2xx(const SipMessage& response);
    void transferProgress(int code, const QByteArray& reason, bool final);

    void sendInvite(SipMessage invite);
    void onInviteAnswer(const TransactionResult& r);
    void sendCancel();
    void sendBye();
    void applyAnswer(const QByteArray& sdp);
    void handleOffer(const SipMessage& request, bool isInvite);
    void handleRefer(const SipMessage& request);
    void handleNotify(const SipMessage& request);
    bool reoffer(bool hold, OfferMethod method, bool restart = false);
    void onReofferAnswer(bool hold, OfferMethod method, const SipMessage& sent, const TransactionResult& r);
    void setRemoteHold(bool held, const SipMessage& request);
    void reportInitiation();
    void report(CallEventKind kind, Originator who, const Cause& cause = {}, std::optional<SipMessage> message = {});
    void terminate(CallEventKind kind, Originator who, const Cause& cause, std::optional<SipMessage> message = {});

    UaCore* m_core;
    MediaFactory* m_factory;
    Direction m_direction;
    State m_state = State::Idle;
    QString m_id;
    QString m_remoteIdentity;
    QString m_remoteName;
    QString m_remoteUri;
    CallOptions m_options;
    std::unique_ptr<MediaSession> m_media;
    SipMessage m_invite;     // as received, or as first built
    SipMessage m_inviteSent; // the INVITE on the wire now (after a digest retry)
    Dialog m_dialog;
    bool m_hasDialog = false;
    bool m_initiated = false;
    quint32 m_lastAckedSeq = 0;
    bool m_reofferAuthTried = false;
    int m_glareRetries = 0;
    bool m_authTried = false;
    bool m_provisional = false;
    bool m_cancelPending = false;
    bool m_cancelSent = false;
    bool m_remoteSdpApplied = false;
    bool m_streamReported = false;
    bool m_lateOffer = false;
    bool m_awaitAckAnswer = false;
    bool m_offerPending = false;
    bool m_localHold = false;
    bool m_remoteHold = false;
    bool m_muted = false;
    bool m_transferNotifying = false;
    QList<QPointer<ReferSubscription>> m_refers;
    QTimer m_noAnswer;
    QTimer m_ackWait;
    QTimer m_okRepeat; // our 2xx again, T1 doubling to T2, until the ACK (RFC 3261 13.3.1.4)
    SipMessage m_okSent;
    QString m_answerSteps;
    QTimer m_cancelGuard;
};

} // namespace kivo::sip
