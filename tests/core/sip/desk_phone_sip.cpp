// The desk phone's SIP transport and transactions: UDP on loopback, every request to the
// registrar (which proxies them), answers to where the request came from.
#include "desk_phone.h"

#include "core/sip/ua/digest.h"
#include "core/sip/ua/sip_parser.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTest>

namespace kivo::sip::test {

namespace {

// 64 random bits in hex, used wherever SIP wants a unique value: tags, branches, Call-IDs and the
// digest's client nonce.
QByteArray token()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

// Being set is enough; even an empty value turns tracing on.
bool tracing() { return qEnvironmentVariableIsSet("KIVO_SIP_TRACE"); }

// Matches a response to its request, and a repeated request to its earlier answer. The method
// comes from CSeq because a response repeats it there, and because a CANCEL shares the branch of
// its INVITE.
QByteArray txKey(const SipMessage& m)
{
    const auto cseq = m.cseq();
    return m.topViaBranch() + ' ' + (cseq ? cseq->method : QByteArray());
}

} // namespace

DeskPhone::DeskPhone(QString user, double toneHz) : m_user(std::move(user)), m_tone(toneHz)
{
    QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] { readPending(); });
}

// Clearing the transactions destroys their timers while the socket they send on still exists.
DeskPhone::~DeskPhone()
{
    m_call.reset();
    m_clientTx.clear();
    m_socket.close();
}

// Blocks until the registration is settled or 10 s have passed. The wait runs the event loop, so
// readPending() and the resend timers work meanwhile.
bool DeskPhone::start(quint16 registrarUdpPort)
{
    m_registrarPort = registrarUdpPort;
    if (!m_socket.bind(QHostAddress::LocalHost, 0)) {
        m_error = QStringLiteral("the desk phone cannot bind a SIP port: %1").arg(m_socket.errorString());
        return false;
    }
    m_registerCallId = token();
    SipMessage r = SipMessage::request("REGISTER", "sip:kivo.test");
    const QByteArray aor = "<sip:" + m_user.toUtf8() + "@kivo.test>";
    r.addHeader("Max-Forwards", "70");
    r.addHeader("From", aor + ";tag=" + token());
    r.addHeader("To", aor);
    r.addHeader("Call-ID", m_registerCallId);
    r.addHeader("CSeq", "1 REGISTER");
    r.addHeader("Contact", contact());
    r.addHeader("Expires", "300");
    sendRequest(r, [this](const SipMessage& answer, const SipMessage& request) { onRegistered(answer, request); });
    // onRegistered() ends the wait either way, with a REGISTERED event or with m_error. If m_error
    // is still empty afterwards, time ran out.
    if (!QTest::qWaitFor([&] { return count(QStringLiteral("REGISTERED")) > 0 || !m_error.isEmpty(); }, 10000) || !m_error.isEmpty()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("the registrar at 127.0.0.1:%1 did not answer the desk phone's REGISTER").arg(m_registrarPort);
        return false;
    }
    return true;
}

// Answers one challenge. A 401 to a request that already had credentials counts as a refusal,
// which prevents an endless loop. Provisional answers change nothing, and a timeout arrives here
// as a 408.
void DeskPhone::onRegistered(const SipMessage& answer, const SipMessage& request)
{
    if (answer.statusCode == 401 && !request.hasHeader("Authorization")
        && authenticate(request, answer, [this](const SipMessage& a, const SipMessage& r) { onRegistered(a, r); }))
        return;
    if (answer.statusCode / 100 == 2)
        emitEvent(QStringLiteral("REGISTERED"));
    else if (answer.statusCode >= 300)
        m_error = QStringLiteral("the registrar refused the desk phone: %1 %2").arg(answer.statusCode).arg(QString::fromUtf8(answer.reasonPhrase));
}

// Sends the request again with credentials, as a new transaction: next CSeq number, new branch,
// same Call-ID and tags. Returns false, with nothing sent, if the challenge cannot be answered.
// The request must have a valid CSeq.
bool DeskPhone::authenticate(SipMessage request, const SipMessage& challenge, Answer onAnswer)
{
    const bool proxy = challenge.statusCode == 407;
    const auto c = parseChallenge(challenge.header(proxy ? "Proxy-Authenticate" : "WWW-Authenticate"));
    const auto answer = c ? answerDigest(*c, DigestInput{m_user.toUtf8(), m_user.toUtf8() + "pw", request.method,
                                                 request.requestUri, request.body, token(), 1})
                          : std::nullopt;
    if (!answer)
        return false;
    request.setHeader(proxy ? "Proxy-Authorization" : "Authorization", answer->header);
    const auto cseq = request.cseq();
    request.setHeader("CSeq", QByteArray::number(cseq->number + 1) + ' ' + cseq->method);
    const SipMessage sent = sendRequest(request, std::move(onAnswer));
    // The call must follow the INVITE that is now in progress, or its next request would reuse the
    // CSeq number and pending would hold the old branch.
    if (m_call && sent.callId() == m_call->callId && sent.method == "INVITE") {
        m_call->cseq = cseq->number + 1;
        m_call->pending = sent;
    }
    return true;
}

