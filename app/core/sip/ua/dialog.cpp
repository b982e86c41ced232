/*
 * Keeps one call's dialog state and writes later requests from it. asCaller and asCallee fill the
 * state from the INVITE (and its answer), each seen from this side, so local and remote swap
 * places between them. base turns that state into a message, and makeRequest and makeAck differ in
 * the CSeq number they pass to it. matches and matchesAnswer compare incoming messages with the
 * stored Call-ID and tags, and refreshTarget changes where the next request goes.
 */
#include "dialog.h"

#include "sip_headers.h"

#include <algorithm>

namespace kivo::sip {

// The tag has to go because base appends ";tag=" itself and the header would otherwise carry two.
// A value that does not parse comes back unchanged.
QByteArray withoutTag(const QByteArray& value)
{
    auto a = parseNameAddr(value);
    if (!a)
        return value;
    a->params.remove("tag");
    return a->toBytes();
}

static QByteArray contactUri(const SipMessage& m)
{
    auto a = parseNameAddr(m.headerValues("Contact").value(0));
    return a ? a->uri : QByteArray();
}

Dialog Dialog::asCaller(const SipMessage& invite, const SipMessage& response)
{
    Dialog d;
    d.callId = invite.callId();
    d.localTag = invite.fromTag();
    d.remoteTag = response.toTag();
    // makeRequest raises the number before using it, so after an INVITE with CSeq 1 the next
    // request gets 2.
    d.localSeq = invite.cseq()->number;
    d.localAddr = withoutTag(invite.header("From"));
    d.remoteAddr = withoutTag(response.header("To"));
    d.remoteTarget = contactUri(response);
    // An answer without a usable Contact still leaves a target: the address the INVITE went to.
    if (d.remoteTarget.isEmpty())
        d.remoteTarget = invite.requestUri;
    d.routeSet = response.headerValues("Record-Route");
    // Each proxy puts itself on top of Record-Route, so the answer lists the one nearest the
    // callee first. The caller needs its own nearest proxy first: P2, P1 becomes P1, P2. asCallee
    // keeps the order as read.
    std::reverse(d.routeSet.begin(), d.routeSet.end());
    return d;
}

Dialog Dialog::asCallee(const SipMessage& invite, const QByteArray& localTag)
{
    Dialog d;
    d.callId = invite.callId();
    d.localTag = localTag;
    d.remoteTag = invite.fromTag();
    d.remoteSeq = invite.cseq()->number;
    d.localAddr = withoutTag(invite.header("To"));
    d.remoteAddr = withoutTag(invite.header("From"));
    d.remoteTarget = contactUri(invite);
    d.routeSet = invite.headerValues("Record-Route");
    return d;
}

SipMessage Dialog::base(const QByteArray& method, quint32 seq) const
{
    QByteArray ruri = remoteTarget;
    QList<QByteArray> routes = routeSet;
    if (!routes.isEmpty()) {
        auto first = parseNameAddr(routes.first());
        auto firstUri = first ? parseUri(first->uri) : std::nullopt;
        // With routes A (no "lr") and B and target T, the request goes to A and carries Route B,
        // then T. With "lr" on A it goes to T and carries Route A, then B.
        if (firstUri && firstUri->isSip() && !firstUri->params.has("lr")) {
            // A strict router: it goes in the Request-URI and the remote target goes last.
            ruri = first->uri;
            routes.removeFirst();
            routes << '<' + remoteTarget + '>';
        }
    }
    SipMessage r = SipMessage::request(method, ruri);
    for (const QByteArray& route : routes)
        r.addHeader("Route", route);
    r.addHeader("From", localAddr + ";tag=" + localTag);
    // Without a remote tag the parameter is left out, not written empty.
    r.addHeader("To", remoteTag.isEmpty() ? remoteAddr : remoteAddr + ";tag=" + remoteTag);
    r.addHeader("Call-ID", callId);
    r.addHeader("CSeq", QByteArray::number(seq) + ' ' + method);
    return r;
}

SipMessage Dialog::makeRequest(const QByteArray& method) { return base(method, ++localSeq); }

// An ACK repeats its INVITE's number, and localSeq may have moved on since, so the caller passes
// it and the counter stays untouched.
SipMessage Dialog::makeAck(quint32 inviteSeq) const { return base("ACK", inviteSeq); }

bool Dialog::matches(const SipMessage& request) const
{
    // In a request from the far end we are the To side; an answer repeats the From and To of our
    // own request, so matchesAnswer compares the tags the other way round.
    return request.callId() == callId && request.toTag() == localTag && request.fromTag() == remoteTag;
}

bool Dialog::matchesAnswer(const SipMessage& response) const
{
    return response.callId() == callId && response.fromTag() == localTag && response.toTag() == remoteTag;
}

void Dialog::refreshTarget(const SipMessage& m)
{
    const QByteArray target = contactUri(m);
    // A message without a usable Contact keeps the old target. The route set does not change
    // either way.
    if (!target.isEmpty())
        remoteTarget = target;
}

} // namespace kivo::sip
