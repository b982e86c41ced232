#pragma once
// One HTTP request in flight, with the limits every request of the app keeps: a wait for the
// reply's head, a longest silence while the body arrives, a time for the whole exchange, and a
// largest body. A redirect is followed only within the origin the request was sent to, so a
// header meant for one server never reaches another. The timers run on a state::Clock.
//
// The body may be taken as it arrives (read) or all at the end (readAll after ended). With a
// readBuffer, a reader that falls behind holds the server back; while bytes wait for it, the
// silence is the reader's, not the server's.
#include "core/state/clock.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace kivo::net {

struct ExchangeLimits {
    std::optional<std::chrono::milliseconds> head;     // request sent → reply head
    std::optional<std::chrono::milliseconds> bodyIdle; // longest silence of the server once the head is in
    std::optional<std::chrono::milliseconds> transfer; // the whole exchange
    std::optional<qint64> maxBytes;                    // the whole body; a larger one is dropped as it arrives
    qint64 readBuffer = 0;                             // what may wait for the reader; 0: all of it
};

// Same scheme, host and port.
bool sameOrigin(const QUrl& a, const QUrl& b);
bool isLoopbackHost(const QString& host);

class Exchange : public QObject {
    Q_OBJECT
public:
    enum class End { open, reply, failed, headTimeout, bodyTimeout, transferTimeout, redirectRefused, tooLarge };
    enum class Method { get, head, post };

    // Sends `request` through `client`. With `ownClient` the client is this exchange's alone
    // and goes with it (nothing, not even a connection, is shared with other requests).
    Exchange(QNetworkAccessManager* client, bool ownClient, Method method, QNetworkRequest request,
             const QByteArray& body, const ExchangeLimits& limits, std::shared_ptr<state::Clock> clock,
             QObject* parent = nullptr);
    // Ends the request if it is still open, from the event loop: it may be destroyed from inside
    // one of its own signals.
    ~Exchange() override;

    // The HTTP status once the head is in.
    std::optional<int> status() const;
    QByteArray reasonPhrase() const;
    bool hasHeader(const QByteArray& name) const;
    QByteArray header(const QByteArray& name) const;

    qint64 bytesAvailable() const;
    QByteArray read(qint64 max);
    QByteArray readAll() { return read(bytesAvailable()); }

    End end() const { return m_end; }
    bool isEnded() const { return m_end != End::open; }
    QNetworkReply::NetworkError error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // Why it failed, in words for a log line: the limit that ended it, or the network's error.
    QString failureText() const;
    // A reply the server sent in full: the connection did not fail before or during it.
    bool completeReply() const { return m_end == End::reply; }

    // Ends it now: it ends as failed (OperationCanceledError).
    void abort();

Q_SIGNALS:
    void headArrived();
    void readyRead();
    void ended();

private:
    void sawData();
    void abortWith(End why);
    void finished();
    void armIdle(std::chrono::milliseconds in);
    void idleDue();

    QNetworkAccessManager* m_client;
    bool m_ownClient;
    QPointer<QNetworkReply> m_reply;
    ExchangeLimits m_limits;
    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<state::Timer> m_head, m_idle, m_transfer;
    QDateTime m_lastHeard;
    bool m_headSeen = false;
    qint64 m_consumed = 0;
    std::optional<End> m_abortedWith;
    End m_end = End::open;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    QString m_errorString;
};

} // namespace kivo::net
