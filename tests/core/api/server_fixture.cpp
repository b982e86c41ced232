/*
 * Runs the Python server script as a child process and talks to it over HTTP, so tests get real
 * replies through a real socket. start() has to succeed first: it waits for the line the server
 * prints and takes from it the address, sign-in details and clock that later calls use. Calls to
 * the server go through request(), which blocks in a local event loop; the /_control paths steer
 * the server and return the requests it logged. Destroying the object stops the process.
 */
#include "server_fixture.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>

namespace kivo::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

QString serverScript()
{
    // The environment variable wins over the path compiled in, so the script can be found
    // elsewhere without a rebuild. Set but empty counts as unset.
    const QByteArray fromEnv = qgetenv("KIVO_SOURCE_DIR");
    const QString root = fromEnv.isEmpty() ? QStringLiteral(KIVO_SERVER_SOURCE_DIR) : QString::fromLocal8Bit(fromEnv);
    return root + "/tools/kivo-server/kivo_server.py"_L1;
}

} // namespace

KivoServerProcess::KivoServerProcess(QString dataFile, QStringList extraArgs)
    : m_dataFile(std::move(dataFile)), m_extraArgs(std::move(extraArgs)), m_client(new QNetworkAccessManager)
{
}

KivoServerProcess::~KivoServerProcess() { stop(); }

bool KivoServerProcess::start(int timeoutMs)
{
    // Port 0 lets the system choose a free one, so servers running side by side do not collide.
    // The chosen port is read back from the server's first line.
    QStringList args{serverScript(), u"--host"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s};
    if (!m_dataFile.isEmpty())
        args << u"--data"_s << m_dataFile;
    // A clock among the extra arguments replaces the default. Its value is read here as well, so
    // that now() starts from the same time as the server.
    const qsizetype clockAt = m_extraArgs.indexOf(u"--clock"_s);
    const QString clock = clockAt >= 0 && clockAt + 1 < m_extraArgs.size() ? m_extraArgs[clockAt + 1] : QString::fromLatin1(kServerClock);
    if (clockAt < 0)
        args << u"--clock"_s << clock;
    args << m_extraArgs;
    m_clockStart = QDateTime::fromString(clock, Qt::ISODate);
    // Text that is not an ISO date is taken as whole seconds since the epoch.
    if (!m_clockStart.isValid())
        m_clockStart = QDateTime::fromSecsSinceEpoch(clock.toLongLong());
    m_sinceStart.start();
    // Keeps error output away from the address line expected on standard output; it is read only
    // to explain a failure.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(u"/usr/bin/python3"_s, args);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_failure = u"kivo-server did not start: "_s + m_process.errorString();
        return false;
    }
    // A second full timeout starts here, after the one for launching, so the two waits together
    // can last twice timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    QByteArray out;
    // Output can arrive in pieces, so it is gathered until a whole line is there. An early exit of
    // the process ends the wait without using up the timeout.
    while (!out.contains('\n')) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running) {
            m_failure = u"kivo-server printed no address: "_s + QString::fromUtf8(out + m_process.readAllStandardError());
            stop();
            return false;
        }
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        out += m_process.readAllStandardOutput();
    }
    // Must change together with the script's output, down to the two spaces between fields. User,
    // password and code may be empty, and the clock may be missing.
    static const QRegularExpression line(
        u"^Kivo server at (https?://127\\.0\\.0\\.1:(\\d+))  user: (\\S*)  password: (\\S*)  code: (\\S*)(?:  clock: (\\d+(?:\\.\\d+)?))?"_s);
    const auto m = line.match(QString::fromUtf8(out.left(out.indexOf('\n'))));
    if (!m.hasMatch()) {
        m_failure = u"unexpected first line from kivo-server: "_s + QString::fromUtf8(out);
        stop();
        return false;
    }
    m_address = m.captured(1);
    m_port = m.captured(2).toInt();
    m_user = m.captured(3);
    m_password = m.captured(4);
    m_code = m.captured(5);
    // Python's start can take seconds on a loaded machine, all of it before the server's clock
    // starts: read where that clock stands now instead of counting from the process's launch.
    if (m.hasCaptured(6)) {
        // The clock is in seconds, perhaps with a fraction: 1700000000.25 becomes 1700000000250
        // milliseconds. The timer restarts with it because now() adds the elapsed time to this
        // start.
        m_clockStart = QDateTime::fromMSecsSinceEpoch(qint64(m.captured(6).toDouble() * 1000.0));
        m_sinceStart.start();
    }
    return true;
}

