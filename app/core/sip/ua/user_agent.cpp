/*
 * Turns SIP traffic on one line into calls and reports them through three event signals. Requests
 * from the core pass through onRequest(), which answers them itself, hands them to a matching Call
 * or creates a new one; outgoing calls start in call(). Both ways end in adopt(), which puts the
 * Call in m_calls and hooks up its events. Transport, registration and call events then share one
 * queue in deliver(), so listeners see them in the order they were raised.
 */
#include "user_agent.h"

#include "input_check.h"
#include "registrator.h"
#include "ua_core.h"

#include <QTimer>

namespace kivo::sip {

UserAgent::UserAgent(const UaSettings& settings, MediaFactory* media, QObject* parent)
    : QObject(parent), m_settings(settings), m_media(media), m_core(new UaCore(settings, this)),
      m_registrator(new Registrator(m_core, this))
{
    connect(m_core, &UaCore::transportEvent, this, &UserAgent::onTransport);
    connect(m_core, &UaCore::requestReceived, this, &UserAgent::onRequest);
    connect(m_registrator, &Registrator::event, this,
        [this](const RegistrationEvent& e) { deliver([this, e] { emit registrationEvent(e); }); });
    // Traffic bypasses deliver(), so it can arrive while a listener is still busy with a queued
    // event.
    connect(m_core, &UaCore::traffic, this, &UserAgent::traffic);
    // The calls are asked in turn, and the first one that returns true takes the response.
    connect(m_core, &UaCore::repeated2xx, this, [this](const SipMessage& response) {
        for (const auto& c : m_calls)
            if (c && c->onRepeated2xx(response))
                return;
    });
}

UserAgent::~UserAgent()
{
    // The core is a child object and is deleted only by the QObject destructor, after m_calls and
    // m_queue are gone. Cutting the link first keeps transport signals out of the core during that
    // teardown.
    m_core->transport()->disconnect(m_core);
}

const UaSettings& UserAgent::settings() const { return m_settings; }

// Stops at the first problem, so the caller gets one message at a time even when several settings
// are bad.
QString UserAgent::settingsProblem() const
{
    if (QString p = WsTransport::urlProblem(m_settings.webSocketUrl); !p.isEmpty())
        return p;
    if (!m_core->localUriValid())
        return QStringLiteral("own SIP URI must be sip:user@domain");
    if (QString p = displayNameProblem(m_settings.displayName); !p.isEmpty())
        return QStringLiteral("display name: %1").arg(p);
    if (QString p = headerTextProblem(m_settings.authorizationUser); !p.isEmpty())
        return QStringLiteral("authorization user: %1").arg(p);
    if (QString p = headerTextProblem(m_settings.userAgent); !p.isEmpty())
        return QStringLiteral("user agent text: %1").arg(p);
    return {};
}

void UserAgent::start()
{
    if (m_started)
        return;
    // Stays set when the settings are refused below, so another start() does nothing until stop()
    // clears it.
    m_started = true;
    const QString problem = settingsProblem();
    // Queued so that start() has returned before the listener hears of the failure.
    if (!problem.isEmpty()) {
        // Nothing is sent with settings that could corrupt a message.
        QMetaObject::invokeMethod(this, [this, problem] {
            emit transportEvent(TransportEvent{TransportState::Disconnected, Cause{std::nullopt, causes::ConnectionError, problem}});
        }, Qt::QueuedConnection);
        return;
    }
    m_core->transport()->start();
}

void UserAgent::stop()
{
    if (!m_started)
        return;
    m_started = false;
    // Calls end while the socket is still open, so what they send on ending can go out before the
    // transport closes.
    for (const auto& call : m_calls)
        if (call)
            call->end();
    m_core->transport()->stop();
}

bool UserAgent::isConnected() const { return m_core->transport()->isConnected(); }

bool UserAgent::isRegistered() const { return m_registrator->isRegistered(); }

void UserAgent::registerNow() { m_registrator->registerNow(); }

void UserAgent::unregister(std::function<void()> done) { m_registrator->unregister(std::move(done)); }

// On a loss the registrator is told first, so a registration event it raises at once is queued
// ahead of the transport event. On a connect the listener is told first and registration follows,
// after a recovery as well as after the first start.
void UserAgent::onTransport(const TransportEvent& e)
{
    if (e.state == TransportState::Disconnected)
        m_registrator->transportDown(e.cause);
    deliver([this, e] { emit transportEvent(e); });
    if (e.state == TransportState::Connected && m_settings.registerOnStart)
        m_registrator->registerNow();
}

// Must run before startOutgoing() or startIncoming(), or events raised inside those would reach
// nobody.
Call* UserAgent::adopt(Call* call)
{
    m_calls.removeIf([](const QPointer<Call>& c) { return c.isNull(); });
    m_calls << call;
    connect(call, &Call::event, this, [this, call](const CallEvent& e) {
        // The event may wait in the queue behind others. The QPointer drops it if the call has
        // been deleted by then.
        deliver([this, c = QPointer<Call>(call), e] {
            if (c)
                emit callEvent(c, e);
        });
        if (e.kind == CallEventKind::Ended || e.kind == CallEventKind::Failed) {
            // Kept a little longer so late requests of its dialog still find it.
            QTimer::singleShot(m_core->timer64T1(), call, &QObject::deleteLater);
        }
    });
    connect(call, &Call::transferRequested, this, [this, call](const QByteArray& target) { placeTransfer(call, target); });
    return call;
}

// An event raised inside a handler is only appended, and the outer loop sends it later. If the
// handler of A raises B and C, the listener sees A return, then B, then C. State queries such as
// isConnected() can therefore already be ahead of the event being handled.
void UserAgent::deliver(std::function<void()> emitEvent)
{
    m_queue << std::move(emitEvent);
    if (m_delivering)
        return;
    m_delivering = true;
    // A handler may delete the user agent. The guard then ends the loop before m_queue is touched,
    // and m_delivering is left alone for the same reason. takeFirst() moves the function out of
    // the list before it runs, so it survives that deletion too.
    QPointer<UserAgent> self(this);
    while (self && !m_queue.isEmpty())
        m_queue.takeFirst()();
    if (self)
        m_delivering = false;
}

// Everything is checked before a Call is created, so a refusal leaves no object and no event
// behind, only the text in error.
Call* UserAgent::call(const QString& target, const CallOptions& options, QString* error)
{
    auto fail = [&](const QString& why) -> Call* {
        if (error)
            *error = why;
        return nullptr;
    };
    const auto uri = checkTarget(target, error);
    if (!uri)
        return nullptr;
    for (const auto& [name, value] : options.extraHeaders) {
        if (QString p = headerNameProblem(name); !p.isEmpty())
            return fail(p);
        if (QString p = headerTextProblem(value); !p.isEmpty())
            return fail(QStringLiteral("header %1: %2").arg(name, p));
    }
    if (!isConnected())
        return fail(QStringLiteral("not connected"));
    // Events raised inside startOutgoing() are delivered before this method returns, unless it was
    // itself called from a handler. Listeners can thus meet the call before the caller has its
    // pointer.
    auto* c = adopt(new Call(m_core, m_media, Call::Direction::Outgoing, this));
    c->startOutgoing(*uri, options);
    return c;
}

QList<Call*> UserAgent::calls() const
{
    QList<Call*> out;
    // Ended calls stay in m_calls until they are deleted, so they have to be filtered out here.
    for (const auto& c : m_calls)
        if (c && !c->isEnded())
            out << c;
    return out;
}

// Places the new call with the media options of the referring one and no extra headers, then
// passes its progress back through transferProgress(). The last argument is true for a final
// result.
void UserAgent::placeTransfer(Call* from, const QByteArray& target)
{
    QPointer<Call> referrer(from);
    QString why;
    Call* next = call(QString::fromUtf8(target), CallOptions{from->options().media, {}}, &why);
    if (!next) {
        from->transferProgress(503, "Service Unavailable", true);
        return;
    }
    // Listens to the Call directly and not to callEvent, so progress reaches the referrer without
    // waiting in the queue. With from as context, the connection ends when that call is deleted.
    connect(next, &Call::event, from, [referrer](const CallEvent& e) {
        if (!referrer)
            return;
        // Missing details get defaults: progress without a status counts as 180, and a failure
        // with neither status nor reason becomes 503 "Service Unavailable". A failure with 486
        // "Busy Here" is passed on as it is.
        switch (e.kind) {
        case CallEventKind::Progress:
            referrer->transferProgress(e.cause.statusCode.value_or(180), e.cause.reasonPhrase.toUtf8(), false);
            break;
        case CallEventKind::Accepted:
            referrer->transferProgress(200, "OK", true);
            break;
        case CallEventKind::Failed:
        case CallEventKind::Ended:
            referrer->transferProgress(e.cause.statusCode.value_or(503),
                e.cause.reasonPhrase.isEmpty() ? QByteArray("Service Unavailable") : e.cause.reasonPhrase.toUtf8(), true);
            break;
        default:
            break;
        }
    });
}

// The order of the checks matters: ACK and CANCEL have their own matching, a To tag marks a
// request inside a dialog, and only what is left can start a call.
void UserAgent::onRequest(const SipMessage& request)
{
    if (m_core->answerRepeat(request))
        return;
    m_calls.removeIf([](const QPointer<Call>& c) { return c.isNull(); });
    const QByteArray& method = request.method;
    if (method == "ACK") {
        for (const auto& c : m_calls)
            if (c && c->matchesDialog(request)) {
                c->onAck(request);
                return;
            }
        return; // the ACK of a failure answer ends its transaction; nothing to do
    }
    // A CANCEL is matched against the INVITE it withdraws, not against a dialog.
    if (method == "CANCEL") {
        for (const auto& c : m_calls)
            if (c && c->matchesInvite(request)) {
                c->onCancel(request);
                return;
            }
        m_core->respond(request, 481, "Call/Transaction Does Not Exist");
        return;
    }
    // A tagged request without a matching call never falls through to the code for new calls, so a
    // re-INVITE for a forgotten dialog gets 481 and does not ring.
    if (!request.toTag().isEmpty()) {
        for (const auto& c : m_calls)
            if (c && c->matchesDialog(request)) {
                c->onInDialogRequest(request);
                return;
            }
        if (method == "OPTIONS")
            m_core->respond(request, 200, "OK");
        else
            m_core->respond(request, 481, "Call/Transaction Does Not Exist");
        return;
    }
    if (method == "OPTIONS") {
        m_core->respond(request, 200, "OK");
        return;
    }
    // Without this check a resent INVITE would create a second Call for the same caller.
    if (method == "INVITE") {
        for (const auto& c : m_calls)
            if (c && c->matchesInvite(request))
                return; // a repeat of an INVITE that rings already
    }
    if (method != "INVITE") {
        m_core->respond(request, method == "BYE" ? 481 : 405,
            method == "BYE" ? "Call/Transaction Does Not Exist" : "Method Not Allowed");
        return;
    }
    const auto ruri = parseUri(request.requestUri);
    if (!ruri || !ruri->isSip()) {
        m_core->respond(request, 416, "Unsupported URI Scheme");
        return;
    }
    // Any required extension is refused, and the whole list is returned: "Require: 100rel, timer"
    // gives "Unsupported: 100rel, timer".
    if (!request.headerValues("Require").isEmpty()) {
        SipMessage r = m_core->makeResponse(request, 420, "Bad Extension");
        r.addHeader("Unsupported", request.headerValues("Require").join(", "));
        m_core->sendResponse(request, r);
        return;
    }
    // Zero means the body is acceptable; another value is handed on as the reason for refusing it.
    if (const int refusal = bodyRefusal(request)) {
        m_core->refuseBody(request, refusal);
        return;
    }
    auto* c = adopt(new Call(m_core, m_media, Call::Direction::Incoming, this));
    c->startIncoming(request);
}

} // namespace kivo::sip
