/*
 * Serves recordings to the local player by forwarding its requests through the session's KivoApi.
 * url() starts the server when needed and records the target under the session's grant; serve()
 * accepts a request only if its token and target match such a grant, then leaves it to an
 * Exchange. The Exchange copies head and body from the server to the socket, driven by the signals
 * of both, and deletes itself at the end. Grants hold sessions weakly, so they never keep one
 * alive.
 */
#include "stream_relay.h"
#include "audio_log.h"

#include "core/api/kivo_api.h"
#include "core/net/http_exchange.h"
#include "core/session/session_providers.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>

namespace kivo::audio {
namespace {

// How much of a recording may sit in memory per stream: what the server has sent but the
// relay has not passed on, and what waits for the player to read it.
constexpr qint64 replyBuffer = 256 * 1024;
constexpr qint64 socketHighWater = 256 * 1024;
constexpr qint64 chunk = 64 * 1024;

// Other reply headers are dropped; the relay writes its own Connection header.
const QByteArray copiedHeaders[] = {"Content-Type", "Content-Length", "Content-Range", "Accept-Ranges",
                                    "Last-Modified", "ETag"};

// Both url() and serve() build targets here, so the granted and the requested string have the same
// encoding and can be compared as plain text.
QString target(const QUrl& url)
{
    QString t = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        t += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return t;
}

// A token is compared in full whatever its content, so answers take no longer for a closer
// guess.
bool sameToken(QByteArrayView a, QByteArrayView b)
{
    // Only the length can end the comparison early, and serve() passes exactly tokenLength
    // characters.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool sameSession(const std::weak_ptr<api::KivoApi>& a, const std::weak_ptr<api::KivoApi>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

// Sends a complete reply without a body. The disconnect waits until the queued bytes are written,
// so the player still receives the answer.
void answer(QTcpSocket* socket, int status, const char* reason, const QByteArray& extra = {})
{
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n" + extra
                  + "Content-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

} // namespace

class StreamRelay::Server : public QAbstractHttpServer {
public:
    explicit Server(StreamRelay* relay)
        : m_relay(relay)
    {
    }

protected:
    // Takes every request, since serve() answers the unknown ones itself; missingHandler therefore
    // has nothing to do.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        m_relay->serve(request, socket);
        return true;
    }
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    StreamRelay* m_relay;
};

// One forwarded request: the server's answer passed on to the player as it is read, never
// faster than the player takes it.
class StreamRelay::Exchange : public QObject {
public:
    Exchange(QTcpSocket* socket, std::unique_ptr<net::Exchange> forwarded, QString path, QByteArray token,
             StreamRelay* relay)
        : QObject(relay)
        , token(std::move(token))
        , m_relay(relay)
        , m_socket(socket)
        , m_forwarded(std::move(forwarded))
        , m_path(std::move(path))
    {
        // The relay finds running exchanges through this set, so the destructor must take the
        // entry out again.
        relay->m_exchanges.insert(this);
        connect(m_forwarded.get(), &net::Exchange::headArrived, this, &Exchange::pump);
        connect(m_forwarded.get(), &net::Exchange::readyRead, this, &Exchange::pump);
        connect(m_forwarded.get(), &net::Exchange::ended, this, &Exchange::pump);
        connect(socket, &QTcpSocket::bytesWritten, this, &Exchange::pump);
        connect(socket, &QTcpSocket::disconnected, this, &Exchange::abandon);
        connect(socket, &QObject::destroyed, this, &Exchange::abandon);
    }

    ~Exchange() override
    {
        // The relay's set must still exist here, which is why close() deletes the exchanges before
        // the relay's members go.
        m_relay->m_exchanges.remove(this);
        if (m_forwarded)
            m_forwarded->disconnect(this);
    }

    // The player went away, or the session ended: stop reading from the server.
    void abandon()
    {
        // Set first, so that a signal raised by the abort finds pump() already closed. The abort
        // may also report the disconnect and enter this method again, which does no harm: a second
        // deleteLater() changes nothing.
        m_done = true;
        if (m_socket)
            m_socket->abort();
        deleteLater();
    }

