#include "event_stream.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace kivo::api {

namespace {
constexpr std::chrono::milliseconds kFirstDelay{2000};
constexpr std::chrono::milliseconds kMaxDelay{60000};
} // namespace

// The length of the longest prefix of `b` made of whole, valid UTF-8 characters, and whether
// what follows is invalid (rather than a character cut short by the end of the read).
std::pair<qsizetype, bool> validUtf8Prefix(const QByteArray& b)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    const qsizetype n = b.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar c = p[i];
        int len = 0;
        uchar lo = 0x80, hi = 0xBF; // range of the second byte
        if (c < 0x80) len = 1;
        else if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) { len = 3; lo = 0xA0; }
        else if (c == 0xED) { len = 3; hi = 0x9F; }
        else if (c >= 0xE1 && c <= 0xEF) len = 3;
        else if (c == 0xF0) { len = 4; lo = 0x90; }
        else if (c == 0xF4) { len = 4; hi = 0x8F; }
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else return {i, true};
        for (int k = 1; k < len; ++k) {
            if (i + k >= n)
                return {i, false};
            const uchar lower = k == 1 ? lo : 0x80, upper = k == 1 ? hi : 0xBF;
            if (p[i + k] < lower || p[i + k] > upper)
                return {i, true};
        }
        i += len;
    }
    return {i, false};
}

bool SseLineSplitter::feed(const QByteArray& bytes, const std::function<void(const QString&)>& onLine)
{
    m_carry += bytes;
    const auto [valid, invalid] = validUtf8Prefix(m_carry);
    const QString text = QString::fromUtf8(m_carry.constData(), valid);
    m_carry.remove(0, valid);
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            if (m_afterCR) { // the LF of a CR LF pair
                m_afterCR = false;
                continue;
            }
            onLine(m_pending);
            m_pending.clear();
        } else if (c == QLatin1Char('\r')) {
            onLine(m_pending);
            m_pending.clear();
            m_afterCR = true;
        } else {
            m_afterCR = false;
            m_pending.append(c);
        }
    }
    return !invalid;
}

std::optional<QString> SseEventParser::line(const QString& line)
{
    if (line.startsWith(QLatin1String("id: "))) {
        m_lastId = line.mid(4);
    } else if (line.startsWith(QLatin1String("event: "))) {
        m_pendingName = line.mid(7);
    } else if (line.isEmpty() && m_pendingName) {
        return std::exchange(m_pendingName, std::nullopt);
    }
    return std::nullopt;
}

EventStream::EventStream(QUrl server, QString token, QString appVersion, QObject* parent, Wait wait)
    : QObject(parent)
    , m_server(std::move(server))
    , m_token(std::move(token))
    , m_appVersion(std::move(appVersion))
    , m_wait(std::move(wait))
{
    if (!m_wait) {
        m_wait = [this](std::chrono::milliseconds d, std::function<void()> then) {
            QTimer::singleShot(d, this, std::move(then));
        };
    }
    // A stream never ends by itself: no transfer time limit.
    m_network.setTransferTimeout(0);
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
    if (m_reply) {
        QNetworkReply* r = m_reply;
        m_reply = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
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
    // Never send the token on to another origin.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setTransferTimeout(0);
    m_splitter = SseLineSplitter();
    m_accepted = false;
    m_broken = false;
    m_reply = m_network.get(req);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (!m_reply || m_accepted)
            return;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 401) {
            m_stopped = true;
            cancel();
            Q_EMIT signedOut();
            return;
        }
        if (status == 200) {
            m_accepted = true;
            m_delay = kFirstDelay;
            Q_EMIT event(QStringLiteral("connected"));
        }
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &EventStream::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &EventStream::attemptOver);
}

void EventStream::onReadyRead()
{
    if (!m_reply)
        return;
    const QByteArray bytes = m_reply->readAll();
    if (!m_accepted || m_broken)
        return;
    QPointer<EventStream> self(this);
    const bool fine = m_splitter.feed(bytes, [&](const QString& line) {
        if (!self || m_stopped || m_broken)
            return;
        if (auto name = m_parser.line(line)) {
            if (*name == QLatin1String("signed-out")) {
                m_stopped = true;
                cancel();
                Q_EMIT signedOut();
                return;
            }
            Q_EMIT event(*name);
        }
    });
    if (!self || m_stopped)
        return;
    if (!fine) {
        // Bytes that are not UTF-8 end the attempt like a broken connection.
        m_broken = true;
        if (m_reply)
            m_reply->abort();
    }
}

void EventStream::attemptOver()
{
    if (!m_reply)
        return;
    QNetworkReply* r = m_reply;
    m_reply = nullptr;
    r->disconnect(this);
    r->deleteLater();
    if (m_closed || m_stopped)
        return;
    const auto delay = m_delay;
    m_delay = std::min(m_delay * 2, kMaxDelay);
    m_wait(delay, [this] { attempt(); });
}

} // namespace kivo::api
