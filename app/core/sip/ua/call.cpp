/*
 * Runs one SIP call, in either direction, as a state machine. Outgoing calls pass through Idle,
 * Calling, Early and Confirmed, incoming ones through Early, Answering, Accepted and Confirmed;
 * terminate() closes both and reports the ending. UaCore carries the messages and the media
 * session makes and takes the SDP. Media results arrive by callback, and slots of the event signal
 * may end or delete the call, so its state is checked again after such points.
 */
#include "call.h"

#include "refer_subscription.h"
#include "sdp_direction.h"
#include "sip_headers.h"

namespace kivo::sip {

Call::Call(UaCore* core, MediaFactory* media, Direction direction, QObject* parent)
    : QObject(parent), m_core(core), m_factory(media), m_direction(direction),
      m_id(QString::fromLatin1(UaCore::randomToken(16)))
{
    m_noAnswer.setSingleShot(true);
    m_ackWait.setSingleShot(true);
    m_okRepeat.setSingleShot(true);
    connect(&m_okRepeat, &QTimer::timeout, this, [this] {
        // The 200 OK is repeated until the ACK, the wait doubling up to 8 times t1Ms: at 500 ms
        // that is 500, 1000, 2000, 4000, 4000. m_ackWait sets the limit.
        if (m_state != State::Accepted)
            return;
        m_core->resend(m_okSent);
        m_okRepeat.start(qMin(m_okRepeat.interval() * 2, 8 * m_core->settings().t1Ms));
    });
    m_cancelGuard.setSingleShot(true);
    connect(&m_noAnswer, &QTimer::timeout, this, [this] {
        if (m_state != State::Early && m_state != State::Answering)
            return;
        m_core->respond(m_invite, 480, reasonPhraseFor(480), m_dialog.localTag);
        terminate(CallEventKind::Failed, Originator::System, Cause{std::nullopt, causes::NoAnswer, QStringLiteral("No Answer")});
    });
    connect(&m_ackWait, &QTimer::timeout, this, [this] {
        sendBye();
        terminate(CallEventKind::Ended, Originator::System, Cause{std::nullopt, causes::NoAck, QStringLiteral("No ACK")});
    });
    connect(&m_cancelGuard, &QTimer::timeout, this, [this] {
        // No final answer to the cancelled INVITE: stop waiting for one.
        m_core->abandon(m_inviteSent.topViaBranch(), "INVITE");
        terminate(CallEventKind::Failed, Originator::Local, Cause{std::nullopt, causes::Canceled, {}});
    });
}

Call::~Call()
{
    // Covers a call deleted before it ended. After terminate() this is a second close(), which the
    // session must accept.
    if (m_media)
        m_media->close();
}

QStringList Call::requestHeader(const QString& name) const
{
    QStringList out;
    for (const QByteArray& v : m_invite.headerValues(name.toUtf8()))
        out << QString::fromUtf8(v);
    return out;
}

void Call::report(CallEventKind kind, Originator who, const Cause& cause, std::optional<SipMessage> message)
{
    emit event(CallEvent{kind, who, cause, std::move(message)});
}

// The first ending wins; later ones return at once. The state changes before the media is closed
// and events go out, so whatever these set off already finds the call over.
void Call::terminate(CallEventKind kind, Originator who, const Cause& cause, std::optional<SipMessage> message)
{
    if (m_state == State::Terminated)
        return;
    m_state = State::Terminated;
    m_noAnswer.stop();
    m_ackWait.stop();
    m_okRepeat.stop();
    m_cancelGuard.stop();
    if (m_media)
        m_media->close();
    reportInitiation(); // a call ended before its first event still starts with it
    report(kind, who, cause, std::move(message));
}

void Call::reportInitiation()
{
    if (std::exchange(m_initiated, true))
        return;
    if (m_direction == Direction::Incoming)
        report(CallEventKind::CallInitiation, Originator::Remote, {}, m_invite);
    else
        report(CallEventKind::CallInitiation, Originator::Local);
}

// ---- outgoing ------------------------------------------------------------------------------

void Call::startOutgoing(const QByteArray& target, const CallOptions& options)
{
    // Everything but the body is prepared now; the SDP offer is filled in later. The From tag and
    // Call-ID are made once, so a repeat with credentials starts from the same ones.
    m_options = options;
    auto uri = parseUri(target);
    m_remoteUri = QString::fromUtf8(target);
    m_remoteIdentity = uri ? uri->userDecoded() : QString();
    m_invite = SipMessage::request("INVITE", target);
    m_invite.addHeader("From", m_core->localNameAddr() + ";tag=" + UaCore::randomToken());
    m_invite.addHeader("To", '<' + target + '>');
    m_invite.addHeader("Call-ID", UaCore::randomToken(22));
    m_invite.addHeader("CSeq", "1 INVITE");
    m_invite.addHeader("Contact", m_core->contact());
    m_invite.addHeader("Allow", UaCore::allowHeader());
    for (const auto& [name, value] : options.extraHeaders)
        m_invite.addHeader(name.toUtf8(), value.toUtf8());
    m_invite.addHeader("Content-Type", "application/sdp");
    m_media = m_factory ? m_factory->createSession(options.media) : nullptr;

    // Queued, so the caller can connect to the event signal before anything is reported, including
    // a missing media session.
    QMetaObject::invokeMethod(this, [this] {
        reportInitiation();
        if (m_state == State::Terminated)
            return;
        if (!m_media) {
            terminate(CallEventKind::Failed, Originator::System, Cause{std::nullopt, causes::MediaError, QStringLiteral("no media session")});
            return;
        }
        m_media->createOffer(MediaDirection::SendRecv, [self = QPointer<Call>(this)](const SdpResult& offer) {
            if (!self || self->m_state != State::Idle)
                return;
            if (!offer.ok()) {
                self->terminate(CallEventKind::Failed, Originator::System, Cause{std::nullopt, causes::MediaError, offer.error});
                return;
            }
            self->m_invite.body = offer.sdp.toUtf8();
            self->m_state = State::Calling;
            self->report(CallEventKind::Connecting, Originator::Local);
            // Slots of the Connecting event can run inside report() and end or delete the call;
            // then no INVITE may go out.
            if (self && self->m_state == State::Calling)
                self->sendInvite(self->m_invite);
        });
    }, Qt::QueuedConnection);
}

void Call::sendInvite(SipMessage invite)
{
    m_core->addVia(invite);
    // Kept with its Via, because a CANCEL must carry the branch of the INVITE it cancels.
    m_inviteSent = invite;
    m_core->sendRequest(invite, [self = QPointer<Call>(this)](const TransactionResult& r) {
        if (self)
            self->onInviteAnswer(r);
    }, true);
}

// Takes provisional answers, the final one and transaction errors. A timeout is reported as 408,
// any other error as a lost connection.
void Call::onInviteAnswer(const TransactionResult& r)
{
    if (r.error != TransactionResult::None) {
        const Cause cause = r.error == TransactionResult::Timeout
            ? Cause{408, causes::RequestTimeout, QStringLiteral("Request Timeout")}
            : Cause{std::nullopt, causes::ConnectionError, QStringLiteral("connection lost")};
        terminate(CallEventKind::Failed, Originator::System, cause);
        return;
    }
    const SipMessage& answer = *r.response;
    const int code = answer.statusCode;
    if (code < 200) {
        if (code == 100)
            return;
        m_provisional = true;
        // Must come before the Terminated check: if end() ran before a provisional answer other
        // than 100, the call is already Terminated, and its CANCEL goes out from here.
        if (m_cancelPending && !m_cancelSent) {
            sendCancel();
            return;
        }
        if (m_state == State::Terminated)
            return;
        m_state = State::Early;
        // SDP in a provisional answer is taken as the answer to our offer; the 2xx then does not
        // apply its own.
        if (hasSdp(answer) && !m_remoteSdpApplied)
            applyAnswer(answer.body); // early media
        report(CallEventKind::Progress, Originator::Remote, Cause{code, {}, QString::fromUtf8(answer.reasonPhrase)}, answer);
        return;
    }
    if (code < 300) {
        m_dialog = Dialog::asCaller(m_inviteSent, answer);
        m_hasDialog = true;
        // Read from the INVITE sent, as the one with credentials can have a number other than 1.
        // The ACK goes out even for a cancelled call, since the peer repeats its 2xx until it gets
        // one.
        m_lastAckedSeq = m_inviteSent.cseq()->number;
        m_core->sendAck(m_dialog.makeAck(m_lastAckedSeq));
        if (m_cancelPending || m_state == State::Terminated) {
            // The answer crossed our CANCEL: the call is set up only to be ended.
            sendBye();
            terminate(CallEventKind::Failed, Originator::Local, Cause{std::nullopt, causes::Canceled, {}});
            return;
        }
        m_state = State::Confirmed;
        if (!m_remoteSdpApplied) {
            if (!hasSdp(answer)) {
                sendBye();
                terminate(CallEventKind::Ended, Originator::System, Cause{std::nullopt, causes::MediaError, QStringLiteral("no SDP answer")});
                return;
            }
            applyAnswer(answer.body);
        }
        report(CallEventKind::Accepted, Originator::Remote, Cause{code, {}, QString::fromUtf8(answer.reasonPhrase)}, answer);
        if (m_state == State::Confirmed)
            report(CallEventKind::Confirmed, Originator::Local);
        return;
    }
    // Credentials are tried once, so a wrong password ends the call instead of looping. With none
    // to give, the refusal falls through to the failure below.
    if ((code == 401 || code == 407) && !m_authTried && !m_cancelPending) {
        if (auto next = m_core->withCredentials(m_inviteSent, answer)) {
            m_authTried = true;
            sendInvite(*next);
            return;
        }
    }
    if (m_cancelPending)
        terminate(CallEventKind::Failed, Originator::Local, Cause{code, causes::Canceled, QString::fromUtf8(answer.reasonPhrase)}, answer);
    else
        terminate(CallEventKind::Failed, Originator::Remote, causeOf(answer), answer);
}

// The answer to the CANCEL itself is ignored: the call ends with the INVITE's own final answer or
// when the guard timer runs out.
void Call::sendCancel()
{
    m_cancelSent = true;
    m_core->sendRequest(UaCore::inInviteTransaction(m_inviteSent, "CANCEL", m_inviteSent.header("To")), {}, true);
    m_cancelGuard.start(m_core->timer64T1());
}

// Needs m_media. The flag is set before the result is known, so a 2xx arriving meanwhile does not
// apply its SDP again. If the session refuses the SDP, end() picks the message to send by state.
// Stream is reported once per call, however many answers follow.
void Call::applyAnswer(const QByteArray& sdp)
{
    m_remoteSdpApplied = true;
    m_media->setRemoteAnswer(QString::fromUtf8(sdp), [self = QPointer<Call>(this)](const QString& error) {
        if (!self || self->m_state == State::Terminated)
            return;
        if (!error.isEmpty()) {
            self->end();
            return;
        }
        if (!self->m_streamReported) {
            self->m_streamReported = true;
            self->report(CallEventKind::Stream, Originator::Remote);
        }
    });
}

// ---- incoming ------------------------------------------------------------------------------

void Call::startIncoming(const SipMessage& invite)
{
    m_invite = invite;
    m_inviteSent = invite;
    // The local tag is made here and used in the 180 and the later answers, so the caller sees
    // them as one dialog.
    m_dialog = Dialog::asCallee(invite, UaCore::randomToken());
    m_hasDialog = true;
    if (auto from = parseNameAddr(invite.header("From"))) {
        m_remoteName = from->displayName;
        m_remoteUri = QString::fromUtf8(from->uri);
        if (auto uri = parseUri(from->uri))
            m_remoteIdentity = uri->userDecoded();
    }
    m_lateOffer = !hasSdp(invite);
    m_state = State::Early;
    m_core->respond(invite, 180, "Ringing", m_dialog.localTag);
    m_noAnswer.start(m_core->settings().noAnswerTimeoutMs);
    QMetaObject::invokeMethod(this, [this] { reportInitiation(); }, Qt::QueuedConnection);
}

void Call::answer(const CallOptions& options)
{
    if (m_direction != Direction::Incoming || m_state != State::Early)
        return;
    // Leaving Early at once makes a second answer() do nothing while the SDP is being made.
    m_state = State::Answering;
    m_noAnswer.stop();
    m_options = options;
    m_media = m_factory ? m_factory->createSession(options.media) : nullptr;
    if (!m_media) {
        m_core->respond(m_invite, 488, reasonPhraseFor(488), m_dialog.localTag);
        terminate(CallEventKind::Failed, Originator::System, Cause{488, causes::MediaError, QStringLiteral("no media session")});
        return;
    }
    // Serves both ways of getting our SDP. If a CANCEL or end() came meanwhile, the state is no
    // longer Answering and no 200 OK is sent: the INVITE already has its final answer.
    auto done = [self = QPointer<Call>(this)](const SdpResult& sdp) {
        if (!self || self->m_state != State::Answering)
            return;
        if (!sdp.ok()) {
            self->m_core->respond(self->m_invite, 488, reasonPhraseFor(488), self->m_dialog.localTag);
            self->terminate(CallEventKind::Failed, Originator::System, Cause{488, causes::MediaError, sdp.error});
            return;
        }
        SipMessage ok = self->m_core->makeResponse(self->m_invite, 200, "OK", self->m_dialog.localTag);
        ok.addHeader("Allow", UaCore::allowHeader());
        ok.addHeader("Content-Type", "application/sdp");
        ok.body = sdp.sdp.toUtf8();
        self->m_answerSteps = sdp.steps;
        self->m_core->sendResponse(self->m_invite, ok);
        self->m_state = State::Accepted;
        self->m_okSent = ok;
        self->m_okRepeat.start(self->m_core->settings().t1Ms);
        self->m_ackWait.start(self->m_core->timer64T1());
        self->report(CallEventKind::Accepted, Originator::Local, Cause{200, {}, QStringLiteral("OK")});
        // With the offer in the INVITE, the remote side's SDP is known by now; after a late offer,
        // Stream waits for the SDP in the ACK.
        if (self && !self->m_lateOffer && !self->m_streamReported && self->m_state == State::Accepted) {
            self->m_streamReported = true;
            self->report(CallEventKind::Stream, Originator::Remote);
        }
    };
    if (m_lateOffer) {
        m_media->createOffer(MediaDirection::SendRecv, done);
    } else {
        const MediaDirection offered = sdpDirection(m_invite.body);
        m_remoteHold = holdsUs(offered);
        m_media->createAnswer(QString::fromUtf8(m_invite.body), answerDirection(offered, false), done);
    }
}

// Handles the ACK of the 200 OK that accepted the call, or one that must bring the answer to an
// offer of ours in a re-INVITE. A repeated ACK fits neither case and is ignored.
void Call::onAck(const SipMessage& ack)
{
    if (m_state == State::Accepted) {
        m_ackWait.stop();
        m_okRepeat.stop();
        m_state = State::Confirmed;
        if (m_lateOffer && hasSdp(ack))
            applyAnswer(ack.body);
        report(CallEventKind::Confirmed, Originator::Remote, {}, ack);
    } else if (std::exchange(m_awaitAckAnswer, false)) {
        if (hasSdp(ack))
            applyAnswer(ack.body);
        else if (m_media)
            m_media->cancelOffer(); // the session stays as it was before that re-INVITE
    }
}

// True means the 2xx belongs to this dialog, acknowledged here or not. With INVITE 1 acknowledged,
// a repeat of its 2xx gets the ACK again, while a 2xx for 2 is left alone.
bool Call::onRepeated2xx(const SipMessage& response)
{
    if (!m_hasDialog || !m_dialog.matchesAnswer(response))
        return false;
    // Only an INVITE of ours that already has its ACK is answered again.
    const quint32 seq = response.cseq()->number;
    if (seq <= m_lastAckedSeq)
        m_core->sendAck(m_dialog.makeAck(seq));
    return true;
}

// The CANCEL gets its own 200 whatever the state. An INVITE still without a final answer gets 487;
// once Accepted, the CANCEL is too late and the call goes on.
void Call::onCancel(const SipMessage& cancel)
{
    m_core->respond(cancel, 200, "OK", m_dialog.localTag);
    if (m_state != State::Early && m_state != State::Answering)
        return;
    m_core->respond(m_invite, 487, reasonPhraseFor(487), m_dialog.localTag);
    terminate(CallEventKind::Failed, Originator::Remote, Cause{487, causes::Canceled, QStringLiteral("Request Terminated")}, cancel);
}

// ---- ending ----------------------------------------------------------------------------------

void Call::end(std::optional<int> statusCode)
{
    // The state decides what the peer gets: nothing before the INVITE, a CANCEL or a refusal
    // before the answer, a BYE after it. statusCode counts for an unanswered incoming call, where
    // end() sends 480 and end(486) sends 486.
    switch (m_state) {
    case State::Idle:
        terminate(CallEventKind::Failed, Originator::Local, Cause{std::nullopt, causes::Canceled, {}});
        return;
    case State::Calling:
    case State::Early:
        if (m_direction == Direction::Outgoing) {
            if (m_cancelPending)
                return;
            m_cancelPending = true;
            // With the CANCEL sent, the call stays open until the INVITE's final answer or the
            // guard timer terminates it.
            if (m_provisional) {
                sendCancel();
                return;
            }
            // CANCEL may only follow a provisional answer; until one comes (and the CANCEL
            // goes) the call is over for everyone but the protocol.
            terminate(CallEventKind::Failed, Originator::Local, Cause{std::nullopt, causes::Canceled, {}});
            return;
        }
        [[fallthrough]];
    case State::Answering: {
        const int code = statusCode.value_or(480);
        const QByteArray reason = reasonPhraseFor(code);
        m_core->respond(m_invite, code, reason, m_dialog.localTag);
        terminate(CallEventKind::Failed, Originator::Local, Cause{code, causeWordForStatus(code), QString::fromUtf8(reason)});
        return;
    }
    case State::Accepted:
    case State::Confirmed:
        sendBye();
        terminate(CallEventKind::Ended, Originator::Local, Cause{std::nullopt, causes::Terminated, {}});
        return;
    case State::Terminated:
        return;
    }
}

// Leaves the state alone: callers terminate the call themselves, without waiting for the answer.
// It also works once the call is Terminated, as when a 2xx crosses our CANCEL.
void Call::sendBye()
{
    if (!m_hasDialog)
        return;
    SipMessage bye = m_dialog.makeRequest("BYE");
    m_core->sendRequest(bye, {});
}

} // namespace kivo::sip
