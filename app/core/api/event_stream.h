#pragma once
// The server's event stream: one long-lived GET of /api/phone/events, read as server-sent
// events. Only event names are used. The reader reconnects with a growing delay, adds its own
// "connected" after every accepted connection, and stops for good on a 401 or "signed-out".
// Each attempt is a stream of its client (KivoApi::stream), which adds the token and the
// limits of a stream: an attempt whose head does not come in time fails, and one that stays
// silent far longer than any keep-alive is opened again. A server that goes silent must be
// told sooner than that: after a short quiet on the stream the client asks the server whether
// it is there (KivoApi::probe), and when it does not answer, the stream is as dead as the
// server and is opened again.
#include "core/state/clock.h"

#include "core/api/sse_parser.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace kivo::net {
class Exchange;
}

namespace kivo::api {

class KivoApi;

class EventStream : public QObject {
    Q_OBJECT
public:
    // Pauses between attempts run on `clock` (tests pass a FakeClock). Without its client (gone)
    // no attempt starts.
    // The quiet before a probe runs on the client's clock, with its limits.
    explicit EventStream(KivoApi& client, std::shared_ptr<state::Clock> clock = state::systemClock(),
                         QObject* parent = nullptr);

    // Quiet on an accepted stream for this long and the client asks the server whether it is
    // there; with the probe's own wait, a silent server is told within ten seconds.
    static constexpr std::chrono::milliseconds quietBeforeProbe{5000};
    ~EventStream() override;

    // Opens the stream; events follow. Destroying the object (or cancel) closes it.
    void start();
    void cancel();
    // The network or the machine changed under us (another network, a wake from sleep): the
    // open connection may be dead without either side knowing. Drops it, or the pause under
    // way, and tries again at once with the delay back at its start.
    void reconnectNow();

    const std::optional<QString>& lastEventId() const { return m_parser.lastEventId(); }
    std::chrono::milliseconds currentDelay() const { return m_delay; }
    // Connecting or reading (not waiting, not stopped).
    bool attemptOpen() const { return m_attempt != nullptr; }

Q_SIGNALS:
    void event(const QString& name);
    // A 401 or the event "signed-out": the session on this device has ended. No further attempt.
    void signedOut();
    // An attempt that got no answer at all from the server (refused, unreachable, reset or
    // silent before the head): the words KivoApi uses for such a failure. The next "connected"
    // tells it is back. (A probe that goes unanswered is told by the client itself.)
    void unreachable(const QString& problem);

private:
    void attempt();
    void attemptOver();
    void onReadyRead();
    void onHead();
    void dropAttempt();
    void stopForGood();
    void heard();
    void armQuiet(std::chrono::milliseconds in);
    void quietDue();

    QPointer<KivoApi> m_client;
    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<state::Timer> m_pause;
    std::shared_ptr<state::Timer> m_quiet;
    QDateTime m_lastHeard;
    quint64 m_probes = 0; // tells a probe's answer from one of an attempt since dropped
    std::unique_ptr<net::Exchange> m_attempt;
    SseLineSplitter m_splitter;
    SseEventParser m_parser;
    std::chrono::milliseconds m_delay{2000};
    bool m_closed = false;
    bool m_stopped = false;
    bool m_accepted = false;
    bool m_broken = false;
};

} // namespace kivo::api
