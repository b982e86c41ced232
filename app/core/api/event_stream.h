#pragma once
// The server's event stream: one long-lived GET of /api/phone/events, read as server-sent
// events. Only event names are used. The reader reconnects with a growing delay, adds its own
// "connected" after every accepted connection, and stops for good on a 401 or "signed-out".
// Each attempt is a stream of its client (KivoApi::stream), which adds the token.
#include "core/state/clock.h"

#include "core/api/sse_parser.h"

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
    explicit EventStream(const KivoApi& client, std::shared_ptr<state::Clock> clock = state::systemClock(),
                         QObject* parent = nullptr);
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
    // An attempt that got no answer at all from the server (refused, unreachable, reset before
    // the head): the words KivoApi uses for such a failure. The next "connected" tells it is back.
    void unreachable(const QString& problem);

private:
    void attempt();
    void attemptOver();
    void onReadyRead();
    void onHead();
    void dropAttempt();
    void stopForGood();

    QPointer<const KivoApi> m_client;
    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<state::Timer> m_pause;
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