// Returns the request as it was sent, with its Via. keepVia leaves the caller's Via in place, for
// a request that must share the branch of an earlier one.
SipMessage DeskPhone::sendRequest(SipMessage request, Answer onAnswer, bool keepVia)
{
    if (!keepVia) {
        request.removeHeader("Via");
        request.prependHeader("Via", via("z9hG4bK" + token()));
    }
    send(request, m_registrar, m_registrarPort);
    // An ACK gets no response, so it has no transaction and is not resent by a timer.
    if (request.method == "ACK")
        return request;
    // Recording the transaction after sending is soon enough: answers are read from the event
    // loop, which cannot run before this method returns.
    ClientTx& tx = m_clientTx[txKey(request)];
    tx.request = request;
    tx.onAnswer = std::move(onAnswer);
    tx.timer = std::make_unique<QTimer>();
    tx.timer->setSingleShot(true);
    const QByteArray key = txKey(request);
    // Captures the key, not the entry, as the transaction may be gone when the timer fires.
    QObject::connect(tx.timer.get(), &QTimer::timeout, [this, key] {
        auto it = m_clientTx.find(key);
        if (it == m_clientTx.end())
            return;
        if (it->second.interval > 16000) { // as good as RFC 3261's timer B or F
            // Taken out of the map before the handler runs, since the handler may send requests
            // and so change the map.
            ClientTx gone = std::move(it->second);
            m_clientTx.erase(it);
            if (gone.onAnswer)
                gone.onAnswer(SipMessage::response(408, "Request Timeout"), gone.request);
            return;
        }
        send(it->second.request, m_registrar, m_registrarPort);
        // The interval keeps doubling beyond the 4 s cap on the wait, and so also counts the
        // attempts. Starting at 500, the waits would be 0.5, 1 and 2 s, then four of 4 s, giving
        // up after 19.5 s.
        it->second.interval *= 2;
        it->second.timer->start(std::min(it->second.interval, 4000));
    });
    tx.timer->start(tx.interval);
    return request;
}

// Provisional answers leave the transaction open; a final one closes it, is acknowledged here if
// it rejects an INVITE, and then goes to the handler. The ACK of a 2xx is not built here.
void DeskPhone::onResponse(const SipMessage& response)
{
    auto it = m_clientTx.find(txKey(response));
    if (it == m_clientTx.end()) {
        // Our ACK was lost: the 2xx comes again.
        if (m_call && response.callId() == m_call->callId && response.statusCode / 100 == 2 && !m_call->ack.method.isEmpty())
            send(m_call->ack, m_registrar, m_registrarPort);
        return;
    }
    ClientTx& tx = it->second;
    if (response.statusCode < 200) {
        // A provisional answer shows that the INVITE arrived. Stopping the timer also ends its
        // timeout, so it can ring for as long as it takes. Other requests keep being resent.
        if (tx.request.method == "INVITE")
            tx.timer->stop();
        if (tx.onAnswer)
            tx.onAnswer(response, tx.request);
        return;
    }
    // Moved out first because the handler may add transactions, as authenticate() does.
    ClientTx done = std::move(tx);
    m_clientTx.erase(it);
    if (done.request.method == "INVITE" && response.statusCode >= 300) {
        // The ACK of a failure belongs to the INVITE's transaction: same branch, same hop.
        SipMessage ack = SipMessage::request("ACK", done.request.requestUri);
        ack.addHeader("Via", done.request.header("Via"));
        for (const QByteArray& route : done.request.headerLines("Route"))
            ack.addHeader("Route", route);
        ack.addHeader("Max-Forwards", "70");
        ack.addHeader("From", done.request.header("From"));
        // To comes from the response because it has the tag added by the far side.
        ack.addHeader("To", response.header("To"));
        ack.addHeader("Call-ID", done.request.callId());
        ack.addHeader("CSeq", QByteArray::number(done.request.cseq()->number) + " ACK");
        // Sent before the handler runs, so the ACK goes out ahead of a retry with credentials.
        send(ack, m_registrar, m_registrarPort);
    }
    if (done.onAnswer)
        done.onAnswer(response, done.request);
}

void DeskPhone::readPending()
{
    // Reads until the socket is empty, as readyRead is not emitted again while datagrams are left
    // waiting.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket.receiveDatagram();
        ParseResult parsed = parseSipMessage(d.data());
        if (!parsed.message)
            continue;
        if (tracing())
            qInfo().noquote() << "<= desk " + m_user + "\n" + QString::fromUtf8(d.data());
        const SipMessage& m = *parsed.message;
        if (m.isResponse()) {
            onResponse(m);
            continue;
        }
        // respond() sends to this address, so it must be set before onRequest() runs. Responses do
        // not touch it.
        m_peer = d.senderAddress();
        m_peerPort = quint16(d.senderPort());
        // A request sent again gets the same answer again.
        const auto answered = m_serverAnswers.constFind(txKey(m));
        // An ACK expects no answer, so it goes straight to onRequest().
        if (m.method != "ACK" && answered != m_serverAnswers.constEnd())
            send(*answered, m_peer, m_peerPort);
        else
            onRequest(m);
    }
}

