// The desk phone's one call: dialing and answering, hold and resume both ways, hanging up, and
// the offer/answer that sets its media.
#include "desk_phone.h"

#include <QRandomGenerator>
#include <utility>

namespace kivo::sip::test {

namespace {

// 64 random bits in hex, used for Call-IDs and tags, so that calls of several phones in one test
// do not collide.
QByteArray token()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

// The far end's audio section, as much of it as a desk phone reads.
struct RemoteSdp {
    QByteArray host;
    // Zero also means that no audio section has been read yet; readSdp and negotiate both rely on
    // this.
    quint16 port = 0;
    QList<int> formats;
    // Keyed by payload type, with the value in lower case so that encoding names can be compared
    // directly.
    QHash<int, QByteArray> rtpmap; // "telephone-event/8000"
    // SDP's default when no direction attribute is present.
    QByteArray direction = "sendrecv";
};

// Reads line by line, with inAudio telling whether the current line belongs to the audio section
// in use. Trimming removes the CR left by splitting at LF.
RemoteSdp readSdp(const QByteArray& sdp)
{
    RemoteSdp r;
    bool inAudio = false;
    for (QByteArray line : sdp.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("m=")) {
            // Another m= line ends the section, and once a port is known a second audio section is
            // not taken.
            inAudio = line.startsWith("m=audio ") && r.port == 0;
            const QList<QByteArray> f = line.mid(2).split(' ');
            if (inAudio && f.size() >= 4) {
                r.port = quint16(f[1].toUInt());
                // For "m=audio 4000 RTP/AVP 0 8 101" the fields are audio, 4000, RTP/AVP and then
                // the formats, which is why the loop starts at 3.
                for (qsizetype i = 3; i < f.size(); ++i)
                    r.formats << f[i].toInt();
            }
        } else if (line.startsWith("c=IN IP4 ") && (inAudio || r.port == 0)) {
            // A session-level address comes before the media and is replaced by one inside the
            // audio section. The prefix "c=IN IP4 " is 9 characters long.
            r.host = line.mid(9);
        } else if (inAudio && line.startsWith("a=rtpmap:")) {
            // "a=rtpmap:101 telephone-event/8000" has its space at index 12, so the type is the 3
            // characters from index 9.
            const qsizetype space = line.indexOf(' ');
            r.rtpmap.insert(line.mid(9, space - 9).toInt(), line.mid(space + 1).toLower());
        } else if (line == "a=sendrecv" || line == "a=sendonly" || line == "a=recvonly" || line == "a=inactive") {
            r.direction = line.mid(2);
        }
    }
    return r;
}

// What we answer to an offered direction, holding the call ourselves or not.
QByteArray answerDirection(const QByteArray& offered, bool held)
{
    // Our answer mirrors the offer: when they just send, we just receive. Our own hold takes away
    // our receiving side, so sendrecv becomes sendonly, and sendonly becomes inactive.
    const bool theySend = offered == "sendrecv" || offered == "sendonly";
    const bool theyReceive = offered == "sendrecv" || offered == "recvonly";
    if (theySend && theyReceive)
        return held ? "sendonly" : "sendrecv";
    if (theyReceive)
        return "sendonly";
    return theySend && !held ? "recvonly" : "inactive";
}

// Dialog keeps tags in fields of their own, so the stored address must not carry one as well. A
// value that does not parse is returned unchanged.
QByteArray withoutTag(const QByteArray& value)
{
    auto a = parseNameAddr(value);
    if (!a)
        return value;
    a->params.remove("tag");
    return a->toBytes();
}

// Empty when the Contact is missing or unreadable; onReinvite uses that to keep the old target.
QByteArray contactUri(const SipMessage& m)
{
    const auto a = parseNameAddr(m.header("Contact"));
    return a ? a->uri : QByteArray();
}

} // namespace