    const QByteArray token;

private:
    // Every signal leads here, and each call does as much as it can from the current state, so the
    // order in which the signals arrive does not matter.
    void pump()
    {
        if (m_done)
            return;
        if (!m_socket) {
            abandon();
            return;
        }
        if (!m_headSent) {
            const std::optional<int> status = m_forwarded->status();
            // No status yet means waiting for the next signal, unless the exchange has ended
            // without one. Nothing has been sent to the player then, so a 502 can still be given.
            if (!status) {
                if (m_forwarded->isEnded())
                    failed();
                return;
            }
            sendHead(*status);
        }
        // The limit is tested before each write, so up to 262143 waiting bytes can grow by one
        // chunk of 65536, to 327679. When the socket is full the loop stops, and bytesWritten
        // starts it again.
        while (m_socket->bytesToWrite() < socketHighWater && m_forwarded->bytesAvailable() > 0)
            m_socket->write(m_forwarded->read(chunk));
        // An exchange that has ended may still hold unread bytes; a later bytesWritten brings them
        // out.
        if (!m_forwarded->isEnded() || m_forwarded->bytesAvailable() > 0)
            return;
        if (!m_forwarded->completeReply()) {
            // The server went away in the middle: the player sees the stream end short.
            qCWarning(audioLog).noquote() << QStringLiteral("relay %1: %2").arg(m_path, m_forwarded->failureText());
            abandon();
            return;
        }
        // This object may be gone before the socket has drained. It does not own the socket, which
        // finishes writing without it.
        m_done = true;
        m_socket->disconnectFromHost(); // after what is still queued has been written
        deleteLater();
    }

    void sendHead(int status)
    {
        m_headSent = true;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + m_forwarded->reasonPhrase() + "\r\n";
        // Range replies work because the status and Content-Range both pass unchanged: a 206 from
        // the server reaches the player as a 206.
        for (const QByteArray& name : copiedHeaders)
            if (m_forwarded->hasHeader(name))
                head += name + ": " + m_forwarded->header(name) + "\r\n";
        head += "Connection: close\r\n\r\n";
        m_socket->write(head);
    }

    void failed()
    {
        qCWarning(audioLog).noquote() << QStringLiteral("relay %1: %2").arg(m_path, m_forwarded->failureText());
        m_done = true;
        answer(m_socket, 502, "Bad Gateway");
        deleteLater();
    }

