#pragma once
// A small HTTP server on 127.0.0.1 through which the audio player streams recordings from the
// Kivo server: the player cannot add the user's bearer token, the relay does. Each address it
// hands out begins with a random token of the session that asked for it, and only the paths
// handed out are served; everything else gets 404. The answer is streamed as it arrives and
// paced by the player, so a long recording is never held in memory, and range requests pass
// both ways so the player can seek. The forwarded request goes through the session's KivoApi
// (stream), which adds the token and keeps the limits; the relay never sees the token.
#include "core/state/container.h"

#include <QObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

class QHttpServerRequest;
class QTcpSocket;

namespace kivo::api {
class KivoApi;
}

namespace kivo::audio {

class StreamRelay : public QObject {
    Q_OBJECT
public:
    static constexpr int tokenLength = 12;
    // How many addresses of a session are served: the ones handed out latest. A session that
    // plays recording after recording keeps no more than that.
    static constexpr int targetsKept = 64;

    explicit StreamRelay(QObject* parent = nullptr);
    ~StreamRelay() override;

    // "http://127.0.0.1:<port>/<token><path>" for a server path (which may carry a query),
    // served with `api`'s server and authorisation for as long as that session lasts. Starts
    // listening on first use; none when the port cannot be opened (the next call tries again).
    std::optional<QUrl> url(const std::shared_ptr<api::KivoApi>& api, const QString& path);
    // Stops serving every session but `current`'s (none: every session).
    void keepOnly(const std::shared_ptr<api::KivoApi>& current);
    // Stops listening and drops every open connection, here and toward the server.
    void close();

    quint16 port() const { return m_port; }

private:
    struct Grant {
        QByteArray token;
        std::weak_ptr<api::KivoApi> api;
        QStringList targets; // path and query, as handed out, the latest last
    };
    class Server;
    class Exchange;
    friend class Server;
    void serve(const QHttpServerRequest& request, QTcpSocket* socket);
    const Grant* grantFor(QByteArrayView token) const;
    static QByteArray newToken();

    std::unique_ptr<Server> m_server;
    QList<Grant> m_grants;
    QSet<Exchange*> m_exchanges;
    quint16 m_port = 0;
};

// The relay of the running app; it stops serving a session's addresses when that session ends.
extern const state::Provider<std::shared_ptr<StreamRelay>> streamRelayProvider;

} // namespace kivo::audio
