#include "event_stream.h"

#include "kivo_api.h"

#include "core/net/http_exchange.h"

namespace kivo::api {

namespace {
constexpr std::chrono::milliseconds kFirstDelay{2000};
constexpr std::chrono::milliseconds kMaxDelay{60000};
} // namespace

EventStream::EventStream(KivoApi& client, std::shared_ptr<state::Clock> clock, QObject* parent)
    : QObject(parent)
    , m_client(&client)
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
// It may be called from inside one of the attempt's own signals, so the attempt goes from the
// event loop (and its connection with it).
void EventStream::dropAttempt()
{
    m_quiet.reset();
    ++m_probes;
    if (net::Exchange* a = m_attempt.release()) {
        a->disconnect(this);
        a->deleteLater();
    }
}

void EventStream::stopForGood()
{
    m_stopped = true;
    m_closed = true;
    m_pause.reset();
    dropAttempt();
    Q_EMIT signedOut();
}

void EventStream::attempt()
{
    if (m_closed || m_stopped || !m_client)
        return;
    KivoApi::StreamRequest request;
    request.target = QStringLiteral("/api/phone/events");
    request.headers = {{"Accept", "text/event-stream"}, {"X-Kivo-App-Version", KivoApi::appVersion}};
    if (m_parser.lastEventId())
        request.headers.append(std::pair<QByteArray, QByteArray>("Last-Event-ID", m_parser.lastEventId()->toUtf8()));
    // A stream never ends by itself: no limit on its length; only its head and its silence
    // are waited for no longer than the client allows (KivoApi::Limits).
    request.waitsForNews = true;
    m_splitter = SseLineSplitter();
    m_parser.newConnection();
    m_accepted = false;
    m_broken = false;
    m_attempt = m_client->stream(request);
    if (!m_attempt)
        return;
    connect(m_attempt.get(), &net::Exchange::headArrived, this, &EventStream::onHead);
    connect(m_attempt.get(), &net::Exchange::readyRead, this, &EventStream::onReadyRead);
    connect(m_attempt.get(), &net::Exchange::ended, this, &EventStream::attemptOver);
}

void EventStream::onHead()
{
    if (!m_attempt || m_accepted)
        return;
    const std::optional<int> status = m_attempt->status();
    if (status == 401) {
        stopForGood();
        return;
    }
    if (status == 200) {
        m_accepted = true;
        m_delay = kFirstDelay;
        heard();
        Q_EMIT event(QStringLiteral("connected"));
    }
}

void EventStream::onReadyRead()
{
    if (!m_attempt)
        return;
    const QByteArray bytes = m_attempt->readAll();
    if (!m_accepted || m_broken)
        return;
    if (!bytes.isEmpty())
        heard();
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
    if (!self || stop || !m_attempt)
        return;
    if (!fine) {
        // Bytes that are not UTF-8, or a line too long to be one of the server's, end the
        // attempt like a broken connection; the next one follows the usual pause.
        m_broken = true;
        m_attempt->abort();
    }
}

void EventStream::attemptOver()
{
    if (!m_attempt || m_stopped)
        return;
    const bool answered = m_accepted || m_attempt->status().has_value();
    const QString problem = m_client ? m_client->unansweredText(*m_attempt) : QString();
    dropAttempt();
    if (!answered && !m_closed && m_client)
        Q_EMIT unreachable(problem);
    if (m_closed || m_stopped)
        return;
    const auto delay = m_delay;
    m_delay = std::min(m_delay * 2, kMaxDelay);
    m_pause = m_clock->after(delay, [this] {
        m_pause.reset();
        attempt();
    });
}

void EventStream::heard()
{
    if (!m_client)
        return;
    m_lastHeard = m_client->clock()->now();
    if (!m_quiet)
        armQuiet(quietBeforeProbe);
}

// One timer for the whole quiet: when it falls due it looks at when the stream was last heard.
void EventStream::armQuiet(std::chrono::milliseconds in)
{
    if (!m_client)
        return;
    m_quiet = m_client->clock()->after(in, [this] { quietDue(); });
}

void EventStream::quietDue()
{
    m_quiet.reset();
    if (!m_attempt || !m_accepted || !m_client)
        return;
    const std::chrono::milliseconds quiet{m_lastHeard.msecsTo(m_client->clock()->now())};
    if (quiet < quietBeforeProbe)
        return armQuiet(quietBeforeProbe - quiet);
    const quint64 probe = m_probes;
    const QDateTime asked = m_client->clock()->now();
    const QPointer<EventStream> self(this);
    m_client->probe([self, probe, asked](bool answered) {
        if (!self || probe != self->m_probes || !self->m_attempt)
            return;
        if (answered) {
            self->heard();
            return;
        }
        // The stream spoke while the probe waited: it is alive, whatever held the probe up.
        if (self->m_lastHeard > asked)
            return;
        // The server does not answer: whatever this connection still waits for will not come.
        self->m_attempt->abort();
    });
}

} // namespace kivo::api