// Does nothing while a call exists, because there is a single Dialog. The media socket is opened
// before the offer is built, since localSdp needs its port. If opening fails, the call ends with a
// CALL_CLOSED event and no INVITE is sent.
void DeskPhone::dial(const QString& uri)
{
    if (m_call)
        return;
    m_call = std::make_unique<Dialog>();
    m_call->outgoing = true;
    m_call->callId = token();
    m_call->localTag = token();
    m_call->localUri = "<sip:" + m_user.toUtf8() + "@kivo.test>";
    m_call->remoteUri = '<' + uri.toUtf8() + '>';
    m_call->remoteTarget = uri.toUtf8();
    m_call->media = std::make_unique<DeskPhoneMedia>(m_tone);
    QString error;
    if (!m_call->media->open(&error))
        return endCall(error);
    SipMessage r = inDialog("INVITE");
    r.addHeader("Contact", contact());
    r.addHeader("Allow", "INVITE, ACK, CANCEL, BYE, OPTIONS, INFO");
    r.addHeader("Content-Type", "application/sdp");
    r.body = localSdp("sendrecv");
    // The INVITE is kept as sent, because a later CANCEL has to copy its headers.
    m_call->pending = sendRequest(r, [this](const SipMessage& a, const SipMessage& q) { onInviteAnswer(a, q); });
}

// An established call ends with BYE and an unanswered outgoing one with CANCEL. The phone does not
// wait for the reply: endCall drops the dialog at once, so requests must be built before it.
void DeskPhone::hangup()
{
    if (!m_call)
        return;
    if (m_call->established) {
        sendRequest(inDialog("BYE"), {});
    } else if (m_call->outgoing) {
        // CANCEL travels the INVITE's hop, on its branch.
        const SipMessage& invite = m_call->pending;
        SipMessage cancel = SipMessage::request("CANCEL", invite.requestUri);
        cancel.addHeader("Via", invite.header("Via"));
        cancel.addHeader("Max-Forwards", "70");
        cancel.addHeader("From", invite.header("From"));
        cancel.addHeader("To", invite.header("To"));
        cancel.addHeader("Call-ID", invite.callId());
        // CANCEL repeats the INVITE's number under its own method, so an INVITE with "1 INVITE" is
        // cancelled by "1 CANCEL".
        cancel.addHeader("CSeq", QByteArray::number(invite.cseq()->number) + " CANCEL");
        sendRequest(cancel, {}, true);
    }
    endCall(QStringLiteral("hung up"));
}

void DeskPhone::hold()
{
    if (m_call && m_call->established) {
        // Set before the re-INVITE, which takes its direction from this flag. The flag also shapes
        // our answers to later offers from the far end.
        m_call->held = true;
        sendReinvite();
    }
}

void DeskPhone::resume()
{
    if (m_call && m_call->established) {
        m_call->held = false;
        sendReinvite();
    }
}

void DeskPhone::sendDigit(QChar key)
{
    if (m_call && m_call->media)
        m_call->media->sendDigit(key);
}

void DeskPhone::sendReinvite()
{
    SipMessage r = inDialog("INVITE");
    r.addHeader("Contact", contact());
    r.addHeader("Content-Type", "application/sdp");
    r.body = localSdp(m_call->held ? "sendonly" : "sendrecv");
    m_call->pending = sendRequest(r, [this](const SipMessage& a, const SipMessage& q) { onInviteAnswer(a, q); });
}

