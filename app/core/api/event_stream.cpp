#include "event_stream.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariant>

namespace kivo::api {

namespace {
constexpr std::chrono::milliseconds kFirstDelay{2000};
constexpr std::chrono::milliseconds kMaxDelay{60000};
} // namespace

EventStream::EventStream(QUrl server, QString token, QString appVersion, std::shared_ptr<state::Clock> clock,
                         QObject* parent)
    : QObject(parent)
    , m_server(std::move(server))
    , m_token(std::move(token))
    , m_appVersion(std::move(appVersion))
    , m_clock(std::move(clock))
{
}

EventStream::~EventStream() { cancel(); }

void EventStream::start()
{
    m_delay = kFirstDelay;
    attempt();
}

void EventStream::cancel()
{
    m_closed = true;
    m_pause.reset();
    dropAttempt();
}

void EventStream::reconnectNow()
{
    if (m_closed || m_stopped)
        return;
    m_pause.reset();
    dropAttempt();
    m_delay = kFirstDelay;
    attempt();
}

// Ends the current attempt, if any, without its usual follow-up (no pause, no next attempt).
void EventStream::dropAttempt(bool abort)
{
    if (QNetworkReply* r = m_reply) {
        m_reply = nullptr;
        r->disconnect(this);
        if (abort && !r->isFinished())
            r->abort();
        r->deleteLater();
    }
    if (m_network)
        m_network.release()->deleteLater(); // its reply may still be unwinding
}

void EventStream::stopForGood(bool abort)
{
    m_stopped = true;
    m_closed = true;
    m_pause.reset();
    dropAttempt(abort);
    Q_EMIT signedOut();
}

void EventStream::attempt()
{
    if (m_closed || m_stopped)
        return;
    QUrl url = m_server;
    url.setPath(url.path().chopped(url.path().endsWith(QLatin1Char('/')) ? 1 : 0) + QStringLiteral("/api/phone/events"));
    QNetworkRequest req(url);
    req.setRawHeader("Accept", "text/event-stream");
    req.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    req.setRawHeader("X-Kivo-App-Version", m_appVersion.toUtf8());
    if (m_parser.lastEventId())
        req.setRawHeader("Last-Event-ID", m_parser.lastEventId()->toUtf8());
    // A redirect is an answer other than 200 (a failed attempt); following it could carry the
    // token to another server.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A stream never ends by itself: no time limit.
    req.setTransferTimeout(0);
    m_splitter = SseLineSplitter();
    m_parser.newConnection();
    m_accepted = false;
    m_broken = false;
    m_network = std::make_unique<QNetworkAccessManager>();
    m_network->setTransferTimeout(0);
    m_reply = m_network->get(req);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &EventStream::onHead);
    connect(m_reply, &QNetworkReply::readyRead, this, &EventStream::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &EventStream::attemptOver);
}

void EventStream::onHead()
{
    if (!m_reply || m_accepted)
        return;
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid())
        return;
    const int status = code.toInt();
    if (status == 401) {
        // The reply ends by itself (its body is short); aborting it from inside its own head
        // signal upsets the HTTP client.
        stopForGood(false);
        return;
    }
    if (status == 200) {
        m_accepted = true;
        m_delay = kFirstDelay;
        Q_EMIT event(QStringLiteral("connected"));
    }
}

void EventStream::onReadyRead()
{
    if (!m_reply)
        return;
    if (!m_accepted)
        onHead(); // the head and the first bytes may arrive together
    if (!m_reply)
        return;
    const QByteArray bytes = m_reply->readAll();
    if (!m_accepted || m_broken)
        return;
    QPointer<EventStream> self(this);
    bool stop = false;
    const bool fine = m_splitter.feed(bytes, [&](const QString& line) {
        if (!self || stop || m_stopped || m_closed || m_broken)
            return;
        if (auto name = m_parser.line(line)) {
            if (*name == QLatin1String("signed-out")) {
                stop = true;
                stopForGood();
                return;
            }
            Q_EMIT event(*name);
        }
    });
    if (!self || stop || !m_reply)
        return;
    if (!fine) {
        // Bytes that are not UTF-8, or a line too long to be one of the server's, end the
        // attempt like a broken connection; the next one follows the usual pause.
        m_broken = true;
        m_reply->abort();
    }
}

void EventStream::attemptOver()
{
    if (!m_reply)
        return;
    if (!m_accepted)
        onHead(); // a 401 with an empty body may come only with the end of the reply
    if (!m_reply || m_stopped)
        return;
    dropAttempt();
    if (m_closed || m_stopped)
        return;
    const auto delay = m_delay;
    m_delay = std::min(m_delay * 2, kMaxDelay);
    m_pause = m_clock->after(delay, [this] {
        m_pause.reset();
        attempt();
    });
}

} // namespace kivo::api
