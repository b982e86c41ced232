/*
 * Registers one line and renews the registration before it runs out. registerNow and unregister
 * both pass through build and send, and the final answer arrives in onFinal, which either retries
 * once or sets the state and starts the timer that calls registerNow again. Each send raises
 * m_generation, so only the answer to the latest request counts. An expiry of 0 marks an
 * unregistration all the way through.
 */
#include "registrator.h"

#include <algorithm>

namespace kivo::sip {

qint64 registrationRefreshMs(qint64 grantedSeconds)
{
    const qint64 granted = std::clamp<qint64>(grantedSeconds, 1, kMaxRegistrationSeconds);
    // 3600 seconds gives 3,540,000 ms and 60 gives 30,000 ms. At 120 both formulas give 60,000 ms,
    // so there is no jump between them.
    return granted >= 120 ? (granted - 60) * 1000 : granted * 500;
}

qint64 expiresAfterTooBrief(qint64 minExpires)
{
    return std::clamp<qint64>(minExpires, 1, kMaxRegistrationSeconds);
}

// The Call-ID is drawn once and kept for the object's life, while m_cseq rises with each build, so
// the registrar can tell the order of our REGISTERs.
Registrator::Registrator(UaCore* core, QObject* parent)
    : QObject(parent), m_core(core), m_callId(UaCore::randomToken(22))
{
    m_refresh.setSingleShot(true);
    connect(&m_refresh, &QTimer::timeout, this, &Registrator::registerNow);
    m_unregisterWait.setSingleShot(true);
    connect(&m_unregisterWait, &QTimer::timeout, this, [this] {
        // The exchange empties the member before the call, so the callback runs once whether the
        // timeout or the answer comes first.
        if (auto done = std::exchange(m_unregisterDone, nullptr))
            done();
    });
}

SipMessage Registrator::build(qint64 expires)
{
    const SipUri& me = m_core->localUri();
    SipMessage r = SipMessage::request("REGISTER", me.scheme + ':' + me.host + (me.port ? ':' + QByteArray::number(me.port) : QByteArray()));
    NameAddr aor;
    aor.uri = me.toBytes();
    r.addHeader("From", m_core->localNameAddr() + ";tag=" + UaCore::randomToken());
    r.addHeader("To", aor.toBytes());
    r.addHeader("Call-ID", m_callId);
    r.addHeader("CSeq", QByteArray::number(++m_cseq) + " REGISTER");
    // The instance id is what grantedFrom looks for to find our entry in the answer.
    r.addHeader("Contact", m_core->contact() + ";+sip.instance=\"" + m_core->instanceId() + "\";reg-id=1;expires="
            + QByteArray::number(expires));
    r.addHeader("Expires", QByteArray::number(expires));
    r.addHeader("Supported", "path, outbound");
    r.addHeader("Allow", UaCore::allowHeader());
    return r;
}

void Registrator::registerNow()
{
    // A call from outside may come while a refresh is pending; stopping the timer avoids a second
    // REGISTER soon after.
    m_refresh.stop();
    if (!m_core->transport()->isConnected())
        return; // the next recovery registers
    // The lower bound of 1 keeps a configured 0 from turning into an unregistration.
    const qint64 expires = std::clamp<qint64>(m_core->settings().registerExpires, 1, kMaxRegistrationSeconds);
    send(build(expires), expires, false);
}

void Registrator::send(SipMessage request, qint64 expires, bool retried)
{
    const int generation = ++m_generation;
    // The request is moved away in the next statement, but onFinal needs it to build the retry
    // with credentials.
    const SipMessage sent = request;
    m_core->sendRequest(std::move(request), [this, sent, expires, retried, generation](const TransactionResult& r) {
        if (generation != m_generation || !r.isFinal())
            return;
        onFinal(sent, r, expires, retried);
    });
}

void Registrator::onFinal(const SipMessage& request, const TransactionResult& r, qint64 expires, bool retried)
{
    const bool unregistering = expires == 0;
    auto finishUnregister = [this] {
        m_unregisterWait.stop();
        if (auto done = std::exchange(m_unregisterDone, nullptr))
            done();
    };
    // Without a response there is nothing to read, so the cause is made up here: 408 for a
    // timeout, no code for a lost connection. An unregistration still ends as Unregistered and
    // runs its callback.
    if (r.error != TransactionResult::None) {
        const Cause cause = r.error == TransactionResult::Timeout
            ? Cause{408, causes::RequestTimeout, QStringLiteral("Request Timeout")}
            : Cause{std::nullopt, causes::ConnectionError, QStringLiteral("connection lost")};
        if (unregistering) {
            setState(RegistrationState::Unregistered, cause);
            finishUnregister();
        } else {
            setState(RegistrationState::RegistrationFailed, cause);
        }
        return;
    }
    const SipMessage& response = *r.response;
    const int code = response.statusCode;
    // The retry is sent with retried set to true, so a second challenge ends as a failure and
    // wrong credentials cannot loop.
    if ((code == 401 || code == 407) && !retried) {
        if (auto next = m_core->withCredentials(request, response)) {
            // Takes over the number the retry uses, so that the next build counts on from it.
            m_cseq = next->cseq()->number;
            send(*next, expires, true);
            return;
        }
    }
    // Asks again with the registrar's minimum, capped at a day. Unregistering is left out because
    // a longer expiry would register the line.
    if (code == 423 && !retried && !unregistering) {
        if (auto min = parseNumber(response.header("Min-Expires"))) {
            const qint64 longer = expiresAfterTooBrief(*min);
            send(build(longer), longer, true);
            return;
        }
    }
    // Any final answer that was not retried ends the unregistration; a refusal only adds its
    // cause.
    if (unregistering) {
        setState(RegistrationState::Unregistered, code >= 300 ? causeOf(response) : Cause{});
        finishUnregister();
        return;
    }
    if (code >= 300) {
        m_granted = 0;
        setState(RegistrationState::RegistrationFailed, causeOf(response));
        return;
    }
    for (const QByteArray& option : response.headerValues("Require") + response.headerValues("Supported"))
        if (option.trimmed().compare("outbound", Qt::CaseInsensitive) == 0)
            m_core->setOutbound(true);
    m_granted = grantedFrom(response, expires);
    // A grant of 0 means no registration is left, so no refresh is started.
    if (m_granted <= 0) {
        setState(RegistrationState::Unregistered);
        return;
    }
    // The result is at most 86,340,000 ms, which fits an int.
    m_refresh.start(int(registrationRefreshMs(m_granted)));
    setState(RegistrationState::Registered);
}

// The answer may list other devices' contacts for the same address, so only an entry with our
// instance id or host counts. Its own expiry comes first, then the Expires header, then what we
// asked for. If we asked for 3600 and our entry says 600, the refresh comes after 540 seconds.
qint64 Registrator::grantedFrom(const SipMessage& response, qint64 asked) const
{
    const QByteArray instance = m_core->instanceId();
    const QByteArray ourHost = parseUri(parseNameAddr(m_core->contact())->uri)->host;
    for (const QByteArray& value : response.headerValues("Contact")) {
        auto c = parseNameAddr(value);
        if (!c)
            continue;
        const auto uri = parseUri(c->uri);
        const bool mine = c->params.value("+sip.instance") == instance || (uri && uri->host == ourHost);
        if (!mine)
            continue;
        if (auto e = parseNumber(c->params.value("expires")))
            return qint64(*e);
    }
    if (auto e = parseNumber(response.header("Expires")))
        return qint64(*e);
    return asked;
}

void Registrator::unregister(std::function<void()> done)
{
    m_refresh.stop();
    if (!m_core->transport()->isConnected() || m_state != RegistrationState::Registered) {
        if (m_state == RegistrationState::Registered)
            setState(RegistrationState::Unregistered);
        // With nothing to send, the callback is queued, so it does not run inside the caller's own
        // call to unregister.
        if (done)
            QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return;
    }
    // The callback and the time limit are in place before the request goes out, so an answer finds
    // both.
    m_unregisterDone = std::move(done);
    m_unregisterWait.start(m_core->settings().unregisterTimeoutMs);
    send(build(0), 0, false);
}

void Registrator::transportDown(const Cause& cause)
{
    m_refresh.stop();
    // Makes answers to requests still under way stale, so a late one cannot change the state after
    // the connection is gone.
    ++m_generation;
    if (m_state == RegistrationState::Registered)
        setState(RegistrationState::Unregistered, cause);
}

void Registrator::setState(RegistrationState s, const Cause& cause)
{
    // A refresh that keeps the line registered is no news.
    if (s == RegistrationState::Registered && m_state == RegistrationState::Registered)
        return;
    // The state is stored before the event goes out, so a handler that asks isRegistered gets the
    // new value.
    m_state = s;
    emit event(RegistrationEvent{s, cause});
}

} // namespace kivo::sip
