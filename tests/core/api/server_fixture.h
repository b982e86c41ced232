#pragma once
// Starts the local Kivo server (tools/kivo-server) for a test: on a free loopback port, with
// the sample data or a given data file; stopped by its PID when the object goes. Its clock
// starts at kServerClock (unless `extraArgs` give their own --clock), so the sample data's
// "now-90000" falls on the same day and hour in Tehran whenever the test runs.
//
//   KivoServerProcess server;
//   ASSERT_TRUE(server.start()) << server.failure();
//   server.script({{"path", "/api/phone/me"}, {"status", 500}});
//   ... server.address() ...
//   QJsonArray log = server.requests("/api/phone/me");
//
// The control calls wait for their answer in a local event loop (tests only).
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

class QNetworkAccessManager;

namespace kivo::testing {

// Noon in Tehran (08:30 UTC) on a Tuesday: far from midnight both there and in UTC.
inline constexpr const char* kServerClock = "2026-03-10T08:30:00Z";

class KivoServerProcess {
public:
    // `dataFile` empty: the server's own sample data. `extraArgs` go to the server as they are.
    explicit KivoServerProcess(QString dataFile = {}, QStringList extraArgs = {});
    ~KivoServerProcess();
    KivoServerProcess(const KivoServerProcess&) = delete;
    KivoServerProcess& operator=(const KivoServerProcess&) = delete;

    bool start(int timeoutMs = 15000);
    void stop();
    QString failure() const { return m_failure; }

    // The server's clock now (it runs on from where it started), for times compared with its own.
    QDateTime now() const;

    QString address() const { return m_address; } // "http://127.0.0.1:PORT" (https with --tls-cert)
    int port() const { return m_port; }
    // What the server printed to sign in with.
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString code() const { return m_code; }

    // Signs in as `user` (the printed user by default) and returns the bearer token, or "".
    QString signIn(const QString& user = {}, const QString& password = {});

    // Control endpoints.
    void script(const QJsonObject& reply);     // POST /_control/script
    void reset();                              // POST /_control/reset
    void clearRequests();                      // POST /_control/requests/clear
    QJsonArray requests(const QString& path = {}); // GET /_control/requests
    QString emitEvent(const QString& event, const QString& data = {});

    // One raw request; the reply's status and body (status 0 when the request failed).
    struct Reply {
        int status = 0;
        QByteArray body;
        QJsonObject object() const;
    };
    Reply request(const QByteArray& method, const QString& path, const QByteArray& body = {},
                  const QList<std::pair<QByteArray, QByteArray>>& headers = {});

    // The header `name` of a logged request (case-insensitive), or a null string.
    static QString header(const QJsonObject& loggedRequest, const QString& name);
    // The names of a logged request's headers, in the order they were sent.
    static QStringList headerNames(const QJsonObject& loggedRequest);

private:
    QString m_dataFile;
    QStringList m_extraArgs;
    QProcess m_process;
    QString m_failure, m_address, m_user, m_password, m_code;
    int m_port = 0;
    QDateTime m_clockStart;
    QElapsedTimer m_sinceStart;
    std::unique_ptr<QNetworkAccessManager> m_client;
};

// A port on 127.0.0.1 that nothing listens on (bound, then released).
int closedLoopbackPort();

} // namespace kivo::testing