// Handles answers to the first INVITE and to re-INVITEs alike; established tells the two apart. An
// answer for a call that has since ended or been replaced is dropped by the Call-ID check.
void DeskPhone::onInviteAnswer(const SipMessage& answer, const SipMessage& request)
{
    if (!m_call || answer.callId() != m_call->callId)
        return;
    const int code = answer.statusCode;
    if (code > 100 && code < 200 && !m_call->established) {
        // Several provisional answers may arrive, but the ringing event is emitted once per call.
        if (!std::exchange(m_call->ringing, true))
            emitEvent(QStringLiteral("CALL_RINGING"));
        return;
    }
    // Credentials are tried once for each kind of challenge: if the request already carried that
    // header, the code falls through and counts as a refusal, which prevents an endless loop.
    if ((code == 401 || code == 407) && !request.hasHeader(code == 401 ? "Authorization" : "Proxy-Authorization")
        && authenticate(request, answer, [this](const SipMessage& a, const SipMessage& q) { onInviteAnswer(a, q); }))
        return;
    // A refused re-INVITE leaves an established call running; a refused first INVITE ends it with
    // a reason such as "486 Busy Here".
    if (code >= 300) {
        if (!m_call->established)
            endCall(QStringLiteral("%1 %2").arg(code).arg(QString::fromUtf8(answer.reasonPhrase)));
        return;
    }
    if (code < 200)
        return;
    // The first 2xx fixes the dialog's tag, target and route. The caller uses Record-Route in
    // reverse, so headers A, B become the route B, A; onInvite, as the called side, keeps their
    // order.
    if (!m_call->established) {
        m_call->remoteTag = answer.toTag();
        m_call->remoteTarget = contactUri(answer);
        m_call->routes.clear();
        for (const QByteArray& rr : answer.headerValues("Record-Route"))
            m_call->routes.prepend(rr);
    }
    SipMessage ack = inDialog("ACK");
    // The ACK of a 2xx takes the number of the INVITE it confirms.
    ack.addHeader("CSeq", QByteArray::number(answer.cseq()->number) + " ACK");
    m_call->ack = sendRequest(ack, {});
    negotiate(answer.body, false);
    if (!m_call->established) {
        m_call->established = true;
        emitEvent(QStringLiteral("CALL_ESTABLISHED"));
    }
}

// The order of the checks matters. ACK comes first because it never gets a response. An INVITE
// without a To tag starts a new call, and one with a tag must belong to ours, otherwise it falls
// through to 481.
void DeskPhone::onRequest(const SipMessage& request)
{
    const bool ours = m_call && request.callId() == m_call->callId;
    if (request.method == "ACK")
        return onAck(request);
    if (request.method == "INVITE" && request.toTag().isEmpty())
        return onInvite(request);
    if (request.method == "INVITE" && ours)
        return onReinvite(request);
    if (request.method == "BYE" && ours) {
        respond(request, 200, "OK");
        return endCall(QStringLiteral("BYE"));
    }
    // The phone answers an INVITE at once, so a CANCEL finds nothing left to stop and is just
    // acknowledged.
    if (request.method == "CANCEL" || request.method == "OPTIONS" || (ours && (request.method == "INFO" || request.method == "NOTIFY")))
        return respond(request, 200, "OK");
    if (!request.toTag().isEmpty())
        return respond(request, 481, "Call/Transaction Does Not Exist");
    respond(request, 501, "Not Implemented");
}

void DeskPhone::onInvite(const SipMessage& request)
{
    // No dialog is made for a refused call, so the response gets a fresh tag of its own.
    if (m_call)
        return respond(request, 486, "Busy Here", token());
    m_call = std::make_unique<Dialog>();
    m_call->callId = request.callId();
    m_call->localTag = token();
    m_call->remoteTag = request.fromTag();
    m_call->localUri = withoutTag(request.header("To"));
    m_call->remoteUri = withoutTag(request.header("From"));
    m_call->remoteTarget = contactUri(request);
    m_call->routes = request.headerValues("Record-Route");
    m_call->media = std::make_unique<DeskPhoneMedia>(m_tone);
    QString error;
    if (!m_call->media->open(&error)) {
        // Respond before endCall, which destroys the dialog that holds the local tag.
        respond(request, 500, "Server Internal Error", m_call->localTag);
        return endCall(error);
    }
    // An INVITE without a body asks us to make the offer: our SDP goes out in the 200 and their
    // answer comes back in the ACK.
    const QByteArray sdp = request.body.isEmpty() ? localSdp("sendrecv") : negotiate(request.body, true);
    if (sdp.isEmpty()) {
        respond(request, 488, "Not Acceptable Here", m_call->localTag);
        return endCall(QStringLiteral("no G.711 offered"));
    }
    emitEvent(QStringLiteral("CALL_INCOMING"), QString::fromUtf8(request.header("From")));
    // Ringing is followed directly by the 200, but the call counts as established when the ACK
    // arrives.
    respond(request, 180, "Ringing", m_call->localTag);
    answerWith2xx(request, sdp);
}

