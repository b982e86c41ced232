#include "http_exchange.h"

#include "core/state/next_turn.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace kivo::net {

using namespace Qt::Literals::StringLiterals;

namespace {

int defaultPort(const QString& scheme) { return scheme == "http"_L1 ? 80 : 443; }

// With a status line received, only a network-layer error (the connection lost or broken
// mid-reply) means the reply is incomplete; the other codes merely name the HTTP status.
bool isCompleteReply(QNetworkReply::NetworkError e)
{
    return e == QNetworkReply::NoError || e >= QNetworkReply::ProxyConnectionRefusedError;
}

} // namespace

bool isLoopbackHost(const QString& host)
{
    if (host.compare("localhost"_L1, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const QString scheme = a.scheme().toLower();
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

Exchange::Exchange(QNetworkAccessManager* client, bool ownClient, Method method, QNetworkRequest request,
                   const QByteArray& body, const ExchangeLimits& limits, std::shared_ptr<state::Clock> clock,
                   QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_ownClient(ownClient)
    , m_limits(limits)
    , m_clock(std::move(clock))
{
    // Every redirect is looked at (below): none may leave the origin the request went to.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // The limits are ours, on the clock; Qt's own would run beside them on wall time.
    request.setTransferTimeout(0);
    switch (method) {
    case Method::get:
        m_reply = client->get(request);
        break;
    case Method::head:
        m_reply = client->head(request);
        break;
    case Method::post:
        m_reply = client->post(request, body);
        break;
    }
    if (m_limits.readBuffer > 0)
        m_reply->setReadBufferSize(m_limits.readBuffer);
    if (m_limits.head)
        m_head = m_clock->after(*m_limits.head, [this] { abortWith(End::headTimeout); });
    if (m_limits.transfer)
        m_transfer = m_clock->after(*m_limits.transfer, [this] { abortWith(End::transferTimeout); });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Exchange::sawData);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        // A listener may destroy the exchange from inside any of its signals.
        const QPointer<Exchange> self(this);
        sawData();
        if (self && m_end == End::open && !m_abortedWith)
            Q_EMIT readyRead();
    });
    const QUrl origin = m_reply->url();
    connect(m_reply, &QNetworkReply::redirected, this, [this, origin](const QUrl& to) {
        if (sameOrigin(origin, to))
            Q_EMIT m_reply->redirectAllowed();
        else
            abortWith(End::redirectRefused);
    });
    connect(m_reply, &QNetworkReply::finished, this, &Exchange::finished);
}

Exchange::~Exchange()
{
    QNetworkAccessManager* client = m_ownClient ? m_client : nullptr;
    QNetworkReply* reply = m_reply;
    if (!reply) {
        if (client)
            client->deleteLater();
        return;
    }
    reply->disconnect(this);
    state::deferToNextTurn(reply, [reply, client] {
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
        if (client)
            client->deleteLater();
    });
}

std::optional<int> Exchange::status() const
{
    if (!m_headSeen || !m_reply)
        return std::nullopt;
    return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QByteArray Exchange::reasonPhrase() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray() : QByteArray();
}

bool Exchange::hasHeader(const QByteArray& name) const { return m_reply && m_reply->hasRawHeader(name); }

QByteArray Exchange::header(const QByteArray& name) const { return m_reply ? m_reply->rawHeader(name) : QByteArray(); }

// An aborted reply is closed and may still count what it had buffered, which can no longer be read.
qint64 Exchange::bytesAvailable() const { return m_reply && m_reply->isOpen() ? m_reply->bytesAvailable() : 0; }

QByteArray Exchange::read(qint64 max)
{
    if (!m_reply || !m_reply->isOpen() || max <= 0)
        return {};
    QByteArray bytes = m_reply->read(max);
    m_consumed += bytes.size();
    // While bytes wait for the reader, the server may be held back; its silence counts from
    // the reader's last step.
    if (m_limits.readBuffer > 0)
        m_lastHeard = m_clock->now();
    return bytes;
}

void Exchange::abort() { abortWith(End::failed); }

void Exchange::abortWith(End why)
{
    if (!m_reply || m_end != End::open)
        return;
    if (!m_abortedWith)
        m_abortedWith = why;
    m_reply->abort();
}

void Exchange::sawData()
{
    if (!m_reply || m_end != End::open || m_abortedWith)
        return;
    if (m_limits.maxBytes && m_consumed + m_reply->bytesAvailable() > *m_limits.maxBytes)
        return abortWith(End::tooLarge);
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!m_headSeen) {
        if (!code.isValid())
            return;
        // The head of a redirect that is being followed (or refused) is not the reply's.
        const int status = code.toInt();
        if (status >= 300 && status < 400 && m_reply->hasRawHeader("Location"))
            return;
        m_headSeen = true;
        m_head.reset();
        if (m_limits.bodyIdle) {
            m_lastHeard = m_clock->now();
            armIdle(*m_limits.bodyIdle);
        }
        Q_EMIT headArrived();
        return;
    }
    if (m_limits.bodyIdle)
        m_lastHeard = m_clock->now();
}

// One timer for the whole body: when it falls due it looks at when the server was last heard.
void Exchange::armIdle(std::chrono::milliseconds in)
{
    m_idle = m_clock->after(in, [this] { idleDue(); });
}

void Exchange::idleDue()
{
    m_idle.reset();
    if (!m_reply || m_end != End::open)
        return;
    if (m_limits.readBuffer > 0 && m_reply->bytesAvailable() > 0) {
        // The reader is behind and may be holding the server back: the wait is not the server's.
        m_lastHeard = m_clock->now();
        return armIdle(*m_limits.bodyIdle);
    }
    const std::chrono::milliseconds silent{m_lastHeard.msecsTo(m_clock->now())};
    if (silent >= *m_limits.bodyIdle)
        return abortWith(End::bodyTimeout);
    armIdle(*m_limits.bodyIdle - silent);
}

void Exchange::finished()
{
    if (m_end != End::open)
        return;
    m_head.reset();
    m_idle.reset();
    m_transfer.reset();
    m_error = m_reply->error();
    m_errorString = m_reply->errorString();
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_abortedWith)
        m_end = *m_abortedWith;
    else
        m_end = code.toInt() > 0 && isCompleteReply(m_error) ? End::reply : End::failed;
    const QPointer<Exchange> self(this);
    if (m_end == End::reply && !m_headSeen) {
        m_headSeen = true;
        Q_EMIT headArrived();
    }
    if (self)
        Q_EMIT ended();
}

QString Exchange::failureText() const
{
    switch (m_end) {
    case End::headTimeout:
    case End::bodyTimeout:
    case End::transferTimeout:
        return QStringLiteral("no answer in time");
    case End::redirectRefused:
        return QStringLiteral("redirect to another server refused");
    case End::tooLarge:
        return QStringLiteral("the answer is too large");
    default:
        return m_errorString;
    }
}

} // namespace kivo::net
