// Blind transfer both ways: the REFER we send and its NOTIFYs, the REFER we accept and ours.
#include "call.h"

#include "input_check.h"
#include "refer_subscription.h"
#include "sdp_direction.h"
#include "sip_headers.h"

namespace kivo::sip {

// Runs blind transfers in both roles. As the sender, it issues a REFER in the confirmed dialog and
// hands the response and later NOTIFYs to a subscription object. As the receiver, it accepts or
// refuses a REFER, emits the target for the new call, and sends that call's progress back as
// NOTIFYs. One flag marks an accepted transfer: it is set before the first NOTIFY, refuses a
// second REFER meanwhile, and is cleared by the final progress report.
ReferSubscription* Call::refer(const QString& target, QString* error)
{
    if (m_state != State::Confirmed) {
        if (error)
            *error = QStringLiteral("call is not established");
        return nullptr;
    }
    auto uri = checkTarget(target, error);
    if (!uri)
        return nullptr;
    SipMessage r = m_dialog.makeRequest("REFER");
    r.addHeader("Contact", m_core->contact());
    r.addHeader("Refer-To", '<' + *uri + '>');
    r.addHeader("Referred-By", '<' + m_core->localUri().toBytes() + '>');
    auto* sub = new ReferSubscription(target, this);
    m_refers << sub;
    // The subscription may be deleted before the response comes, hence the QPointer. Provisional
    // responses are skipped, and on a timeout or lost connection there is no response to pass,
    // only a cause.
    m_core->sendRequest(r, [sub = QPointer<ReferSubscription>(sub)](const TransactionResult& res) {
        if (!sub || !res.isFinal())
            return;
        if (res.error == TransactionResult::Timeout)
            sub->requestAnswered(nullptr, Cause{408, causes::RequestTimeout, QStringLiteral("Request Timeout")});
        else if (res.error != TransactionResult::None)
            sub->requestAnswered(nullptr, Cause{std::nullopt, causes::ConnectionError, QStringLiteral("connection lost")});
        else
            sub->requestAnswered(res.response, causeOf(*res.response));
    });
    return sub;
}

void Call::handleNotify(const SipMessage& request)
{
    // Answered before the event is examined, so NOTIFYs for other events also get 200.
    m_core->respond(request, 200, "OK");
    if (!request.header("Event").trimmed().toLower().startsWith("refer"))
        return;
    for (const auto& sub : m_refers)
        if (sub && !sub->isDone()) {
            sub->notifyReceived(request);
            return;
        }
}

void Call::handleRefer(const SipMessage& request)
{
    if (!m_core->settings().acceptTransfers) {
        m_core->respond(request, 603, reasonPhraseFor(603));
        return;
    }
    const QList<QByteArray> referTo = request.headerValues("Refer-To");
    QString why;
    // Exactly one Refer-To is required; none or several leave no target.
    const auto target = referTo.size() == 1 ? transferTarget(referTo.first(), m_core->localUri(), &why) : std::nullopt;
    if (!target || m_transferNotifying) {
        // Refused before anything is dialled; the listener hears of it with the request, so the
        // refusal can be told.
        const bool readable = referTo.size() == 1 && parseNameAddr(referTo.first());
        // Two Refer-To headers give 400, a readable one during a running transfer 491, and a
        // readable one whose target is refused 403.
        const int code = !readable ? 400 : m_transferNotifying ? 491 : 403;
        const QByteArray phrase = code == 400 ? QByteArray("Bad Refer-To") : reasonPhraseFor(code);
        m_core->respond(request, code, phrase);
        report(CallEventKind::Refer, Originator::Remote, Cause{code, causes::Rejected, QString::fromLatin1(phrase)}, request);
        return;
    }
    m_core->respond(request, 202, "Accepted");
    // Must precede the progress call below, which sends nothing while this is false.
    m_transferNotifying = true;
    report(CallEventKind::Refer, Originator::Remote, {}, request);
    transferProgress(100, "Trying", false);
    emit transferRequested(*target);
}

void Call::transferProgress(int code, const QByteArray& reason, bool final)
{
    if (!m_transferNotifying || !isEstablished())
        return;
    // Cleared on the final report, so later progress is dropped and a new REFER can be accepted.
    if (final)
        m_transferNotifying = false;
    SipMessage n = m_dialog.makeRequest("NOTIFY");
    n.addHeader("Contact", m_core->contact());
    n.addHeader("Event", "refer");
    n.addHeader("Subscription-State", final ? "terminated;reason=noresource" : "active;expires=60");
    n.addHeader("Content-Type", "message/sipfrag;version=2.0");
    // The body is a bare status line: code 100 with "Trying" gives "SIP/2.0 100 Trying" and a line
    // end.
    n.body = "SIP/2.0 " + QByteArray::number(code) + ' ' + reason + "\r\n";
    m_core->sendRequest(n, {});
}

} // namespace kivo::sip
