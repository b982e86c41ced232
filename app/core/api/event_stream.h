#pragma once
// The server's event stream: one long-lived GET of /api/phone/events, read as server-sent
// events. Only event names are used. The reader reconnects with a growing delay, adds its own
// "connected" after every accepted connection, and stops for good on a 401 or "signed-out".
#include "core/state/clock.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

namespace kivo::api {

// Splits a byte stream into lines of strict UTF-8. A line ends at LF, CR or CR LF, and a
// multi-byte character or a CR LF pair may be split across reads.
class SseLineSplitter {
public:
    // Feeds bytes; calls onLine for each complete line. Returns false at the first byte that
    // is not valid UTF-8, after the lines before it (the splitter is then unusable).
    bool feed(const QByteArray& bytes, const std::function<void(const QString&)>& onLine);

private:
    QByteArray m_carry; // the start of a character that the next read completes
    QString m_pending;
    bool m_afterCR = false;
};

// Turns lines into event names, remembering the last event id.
class SseEventParser {
public:
    // Returns the name of an event completed by this line, if any.
    std::optional<QString> line(const QString& line);
    const std::optional<QString>& lastEventId() const { return m_lastId; }
    // A new connection: a name whose block the old one never finished is dropped; the last
    // id stays.
    void newConnection() { m_pendingName.reset(); }

private:
    std::optional<QString> m_lastId;
    std::optional<QString> m_pendingName;
};

class EventStream : public QObject {
    Q_OBJECT
public:
    // Pauses between attempts run on `clock` (tests pass a FakeClock).
    EventStream(QUrl server, QString token, QString appVersion,
                std::shared_ptr<state::Clock> clock = state::systemClock(), QObject* parent = nullptr);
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
    bool attemptOpen() const { return !m_reply.isNull(); }

Q_SIGNALS:
    void event(const QString& name);
    // A 401 or the event "signed-out": the session on this device has ended. No further attempt.
    void signedOut();

private:
    void attempt();
    void attemptOver();
    void onReadyRead();
    void onHead();
    void dropAttempt(bool abort = true);
    void stopForGood(bool abort = true);

    QUrl m_server;
    QString m_token;
    QString m_appVersion;
    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<state::Timer> m_pause;
    // One HTTP client per attempt, so nothing (cookies, connections) carries over.
    std::unique_ptr<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    SseLineSplitter m_splitter;
    SseEventParser m_parser;
    std::chrono::milliseconds m_delay{2000};
    bool m_closed = false;
    bool m_stopped = false;
    bool m_accepted = false;
    bool m_broken = false;
};

} // namespace kivo::api
