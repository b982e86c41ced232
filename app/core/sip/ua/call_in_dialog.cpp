// The requests inside a call's dialog: re-offers both ways (hold and resume), BYE, mute and DTMF.
#include "call.h"

#include "refer_subscription.h"
#include "sdp_direction.h"
#include "sip_headers.h"

#include <QRandomGenerator>

namespace kivo::sip {

// Takes the requests that arrive inside a call's dialog, and sends the call's own re-offers. An
// incoming request is first checked for CSeq order, then dispatched by method; INVITE and UPDATE
// share one path, which asks the media session for SDP and answers from its callback. Local hold,
// resume and media restart share a second path, from the media's offer through the request to its
// final response, with a digest retry and glare retries. Both paths hold the same pending flag, so
// one offer is under way at a time, and both derive the SDP direction from the local and remote
// hold flags.
bool Call::matchesDialog(const SipMessage& request) const { return m_hasDialog && m_dialog.matches(request); }

// A CANCEL carries the Call-ID and top Via branch of the INVITE it cancels, so both must equal
// those of the received INVITE. Outgoing calls never match.
bool Call::matchesInvite(const SipMessage& cancel) const
{
    return m_direction == Direction::Incoming && cancel.callId() == m_invite.callId()
        && cancel.topViaBranch() == m_invite.topViaBranch();
}

void Call::onInDialogRequest(const SipMessage& request)
{
    const auto cseq = request.cseq();
    // With 5 as the last number seen, a request numbered 4 gets 500, while 5 or 6 passes and
    // becomes the new mark.
    if (m_dialog.remoteSeq && cseq->number < *m_dialog.remoteSeq) {
        m_core->respond(request, 500, "Server Internal Error");
        return;
    }
    m_dialog.remoteSeq = cseq->number;
    const QByteArray& method = request.method;
    if (method == "BYE") {
        m_core->respond(request, 200, "OK");
        if (m_state == State::Early || m_state == State::Answering) {
            // The INVITE is still unanswered here and needs its own final response besides the 200
            // for the BYE. It carries our dialog tag, and the call ends as Failed because it was
            // never established.
            m_core->respond(m_invite, 487, reasonPhraseFor(487), m_dialog.localTag);
            terminate(CallEventKind::Failed, Originator::Remote, Cause{std::nullopt, causes::Canceled, {}}, request);
        } else {
            terminate(CallEventKind::Ended, Originator::Remote, Cause{std::nullopt, causes::Bye, QStringLiteral("BYE")}, request);
        }
    } else if (method == "INVITE") {
        handleOffer(request, true);
    } else if (method == "UPDATE") {
        handleOffer(request, false);
    } else if (method == "REFER") {
        handleRefer(request);
    } else if (method == "NOTIFY") {
        handleNotify(request);
    } else if (method == "OPTIONS" || method == "INFO") {
        m_core->respond(request, 200, "OK");
    } else {
        m_core->respond(request, 405, "Method Not Allowed");
    }
}

// Answers a re-INVITE or UPDATE once the media delivers its SDP through the shared reply callback.
// Until then the pending flag turns away further offers with 491, in both directions of the call.
void Call::handleOffer(const SipMessage& request, bool isInvite)
{
    // An UPDATE is already taken in Accepted, before the ACK; a re-INVITE has to wait for
    // Confirmed.
    if (m_state != State::Confirmed && !(m_state == State::Accepted && !isInvite)) {
        m_core->respond(request, 491, reasonPhraseFor(491));
        return;
    }
    if (m_offerPending) {
        m_core->respond(request, 491, reasonPhraseFor(491));
        return;
    }
    // A body we cannot read is no "no offer": answering as if there were none would agree to
    // something we never saw.
    if (const int refusal = bodyRefusal(request)) {
        m_core->refuseBody(request, refusal);
        return;
    }
    if (isInvite)
        emit reinviteReceived(request);
    else
        emit updateReceived(request);
    // A slot connected to the signals above may have ended the call, so the state is checked again
    // before the media is used.
    if (m_state == State::Terminated)
        return;
    // The media may call back later, so the request is captured by value and the call through a
    // QPointer, which turns null if the call is deleted meanwhile.
    auto reply = [self = QPointer<Call>(this), request](const SdpResult& sdp, std::optional<bool> remoteHold) {
        if (!self)
            return;
        // Cleared before the checks below, so a refused offer does not block later ones.
        self->m_offerPending = false;
        if (self->m_state == State::Terminated)
            return;
        if (!sdp.ok()) {
            // Refused: the dialog and its media stay exactly as they were (RFC 3261 14.2).
            self->m_awaitAckAnswer = false;
            self->m_core->respond(request, 488, reasonPhraseFor(488));
            return;
        }
        self->m_dialog.refreshTarget(request);
        SipMessage ok = self->m_core->makeResponse(request, 200, "OK");
        ok.addHeader("Content-Type", "application/sdp");
        ok.body = sdp.sdp.toUtf8();
        self->m_core->sendResponse(request, ok);
        // Set only when the far end made the offer. When we offered in the 200, its direction is
        // still unknown and the hold state stays as it is.
        if (remoteHold)
            self->setRemoteHold(*remoteHold, request);
    };
    if (!hasSdp(request)) {
        if (!isInvite) {
            // An UPDATE without SDP negotiates nothing; it can only refresh the remote target.
            m_dialog.refreshTarget(request);
            m_core->respond(request, 200, "OK");
            return;
        }
        // No offer: we offer in the 200 and the ACK brings the answer.
        m_offerPending = true;
        m_awaitAckAnswer = true;
        m_media->createOffer(offerDirection(m_localHold, m_remoteHold),
            [reply](const SdpResult& sdp) { reply(sdp, std::nullopt); });
        return;
    }
    const MediaDirection offered = sdpDirection(request.body);
    m_offerPending = true;
    m_media->createAnswer(QString::fromUtf8(request.body), answerDirection(offered, m_localHold),
        [reply, held = holdsUs(offered)](const SdpResult& sdp) { reply(sdp, held); });
}

// Reports changes only, so a repeated offer with the same direction raises no second Hold or
// Unhold event.
void Call::setRemoteHold(bool held, const SipMessage& request)
{
    if (held == m_remoteHold)
        return;
    m_remoteHold = held;
    report(held ? CallEventKind::Hold : CallEventKind::Unhold, Originator::Remote, {}, request);
}

bool Call::hold(OfferMethod method) { return reoffer(true, method); }

bool Call::unhold(OfferMethod method) { return reoffer(false, method); }

bool Call::restartMedia(OfferMethod method) { return reoffer(m_localHold, method, true); }

// Starts an offer and returns before its outcome is known: success shows as a Hold or Unhold
// event, failure as holdFailed. A restart passes the current hold value, so it counts as no change
// and raises neither.
bool Call::reoffer(bool hold, OfferMethod method, bool restart)
{
    if (m_state != State::Confirmed || m_offerPending)
        return false;
    // Already in the wanted state: success is returned without sending anything.
    if (hold == m_localHold && !restart)
        return true;
    m_offerPending = true;
    m_reofferAuthTried = false;
    auto made = [self = QPointer<Call>(this), hold, method](const SdpResult& offer) {
        if (!self || self->m_state != State::Confirmed) {
            if (self)
                self->m_offerPending = false;
            return;
        }
        if (!offer.ok()) {
            self->m_offerPending = false;
            if (hold != self->m_localHold)
                emit self->holdFailed(hold);
            return;
        }
        SipMessage r = self->m_dialog.makeRequest(method == OfferMethod::Update ? "UPDATE" : "INVITE");
        r.addHeader("Contact", self->m_core->contact());
        r.addHeader("Content-Type", "application/sdp");
        r.body = offer.sdp.toUtf8();
        self->m_core->addVia(r);
        // The copy keeps the request as sent, Via included; the answer handler needs its CSeq for
        // the ACK and its content for a digest retry.
        const SipMessage sent = r;
        self->m_core->sendRequest(r, [self, hold, method, sent](const TransactionResult& res) {
            if (self)
                self->onReofferAnswer(hold, method, sent, res);
        }, true);
    };
    if (restart)
        m_media->createRestartOffer(offerDirection(hold, m_remoteHold), made);
    else
        m_media->createOffer(offerDirection(hold, m_remoteHold), made);
    return true;
}

// Settles a re-offer on its final response; provisional ones leave the offer pending. A timeout,
// 408 or 481 ends the call, while other failures withdraw the offer and keep the session.
void Call::onReofferAnswer(bool hold, OfferMethod method, const SipMessage& sent, const TransactionResult& r)
{
    if (!r.isFinal())
        return;
    m_offerPending = false;
    if (m_state == State::Terminated)
        return;
    if (r.error == TransactionResult::Timeout) {
        sendBye();
        terminate(CallEventKind::Ended, Originator::System, Cause{408, causes::RequestTimeout, QStringLiteral("Request Timeout")});
        return;
    }
    const bool change = hold != m_localHold;
    if (r.error != TransactionResult::None) {
        m_media->cancelOffer();
        if (change)
            emit holdFailed(hold);
        return;
    }
    const SipMessage& answer = *r.response;
    const int code = answer.statusCode;
    if (code < 300) {
        // A 2xx to an INVITE must be acknowledged with the INVITE's own CSeq number; an UPDATE has
        // no ACK.
        if (sent.method == "INVITE") {
            m_lastAckedSeq = sent.cseq()->number;
            m_core->sendAck(m_dialog.makeAck(m_lastAckedSeq));
        }
        m_dialog.refreshTarget(answer);
        if (hasSdp(answer))
            applyAnswer(answer.body);
        else
            m_media->cancelOffer();
        m_localHold = hold;
        m_glareRetries = 0;
        if (change)
            report(hold ? CallEventKind::Hold : CallEventKind::Unhold, Originator::Local, {}, answer);
        return;
    }
    // The exchange runs only on a challenge and marks the one retry as used. A second 401 or 407
    // therefore falls through to the refusal below.
    if ((code == 401 || code == 407) && !std::exchange(m_reofferAuthTried, true)) {
        if (auto next = m_core->withCredentials(sent, answer)) {
            // The retry has its own CSeq, so the dialog's counter follows it; otherwise the next
            // request could reuse the number.
            m_dialog.localSeq = next->cseq()->number;
            // The flag was cleared on entry; it is set again so no other offer starts while the
            // retry is out.
            m_offerPending = true;
            m_core->addVia(*next);
            const SipMessage again = *next;
            m_core->sendRequest(*next, [self = QPointer<Call>(this), hold, method, again](const TransactionResult& res) {
                if (self)
                    self->onReofferAnswer(hold, method, again, res);
            }, true);
            return;
        }
    }
    // Refused: what was agreed before holds, and a retry offers anew.
    m_media->cancelOffer();
    if (code == 491 && m_glareRetries < 3) {
        // Both sides offered at once: try again after a random pause (RFC 3261 14.1).
        ++m_glareRetries;
        const int t1 = m_core->settings().t1Ms;
        // With a T1 of 500 ms the pause is 2000 to 3999 ms, as the upper bound is exclusive. The
        // call is the timer's context, so deleting it drops the retry, and the state is checked
        // anew because the call may have changed during the pause.
        QTimer::singleShot(int(QRandomGenerator::global()->bounded(4 * t1, 8 * t1)), this, [this, hold, method] {
            if (m_state == State::Confirmed && hold != m_localHold && !reoffer(hold, method))
                emit holdFailed(hold);
        });
        return;
    }
    if (code == 481 || code == 408) {
        sendBye();
        terminate(CallEventKind::Ended, Originator::Remote, causeOf(answer), answer);
        return;
    }
    if (change)
        emit holdFailed(hold);
}

void Call::mute()
{
    if (m_muted || m_state == State::Terminated)
        return;
    m_muted = true;
    // Without a media session only the flag and the event change.
    if (m_media)
        m_media->setMuted(true);
    report(CallEventKind::Muted, Originator::Local);
}

void Call::unmute()
{
    if (!m_muted || m_state == State::Terminated)
        return;
    m_muted = false;
    if (m_media)
        m_media->setMuted(false);
    report(CallEventKind::Unmuted, Originator::Local);
}

bool Call::sendDtmf(const QString& tones)
{
    return m_media && isEstablished() && m_media->sendDtmf(tones);
}

} // namespace kivo::sip