void DeskPhone::onReinvite(const SipMessage& request)
{
    if (const QByteArray target = contactUri(request); !target.isEmpty())
        m_call->remoteTarget = target;
    const QByteArray sdp = request.body.isEmpty() ? localSdp(m_call->held ? "sendonly" : "sendrecv") : negotiate(request.body, true);
    // Refusing the new offer does not end the call, unlike in onInvite.
    if (sdp.isEmpty())
        return respond(request, 488, "Not Acceptable Here");
    answerWith2xx(request, sdp);
}

// Sends the 200 and repeats it until the ACK, since over UDP either one may be lost. The timer
// belongs to the dialog, so ending the call also stops the repeats.
void DeskPhone::answerWith2xx(const SipMessage& request, const QByteArray& sdp)
{
    respond(request, 200, "OK", m_call->localTag, sdp);
    m_call->resendInterval = 500;
    m_call->resend = std::make_unique<QTimer>();
    m_call->resend->setSingleShot(true);
    // Reads back the stored response, so respond must have run first. The peer address is copied
    // too, because m_peer changes with the next request handled.
    const SipMessage ok = m_serverAnswers.value(request.topViaBranch() + ' ' + request.cseq()->method);
    const QHostAddress peer = m_peer;
    const quint16 port = m_peerPort;
    QObject::connect(m_call->resend.get(), &QTimer::timeout, [this, ok, peer, port] {
        if (m_call->resendInterval > 16000)
            return; // no ACK came: the far end is gone, the test will say so
        send(ok, peer, port);
        // The interval doubles but the wait is capped at 4 seconds: 500, 1000, 2000, 4000, then
        // 4000 again. The last repeat goes out when the interval is 16000; after that it is 32000
        // and the timer stops.
        m_call->resendInterval *= 2;
        m_call->resend->start(std::min(m_call->resendInterval, 4000));
    });
    m_call->resend->start(m_call->resendInterval);
}

void DeskPhone::onAck(const SipMessage& request)
{
    // A live resend timer means that a 2xx is waiting for its ACK, so a repeated ACK is ignored
    // here.
    if (!m_call || request.callId() != m_call->callId || !m_call->resend)
        return;
    m_call->resend.reset();
    // A body in the ACK is the answer to an offer we made in the 200, so no reply is built from
    // it.
    if (!request.body.isEmpty())
        negotiate(request.body, false);
    // The ACK of a re-INVITE also gets here and must not report the call as established again.
    if (!m_call->established) {
        m_call->established = true;
        emitEvent(QStringLiteral("CALL_ESTABLISHED"));
    }
}