    StreamRelay* m_relay;
    QPointer<QTcpSocket> m_socket;
    std::unique_ptr<net::Exchange> m_forwarded;
    QString m_path;
    bool m_headSent = false;
    bool m_done = false;
};

StreamRelay::StreamRelay(QObject* parent)
    : QObject(parent)
{
}

StreamRelay::~StreamRelay()
{
    // Must run before the members are destroyed. Exchanges are children of the relay, and if
    // QObject's destructor deleted them, they would reach for a set that no longer exists.
    close();
}

// Draws from the operating system's generator: 12 characters out of 36 give about 4.7e18 tokens.
QByteArray StreamRelay::newToken()
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray token(tokenLength, '0');
    for (char& c : token)
        c = digits[QRandomGenerator::system()->bounded(36)];
    return token;
}

std::optional<QUrl> StreamRelay::url(const std::shared_ptr<api::KivoApi>& api, const QString& path)
{
    // The path is appended straight to the host below, so without a leading slash it would run
    // into the host name.
    if (!api || !path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (!m_server) {
        auto server = std::make_unique<Server>(this);
        // Port 0 lets the system choose a free one. m_server is set only after success, so a
        // failed attempt leaves nothing behind.
        m_port = server->listen(QHostAddress::LocalHost, 0);
        if (m_port == 0)
            return std::nullopt;
        m_server = std::move(server);
    }
    const std::weak_ptr<api::KivoApi> session = api;
    // A session keeps one token for all its addresses, so asking again leaves the earlier ones
    // valid.
    auto grant = std::find_if(m_grants.begin(), m_grants.end(), [&](const Grant& g) { return sameSession(g.api, session); });
    if (grant == m_grants.end()) {
        m_grants.append(Grant{newToken(), session, {}});
        grant = m_grants.end() - 1;
    }
    const QString t = target(QUrl::fromEncoded("http://127.0.0.1" + path.toUtf8()));
    // Handing out a known target moves it to the end instead of listing it twice. The 65th
    // different target pushes out the one handed out longest ago.
    grant->targets.removeOne(t);
    grant->targets.append(t);
    if (grant->targets.size() > targetsKept)
        grant->targets.removeFirst();
    // The token and target go in with one arg() call, so an escape such as %20 in the target is
    // not taken for a placeholder.
    return QUrl::fromEncoded(QStringLiteral("http://127.0.0.1:%1/%2%3").arg(m_port).arg(QLatin1String(grant->token), t).toUtf8());
}

void StreamRelay::keepOnly(const std::shared_ptr<api::KivoApi>& current)
{
    const std::weak_ptr<api::KivoApi> keep = current;
    QSet<QByteArray> dropped;
    // The tokens are collected while the grants go, because the exchanges know their session only
    // by token.
    m_grants.removeIf([&](const Grant& g) {
        const bool drop = !current || g.api.expired() || !sameSession(g.api, keep);
        if (drop)
            dropped.insert(g.token);
        return drop;
    });
    // abandon() only schedules the deletion, so the set does not change during this loop.
    for (Exchange* e : std::as_const(m_exchanges))
        if (dropped.contains(e->token))
            e->abandon();
}

void StreamRelay::close()
{
    // Works on a copy, as each destructor removes its entry from m_exchanges.
    qDeleteAll(QSet<Exchange*>(m_exchanges));
    m_server.reset();
    // The grants stay, so a later url() listens again and reuses the session's token.
    m_port = 0;
}

const StreamRelay::Grant* StreamRelay::grantFor(QByteArrayView token) const
{
    const Grant* found = nullptr;
    // Goes through all grants even after a match, so the time taken does not show where it was.
    // The pointer is valid only until m_grants changes.
    for (const Grant& g : m_grants)
        if (sameToken(g.token, token))
            found = &g;
    return found;
}

void StreamRelay::serve(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QUrl url = request.url();
    const QString path = url.path(QUrl::FullyEncoded);
    // The shortest path is a slash, 12 token characters and a slash: 14 in all, with the second
    // slash at index 13.
    if (path.size() < tokenLength + 2 || path[0] != QLatin1Char('/') || path[tokenLength + 1] != QLatin1Char('/'))
        return answer(socket, 404, "Not Found");
    const Grant* grant = grantFor(path.mid(1, tokenLength).toLatin1());
    const QString serverTarget = target(url).mid(tokenLength + 1);
    // The lock keeps the session alive until this method returns.
    const std::shared_ptr<api::KivoApi> session = grant ? grant->api.lock() : nullptr;
    // An unknown token, an ended session and a target not handed out get the same answer, so it
    // does not tell which was the case.
    if (!grant || !session || !grant->targets.contains(serverTarget))
        return answer(socket, 404, "Not Found");
    const auto method = request.method();
    if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head)
        return answer(socket, 405, "Method Not Allowed", "Allow: GET, HEAD\r\n");

    api::KivoApi::StreamRequest forward;
    forward.head = method == QHttpServerRequest::Method::Head;
    forward.target = serverTarget;
    // The body goes to the player as the server sent it, never unpacked on the way.
    forward.headers = {{"Accept-Encoding", "identity"}};
    // Only the range headers are passed on, under lowercase names; the player's other headers stay
    // here.
    for (const auto& [name, value] : request.headers()) {
        const QByteArray lower = name.toLower();
        if (lower == "range" || lower == "if-range")
            forward.headers.append(std::pair<QByteArray, QByteArray>(lower, value));
    }
    forward.readBuffer = replyBuffer;
    std::unique_ptr<net::Exchange> forwarded = session->stream(forward);
    if (!forwarded)
        return answer(socket, 404, "Not Found");
    // Owned by the relay as its parent, and normally deletes itself when finished. The path is for
    // log lines and leaves out the query.
    new Exchange(socket, std::move(forwarded), url.path().mid(tokenLength + 1), grant->token, this);
}

const state::Provider<std::shared_ptr<StreamRelay>> streamRelayProvider("streamRelay", [](state::Ref& ref) {
    auto relay = std::make_shared<StreamRelay>();
    std::weak_ptr<StreamRelay> weak = relay;
    // Held weakly, so the listener does not keep the relay alive.
    ref.listen(session::apiProvider, [weak](const std::shared_ptr<api::KivoApi>& api) {
        if (auto r = weak.lock())
            r->keepOnly(api);
    });
    // Closes explicitly, because others may still hold the relay when the provider is disposed.
    ref.onDispose([relay] { relay->close(); });
    return relay;
});

} // namespace kivo::audio
