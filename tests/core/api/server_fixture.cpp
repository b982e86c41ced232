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
    const QByteArray fromEnv = qgetenv("KIVO_SOURCE_DIR");
    const QString root = fromEnv.isEmpty() ? QStringLiteral(KIVO_SERVER_SOURCE_DIR) : QString::fromLocal8Bit(fromEnv);
    return root + "/tools/kivo-server/kivo_server.py"_L1;
}

} // namespace

KivoServerProcess::KivoServerProcess(QString dataFile, QStringList extraArgs)
    : dataFile_(std::move(dataFile)), extraArgs_(std::move(extraArgs)), client_(new QNetworkAccessManager)
{
}

KivoServerProcess::~KivoServerProcess() { stop(); }

bool KivoServerProcess::start(int timeoutMs)
{
    QStringList args{serverScript(), u"--host"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s};
    if (!dataFile_.isEmpty())
        args << u"--data"_s << dataFile_;
    const qsizetype clockAt = extraArgs_.indexOf(u"--clock"_s);
    const QString clock = clockAt >= 0 && clockAt + 1 < extraArgs_.size() ? extraArgs_[clockAt + 1] : QString::fromLatin1(kServerClock);
    if (clockAt < 0)
        args << u"--clock"_s << clock;
    args << extraArgs_;
    clockStart_ = QDateTime::fromString(clock, Qt::ISODate);
    if (!clockStart_.isValid())
        clockStart_ = QDateTime::fromSecsSinceEpoch(clock.toLongLong());
    sinceStart_.start();
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(u"/usr/bin/python3"_s, args);
    if (!process_.waitForStarted(timeoutMs)) {
        failure_ = u"kivo-server did not start: "_s + process_.errorString();
        return false;
    }
    QDeadlineTimer deadline(timeoutMs);
    QByteArray out;
    while (!out.contains('\n')) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running) {
            failure_ = u"kivo-server printed no address: "_s + QString::fromUtf8(out + process_.readAllStandardError());
            stop();
            return false;
        }
        process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        out += process_.readAllStandardOutput();
    }
    static const QRegularExpression line(
        u"^Kivo server at (https?://127\\.0\\.0\\.1:(\\d+))  user: (\\S*)  password: (\\S*)  code: (\\S*)"_s);
    const auto m = line.match(QString::fromUtf8(out.left(out.indexOf('\n'))));
    if (!m.hasMatch()) {
        failure_ = u"unexpected first line from kivo-server: "_s + QString::fromUtf8(out);
        stop();
        return false;
    }
    address_ = m.captured(1);
    port_ = m.captured(2).toInt();
    user_ = m.captured(3);
    password_ = m.captured(4);
    code_ = m.captured(5);
    return true;
}

QDateTime KivoServerProcess::now() const { return clockStart_.addMSecs(sinceStart_.elapsed()); }

void KivoServerProcess::stop()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

KivoServerProcess::Reply KivoServerProcess::request(const QByteArray& method, const QString& path,
                                                    const QByteArray& body,
                                                    const QList<std::pair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest req(QUrl(address_ + path));
    req.setRawHeader("Content-Type", "application/json");
    for (const auto& [name, value] : headers)
        req.setRawHeader(name, value);
    QNetworkReply* reply = client_->sendCustomRequest(req, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply r;
    if (reply->isFinished()) {
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
    } else {
        reply->abort();
    }
    reply->deleteLater();
    return r;
}

QJsonObject KivoServerProcess::Reply::object() const { return QJsonDocument::fromJson(body).object(); }

QString KivoServerProcess::signIn(const QString& user, const QString& password)
{
    const QJsonObject body{{"username"_L1, user.isEmpty() ? user_ : user},
                           {"password"_L1, password.isEmpty() ? password_ : password},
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
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace kivo::testing