// Picks the first G.711 format in the far end's order and the first telephone-event type. An empty
// result means failure; if no codec, port or address is usable, the call's settings are left as
// they were.
QByteArray DeskPhone::negotiate(const QByteArray& sdp, bool theirOffer)
{
    const RemoteSdp remote = readSdp(sdp);
    int pt = -1;
    int eventPt = -1;
    for (int f : remote.formats) {
        const QByteArray map = remote.rtpmap.value(f);
        // Types 0 and 8 are PCMU and PCMA by standard assignment, so they are accepted without an
        // rtpmap line, but a map that names something else rules them out.
        if (pt < 0 && (f == 0 || f == 8) && (map.isEmpty() || map.startsWith(f == 0 ? "pcmu/8000" : "pcma/8000")))
            pt = f;
        if (eventPt < 0 && map == "telephone-event/8000")
            eventPt = f;
    }
    if (pt < 0 || remote.port == 0 || remote.host.isEmpty())
        return {};
    m_call->pt = pt;
    m_call->eventPt = eventPt;
    // sendonly and inactive both mean that the far end no longer listens to us. The event is
    // emitted on a change alone, so a repeated hold offer stays silent.
    const bool remoteHeld = remote.direction == "sendonly" || remote.direction == "inactive";
    if (remoteHeld != m_call->remoteHeld) {
        m_call->remoteHeld = remoteHeld;
        emitEvent(remoteHeld ? QStringLiteral("CALL_REMOTE_HOLD") : QStringLiteral("CALL_REMOTE_RESUME"));
    }
    const DeskMedia media{remote.host, remote.port, pt, eventPt, remote.direction == "sendrecv" || remote.direction == "recvonly"};
    QString error;
    if (!m_call->media->apply(media, &error)) {
        emitEvent(QStringLiteral("MEDIA_ERROR"), error);
        return {};
    }
    m_call->media->onDigit = [this](QChar key) { emitEvent(QStringLiteral("CALL_DTMF_START"), QString(key)); };
    // For an answer there is no SDP to send back, so a non-empty marker tells success from the
    // empty failure value.
    return theirOffer ? localSdp(answerDirection(remote.direction, m_call->held)) : QByteArray("ok");
}

QByteArray DeskPhone::localSdp(const QByteArray& direction)
{
    // A first offer lists both laws; later ones, and answers, the one agreed on.
    QList<int> formats = m_call->pt < 0 ? QList<int>{0, 8} : QList<int>{m_call->pt};
    // Before any negotiation this is 101, so a first offer lists 0, 8 and 101. It is -1 once the
    // far end has offered no telephone events, and the type is then left out.
    if (m_call->eventPt >= 0)
        formats << m_call->eventPt;
    QByteArray m = "m=audio " + QByteArray::number(m_call->media->port()) + " RTP/AVP";
    QByteArray maps;
    for (int f : formats) {
        m += ' ' + QByteArray::number(f);
        maps += "a=rtpmap:" + QByteArray::number(f) + (f == 0 ? " PCMU/8000" : f == 8 ? " PCMA/8000" : " telephone-event/8000") + "\r\n";
        if (f == m_call->eventPt)
            maps += "a=fmtp:" + QByteArray::number(f) + " 0-16\r\n";
    }
    // Each description gets a higher version in its o= line, as SDP requires when a session is
    // modified.
    const QByteArray version = QByteArray::number(++m_call->sdpVersion);
    return "v=0\r\no=- 4711 " + version + " IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n" + m + "\r\n" + maps
        + "a=ptime:20\r\na=" + direction + "\r\n";
}

// Saves the recording and the digits before the dialog and its media are destroyed, so tests can
// read them after the call. The event comes last, when the phone is free for another call.
void DeskPhone::endCall(const QString& reason)
{
    if (!m_call)
        return;
    if (m_call->media) {
        m_lastHeard = m_call->media->heard();
        m_lastDigits = m_call->media->digits();
    }
    m_call.reset();
    emitEvent(QStringLiteral("CALL_CLOSED"), reason);
}

QVector<qint16> DeskPhone::heard(int* rate) const
{
    *rate = DeskPhoneMedia::kRate;
    // A current call hides the previous one's recording, even while it has heard nothing yet.
    return m_call && m_call->media ? m_call->media->heard() : m_lastHeard;
}

QString DeskPhone::digits() const
{
    return m_call && m_call->media ? m_call->media->digits() : m_lastDigits;
}

} // namespace kivo::sip::test