void DeskPhone::send(const SipMessage& m, const QHostAddress& to, quint16 port)
{
    const QByteArray bytes = m.toBytes();
    if (tracing())
        qInfo().noquote() << "=> desk " + m_user + "\n" + QString::fromUtf8(bytes);
    // The result is ignored: a datagram that fails to go out is like one lost on the way, and the
    // resend timers cover requests.
    m_socket.writeDatagram(bytes, to, port);
}

SipMessage DeskPhone::responseTo(const SipMessage& request, int code, const QByteArray& reason, const QByteArray& toTag) const
{
    SipMessage r = SipMessage::response(code, reason);
    // Every Via is copied in order, as proxies use them to pass the response back.
    for (const QByteArray& v : request.headerLines("Via"))
        r.addHeader("Via", v);
    // From 101 to 299 an answer to an INVITE can set up a dialog, so it carries the route set here
    // and our Contact below.
    if (request.method == "INVITE" && code > 100 && code < 300)
        for (const QByteArray& rr : request.headerLines("Record-Route"))
            r.addHeader("Record-Route", rr);
    r.addHeader("From", request.header("From"));
    QByteArray to = request.header("To");
    // The tag is added if the request has none, as in a first INVITE. Within a dialog To already
    // has our tag, and a second would break the match.
    if (!toTag.isEmpty() && request.toTag().isEmpty() && code > 100)
        to += ";tag=" + toTag;
    r.addHeader("To", to);
    r.addHeader("Call-ID", request.callId());
    r.addHeader("CSeq", request.header("CSeq"));
    if (request.method == "INVITE" && code > 100 && code < 300)
        r.addHeader("Contact", contact());
    return r;
}

void DeskPhone::respond(const SipMessage& request, int code, const QByteArray& reason, const QByteArray& toTag, const QByteArray& sdp)
{
    SipMessage r = responseTo(request, code, reason, toTag);
    if (!sdp.isEmpty()) {
        r.addHeader("Content-Type", "application/sdp");
        r.body = sdp;
    }
    // Kept for repeats of the request. A later answer replaces an earlier one, so after 180 and
    // then 200 a repeated INVITE gets the 200.
    m_serverAnswers.insert(txKey(request), r);
    send(r, m_peer, m_peerPort);
}

// The socket must be bound, or the port would be 0. "rport" asks for answers at the port the
// request came from.
QByteArray DeskPhone::via(const QByteArray& branch) const
{
    return "SIP/2.0/UDP 127.0.0.1:" + QByteArray::number(m_socket.localPort()) + ";rport;branch=" + branch;
}

QByteArray DeskPhone::contact() const
{
    return "<sip:" + m_user.toUtf8() + "@127.0.0.1:" + QByteArray::number(m_socket.localPort()) + ";transport=udp>";
}

// Builds a request from the state of the call, so m_call must exist. It is not sent here.
SipMessage DeskPhone::inDialog(const QByteArray& method)
{
    SipMessage r = SipMessage::request(method, m_call->remoteTarget);
    for (const QByteArray& route : m_call->routes)
        r.addHeader("Route", route);
    r.addHeader("Max-Forwards", "70");
    r.addHeader("From", m_call->localUri + ";tag=" + m_call->localTag);
    r.addHeader("To", m_call->remoteUri + (m_call->remoteTag.isEmpty() ? QByteArray() : ";tag=" + m_call->remoteTag));
    r.addHeader("Call-ID", m_call->callId);
    // An ACK must repeat the number of its INVITE, so its CSeq is left to the caller. Other
    // methods take the next number: after 1, a BYE has "2 BYE".
    if (method != "ACK")
        r.addHeader("CSeq", QByteArray::number(++m_call->cseq) + ' ' + method);
    return r;
}

int DeskPhone::count(const QString& type) const
{
    return int(std::count_if(m_events.begin(), m_events.end(), [&](const Event& e) { return e.type == type; }));
}

std::string DeskPhone::log() const
{
    QString text;
    for (const Event& e : m_events)
        text += e.type + ' ' + e.param + '\n';
    return text.toStdString();
}

// n is the total in the log, not the number still to come: an event that has already happened
// satisfies a wait for 1 at once, and waiting for another needs 2.
bool DeskPhone::waitFor(const QString& type, int n, int ms)
{
    return QTest::qWaitFor([&] { return count(type) >= n; }, ms);
}

// Adding to the log is what wakes a waiter: start() and waitFor() poll it through count().
void DeskPhone::emitEvent(const QString& type, const QString& param)
{
    if (tracing())
        qInfo().noquote() << "desk " + m_user + ": " + type + ' ' + param;
    m_events << Event{type, param};
}

} // namespace kivo::sip::test