QDateTime KivoServerProcess::now() const { return m_clockStart.addMSecs(m_sinceStart.elapsed()); }

// Does nothing when no process runs, so the failure paths of start() and the destructor can both
// call it.
void KivoServerProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

KivoServerProcess::Reply KivoServerProcess::request(const QByteArray& method, const QString& path,
                                                    const QByteArray& body,
                                                    const QList<std::pair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest req(QUrl(m_address + path));
    req.setRawHeader("Content-Type", "application/json");
    // Set after the default, so a Content-Type from the caller replaces it.
    for (const auto& [name, value] : headers)
        req.setRawHeader(name, value);
    QNetworkReply* reply = m_client->sendCustomRequest(req, method, body);
    // The loop keeps network events moving during the wait. Other events are handled too, so a
    // test's own slots may run inside this call.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // With the loop as its context, the timer is dropped when the loop is destroyed and cannot
    // fire into a dead object after an early reply.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply r;
    if (reply->isFinished()) {
        // Without an HTTP answer, as when the connection is refused, the attribute is missing and
        // the status becomes 0.
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
    } else {
        reply->abort();
    }
    reply->deleteLater();
    return r;
}

// A body that is not a JSON object gives an empty one, so chained lookups yield empty values.
QJsonObject KivoServerProcess::Reply::object() const { return QJsonDocument::fromJson(body).object(); }

QString KivoServerProcess::signIn(const QString& user, const QString& password)
{
    // Empty arguments stand for the user and password the server printed at its start. A reply
    // without a token gives empty text.
    const QJsonObject body{{"username"_L1, user.isEmpty() ? m_user : user},
                           {"password"_L1, password.isEmpty() ? m_password : password},
                           {"deviceName"_L1, "test"_L1}, {"platform"_L1, "linux"_L1}};
    return request("POST", u"/api/phone/login"_s, QJsonDocument(body).toJson()).object().value("token"_L1).toString();
}

void KivoServerProcess::script(const QJsonObject& reply)
{
    request("POST", u"/_control/script"_s, QJsonDocument(reply).toJson());
}

void KivoServerProcess::reset() { request("POST", u"/_control/reset"_s); }

void KivoServerProcess::clearRequests() { request("POST", u"/_control/requests/clear"_s); }

QJsonArray KivoServerProcess::requests(const QString& path)
{
    QString p = u"/_control/requests"_s;
    // Encodes the slashes too, and keeps a ? or & in the path from being read as part of the
    // query.
    if (!path.isEmpty())
        p += "?path="_L1 + QString::fromLatin1(QUrl::toPercentEncoding(path));
    return request("GET", p).object().value("requests"_L1).toArray();
}

QString KivoServerProcess::emitEvent(const QString& event, const QString& data)
{
    const QJsonObject body{{"event"_L1, event}, {"data"_L1, data}};
    return request("POST", u"/_control/event"_s, QJsonDocument(body).toJson()).object().value("id"_L1).toString();
}

QString KivoServerProcess::header(const QJsonObject& loggedRequest, const QString& name)
{
    // The log holds headers as name and value pairs. The first match wins, and case is ignored as
    // HTTP requires; a missing header and an empty one both give empty text.
    for (const QJsonValue& h : loggedRequest.value("headers"_L1).toArray()) {
        const QJsonArray pair = h.toArray();
        if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair.at(1).toString();
    }
    return {};
}

QStringList KivoServerProcess::headerNames(const QJsonObject& loggedRequest)
{
    QStringList names;
    for (const QJsonValue& h : loggedRequest.value("headers"_L1).toArray())
        names << h.toArray().at(0).toString();
    return names;
}

int closedLoopbackPort()
{
    // The system picks a free port, which is closed again before its number is returned.
    // Connections to it are refused only as long as no other program takes it in the meantime.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace kivo::testing
