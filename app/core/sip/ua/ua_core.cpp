/*
 * Carries the SIP traffic of one user agent over its WebSocket: it pairs answers with the requests
 * it sent and remembers the final answers it gave. sendRequest files a client under branch and
 * method; onMessage parses what arrives, onResponse looks that client up, and finish hands the
 * handler its one final result. Readable requests leave through requestReceived, and whoever
 * listens answers with respond or sendResponse, which keep final answers for answerRepeat.
 * onMessage does not look for repeats itself, so a listener has to call answerRepeat before acting
 * on a request.
 */
#include "ua_core.h"

#include "digest.h"
#include "sip_parser.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

namespace kivo::sip {

UaCore::UaCore(const UaSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_transport(new WsTransport(settings, this))
{
    // An address that does not parse, is not SIP or has no user part leaves m_localUriValid false
    // and construction goes on, so localUriValid() has to be asked before From or Contact is
    // built.
    if (auto uri = parseUri(settings.uri.toUtf8()); uri && uri->isSip() && !uri->user.isEmpty()) {
        m_localUri = *uri;
        m_localUriValid = true;
    }
    // Names under .invalid never resolve. That does no harm here, because answers come back over
    // the open WebSocket. The host is drawn once per object, so Via and Contact agree.
    m_viaHost = randomToken(12).toLower() + ".invalid";
    m_instanceId = "<urn:uuid:" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '>';
    connect(m_transport, &WsTransport::messageReceived, this, &UaCore::onMessage);
    connect(m_transport, &WsTransport::stateChanged, this, [this](const TransportEvent& e) {
        // Open transactions fail before listeners hear of the lost connection, so a request sent
        // from a transportEvent listener is not failed along with the old ones.
        if (e.state == TransportState::Disconnected)
            failAll(TransactionResult::TransportError);
        emit transportEvent(e);
    });
}

UaCore::~UaCore() = default;

QByteArray UaCore::randomToken(int length)
{
    // 26 + 26 + 10 characters make 62, and bounded(62) gives 0 to 61, so the closing zero byte of
    // the array is never picked.
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray out(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        out[i] = alphabet[QRandomGenerator::global()->bounded(62)];
    return out;
}

QByteArray UaCore::localNameAddr() const
{
    NameAddr a;
    a.displayName = m_settings.displayName;
    a.uri = m_localUri.toBytes();
    return a.toBytes();
}

QByteArray UaCore::contact() const
{
    QByteArray uri = "sip:" + m_localUri.user + '@' + m_viaHost + ";transport=ws";
    if (m_outbound)
        uri += ";ob";
    return '<' + uri + '>';
}

QByteArray UaCore::allowHeader() { return "INVITE, ACK, CANCEL, BYE, UPDATE, REFER, NOTIFY, OPTIONS, INFO"; }

void UaCore::addCommonRequestHeaders(SipMessage& r) const
{
    if (!r.hasHeader("Max-Forwards"))
        r.addHeader("Max-Forwards", "70");
    if (!m_settings.userAgent.isEmpty() && !r.hasHeader("User-Agent"))
        r.addHeader("User-Agent", m_settings.userAgent.toUtf8());
}

bool UaCore::sendMessage(const SipMessage& m)
{
    const QByteArray bytes = m.toBytes();
    if (!m_transport->send(bytes))
        return false;
    emit traffic(true, bytes);
    return true;
}

void UaCore::addVia(SipMessage& request) const
{
    request.removeHeader("Via");
    request.prependHeader("Via",
        "SIP/2.0/" + QByteArray(m_transport->isSecure() ? "WSS " : "WS ") + m_viaHost + ";branch=" + newBranch());
}

bool UaCore::sendRequest(SipMessage request, ResponseHandler handler, bool keepVia)
{
    if (!keepVia)
        addVia(request);
    addCommonRequestHeaders(request);
    // The method is part of the key because a CANCEL shares its INVITE's branch: "z9hG4bKx INVITE"
    // and "z9hG4bKx CANCEL" are two transactions. With keepVia the request must already carry its
    // Via.
    const QByteArray key = request.topViaBranch() + ' ' + request.method;
    auto client = std::make_shared<Client>();
    client->request = request;
    client->handler = std::move(handler);
    client->timer = std::make_unique<QTimer>();
    client->timer->setSingleShot(true);
    connect(client->timer.get(), &QTimer::timeout, this,
        [this, key] { finish(key, TransactionResult{nullptr, TransactionResult::Timeout}); });
    // Filed before sending, so that a failure during the send already finds the client.
    m_clients.insert(key, client);
    if (!sendMessage(request)) {
        // Report on the next turn of the event loop, never inside the caller.
        QMetaObject::invokeMethod(this, [this, key] {
            // A disconnect or abandon may have removed the key by now; finish then does nothing
            // and the handler is not called twice.
            finish(key, TransactionResult{nullptr, TransactionResult::TransportError});
        }, Qt::QueuedConnection);
        return false;
    }
    client->timer->start(timer64T1()); // timer B or F
    return true;
}

void UaCore::sendAck(SipMessage ack)
{
    addVia(ack);
    addCommonRequestHeaders(ack);
    sendMessage(ack);
}

// Dropping the client drops its timer too. A 2xx to an abandoned INVITE still comes out, as
// repeated2xx.
void UaCore::abandon(const QByteArray& branch, const QByteArray& method) { m_clients.remove(branch + ' ' + method); }

void UaCore::finish(const QByteArray& key, const TransactionResult& result)
{
    // Taken out of the table before the handler runs: a second finish for this key finds nothing,
    // and the handler may start new requests freely.
    auto client = m_clients.take(key);
    if (!client)
        return;
    client->timer->stop();
    if (client->handler)
        client->handler(result);
}

void UaCore::failAll(TransactionResult::Error error)
{
    // Works on a copy of the keys, since handlers may add or abandon transactions meanwhile.
    // Requests they add are not in the copy and are left alone.
    const auto keys = m_clients.keys();
    for (const QByteArray& key : keys)
        finish(key, TransactionResult{nullptr, error});
}

void UaCore::onMessage(const QByteArray& data)
{
    emit traffic(false, data);
    ParseResult parsed = parseSipMessage(data);
    if (!parsed.message) {
        // A request we cannot read gets a 400 when enough of it is clean to address one.
        if (auto answer = badRequestAnswer(data))
            sendMessage(*answer);
        return;
    }
    SipMessage& m = *parsed.message;
    if (m.isResponse()) {
        onResponse(m);
        return;
    }
    // An ACK is never answered, so it skips the check that could send a 400. The ACK of a 2xx has
    // a branch of its own, finds no entry below and goes on to the listener.
    if (m.method == "ACK") {
        // The ACK of a failure answer belongs to the INVITE's server transaction, which lives
        // for 64 x T1 after that answer (timer H); on a reliable transport it only ends there.
        auto it = m_answered.constFind(m.topViaBranch() + " INVITE");
        if (it != m_answered.constEnd() && it->response.statusCode >= 300)
            return;
    } else {
        const QByteArray problem = requestProblem(m);
        if (!problem.isEmpty()) {
            if (m.hasHeader("Via"))
                respond(m, 400, problem);
            return;
        }
    }
    emit requestReceived(m);
}

void UaCore::onResponse(const SipMessage& response)
{
    const auto cseq = response.cseq();
    if (!cseq)
        return;
    const QByteArray key = response.topViaBranch() + ' ' + cseq->method;
    auto it = m_clients.find(key);
    if (it == m_clients.end()) {
        if (cseq->method == "INVITE" && response.statusCode >= 200 && response.statusCode < 300)
            emit repeated2xx(response);
        return; // a late or repeated answer
    }
    // This copy keeps the client alive while its handler runs, even if the handler abandons the
    // transaction. The result points at the response, which the handler must copy to keep.
    std::shared_ptr<Client> client = it.value();
    if (response.statusCode < 200) {
        // After a 180, say, an INVITE may ring without limit here; a final answer, abandon or a
        // disconnect ends it.
        if (cseq->method == "INVITE")
            client->timer->stop(); // timer B only runs until the first provisional answer
        if (client->handler)
            client->handler(TransactionResult{&response});
        return;
    }
    // The ACK goes out before the handler runs, so it precedes any new INVITE the handler sends,
    // such as one with credentials.
    if (cseq->method == "INVITE" && response.statusCode >= 300)
        ackNon2xx(client->request, response);
    finish(key, TransactionResult{&response});
}

SipMessage UaCore::inInviteTransaction(const SipMessage& invite, const QByteArray& method, const QByteArray& to)
{
    SipMessage r = SipMessage::request(method, invite.requestUri);
    r.addHeader("Via", invite.headerValues("Via").value(0));
    for (const QByteArray& route : invite.headerLines("Route"))
        r.addHeader("Route", route);
    r.addHeader("From", invite.header("From"));
    r.addHeader("To", to);
    r.addHeader("Call-ID", invite.callId());
    // "7 INVITE" becomes "7 CANCEL" or "7 ACK": same number, other method. The INVITE must have a
    // CSeq that parses.
    r.addHeader("CSeq", QByteArray::number(invite.cseq()->number) + ' ' + method);
    return r;
}

void UaCore::ackNon2xx(const SipMessage& invite, const SipMessage& response)
{
    SipMessage ack = inInviteTransaction(invite, "ACK", response.header("To"));
    addCommonRequestHeaders(ack);
    sendMessage(ack);
}

SipMessage UaCore::makeResponse(const SipMessage& request, int code, const QByteArray& reason, const QByteArray& toTag) const
{
    SipMessage r = SipMessage::response(code, reason);
    for (const QByteArray& via : request.headerLines("Via"))
        r.addHeader("Via", via);
    for (const QByteArray& rr : request.headerLines("Record-Route"))
        if (code > 100 && code < 300)
            r.addHeader("Record-Route", rr);
    // A request that lacks one of these still gets its 400, without that header.
    if (request.hasHeader("From"))
        r.addHeader("From", request.header("From"));
    if (request.hasHeader("To")) {
        QByteArray to = request.header("To");
        // A 100 gets no tag. Without toTag each call draws a new one, so answers within one dialog
        // must be given the same toTag.
        if (code > 100 && request.toTag().isEmpty())
            to += ";tag=" + (toTag.isEmpty() ? randomToken() : toTag);
        r.addHeader("To", to);
    }
    if (request.hasHeader("Call-ID"))
        r.addHeader("Call-ID", request.callId());
    if (request.hasHeader("CSeq"))
        r.addHeader("CSeq", request.header("CSeq"));
    if (code > 100 && code < 300 && (request.method == "INVITE" || request.method == "UPDATE" || request.method == "REFER"))
        r.addHeader("Contact", contact());
    if (!m_settings.userAgent.isEmpty())
        r.addHeader("Server", m_settings.userAgent.toUtf8());
    return r;
}

void UaCore::sendResponse(const SipMessage& request, const SipMessage& response)
{
    if (response.statusCode >= 200 && request.method != "ACK") {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Expired entries are cleared only here, when another final answer is stored. With T1 at
        // 500 ms an answer is kept for 64 x 500 = 32000 ms.
        m_answered.removeIf([now](const auto& it) { return it.value().until < now; });
        m_answered.insert(request.topViaBranch() + ' ' + request.method, Answered{response, now + timer64T1()});
    }
    sendMessage(response);
}

void UaCore::respond(const SipMessage& request, int code, const QByteArray& reason, const QByteArray& toTag)
{
    SipMessage r = makeResponse(request, code, reason, toTag);
    if (code == 405 || (request.method == "OPTIONS" && code == 200)) {
        r.addHeader("Allow", allowHeader());
        r.addHeader("Accept", "application/sdp");
        r.addHeader("Supported", "outbound");
    }
    sendResponse(request, r);
}

void UaCore::refuseBody(const SipMessage& request, int code)
{
    // Any code but 415 is answered as 400 with this phrase.
    if (code != 415) {
        respond(request, 400, "Missing Content-Type");
        return;
    }
    SipMessage r = makeResponse(request, 415, "Unsupported Media Type");
    r.addHeader("Accept", "application/sdp");
    sendResponse(request, r);
}

bool UaCore::answerRepeat(const SipMessage& request)
{
    auto it = m_answered.find(request.topViaBranch() + ' ' + request.method);
    // An expired entry may still be in the table, so its time is checked as well.
    if (it == m_answered.end() || it->until < QDateTime::currentMSecsSinceEpoch())
        return false;
    sendMessage(it->response);
    return true;
}

std::optional<SipMessage> UaCore::withCredentials(const SipMessage& request, const SipMessage& challenge)
{
    const bool proxy = challenge.statusCode == 407;
    const QByteArray challengeName = proxy ? "Proxy-Authenticate" : "WWW-Authenticate";
    const QByteArray answerName = proxy ? "Proxy-Authorization" : "Authorization";
    SipMessage next = request;
    // Without a Via, sendRequest gives the retry a fresh branch and so a new transaction. Only the
    // header being answered is replaced: credentials for a proxy survive a later 401.
    next.removeHeader("Via");
    next.removeHeader(answerName);
    bool any = false;
    for (const QByteArray& value : challenge.headerLines(challengeName)) {
        auto c = parseChallenge(value);
        if (!c)
            continue;
        const QByteArray nonce = c->params.value("nonce");
        // Digest wants a count that grows with each use of a nonce: the same nonce again gives 1,
        // 2, 3, and a new one starts at 1.
        m_nonceCount = nonce == m_lastNonce ? m_nonceCount + 1 : 1;
        m_lastNonce = nonce;
        const QByteArray user =
            (m_settings.authorizationUser.isEmpty() ? m_localUri.userDecoded() : m_settings.authorizationUser).toUtf8();
        auto answer = answerDigest(*c, DigestInput{user, m_settings.password.toUtf8(), request.method,
                                           request.requestUri, request.body, randomToken(16), m_nonceCount});
        if (!answer)
            continue;
        next.addHeader(answerName, answer->header);
        any = true;
    }
    if (!any)
        return std::nullopt;
    auto cseq = request.cseq();
    next.setHeader("CSeq", QByteArray::number(cseq->number + 1) + ' ' + cseq->method);
    return next;
}

} // namespace kivo::sip
