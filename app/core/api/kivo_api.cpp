/*
 * Talks to the one server this client was made for: it builds addresses and headers, runs requests
 * as net::Exchange objects with limits, and turns the way each ended into a value or an ApiError.
 * Ordinary requests pass through exchange, which copies the result into an Outcome, notes the
 * server's clock and, on a later turn of the event loop, reports reachability and calls the
 * handler. Downloads wire up an exchange of their own to write to disk, and stream hands one to
 * its caller. The failure method decides which endings are errors and in what words; the HTTP
 * status is judged by the individual handlers.
 */
#include "kivo_api.h"

#include "event_stream.h"
#include "file_sink.h"

#include "core/net/http_exchange.h"
#include "core/state/clock.h"
#include "core/state/next_turn.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

namespace kivo::api {

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by failure and unansweredText, so a timeout reads the same whichever of them reports it.
const QString didNotRespond = u"Kivo did not respond. Check your connection."_s;

// The TLS library's words for an answer that is no TLS at all (a plain http server).
bool speaksNoTls(const QString& reason)
{
    // The network error code is the same as for a refused certificate, so only the words of the
    // reason tell the two apart. One match is enough, in upper or lower case.
    for (const char* words : {"wrong version number", "packet length too long", "unknown protocol", "record layer failure"})
        if (reason.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

// A server that answered, but not over https: most likely an address typed without its
// scheme for a server that speaks plain http, which only one on this computer may.
QString noHttpsText(const QUrl& server)
{
    // Only host and port are copied, so the scheme stays out of the message, and authority puts
    // the brackets around an IPv6 host. A port of -1 means none and is not shown.
    QUrl shown;
    shown.setHost(server.host());
    shown.setPort(server.port());
    const QString where = shown.authority(QUrl::FullyEncoded);
    if (net::isLoopbackHost(server.host()))
        return u"%1 does not answer over https. A server on this computer may use http: type http:// before its address."_s.arg(where);
    return u"%1 does not answer over https. Check the server's address."_s.arg(where);
}

AddressError invalidAddress() { return AddressError(u"That server address is not valid."_s); }

using net::isLoopbackHost;
using net::sameOrigin;

// Reserved characters percent-encoded, a space as a plus sign.
QByteArray formEncode(const QString& text)
{
    // The order matters: a plus sign in the text is already %2B before spaces become plus signs,
    // so "a+b c" gives "a%2Bb+c" and the two stay distinct.
    QByteArray out = QUrl::toPercentEncoding(text);
    out.replace("%20", "+");
    return out;
}

std::optional<QJsonObject> decodeObject(const QByteArray& body)
{
    // Stateless makes a character cut off at the end of the body an error; otherwise it would be
    // held back for a further call. A body with invalid UTF-8 is refused whole, not read with
    // replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A list at the top level is valid JSON but is refused as well, since callers look up keys.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// A reply the server marked as failed: its own "error" text when it gave one.
KivoApiException refusal(int status, const std::optional<QJsonObject>& object, const QString& fallback)
{
    // A body that was no JSON object, such as an HTML error page, leads to the fallback, as does
    // an "error" that is not text.
    const QJsonValue error = object ? object->value("error"_L1) : QJsonValue();
    return KivoApiException(error.isString() ? error.toString() : fallback, status);
}

} // namespace

// The UTF-8 copy is made from the member, because the parameter has been moved from by then. This
// relies on error being declared before m_utf8, as members are initialized in the order of their
// declaration.
KivoApiException::KivoApiException(QString e, std::optional<int> s, std::optional<QJsonObject> b)
    : error(std::move(e)), status(s), body(std::move(b)), m_utf8(error.toUtf8())
{
}

// Turns a failure that was handed over as a value back into an exception. The api kind throws the
// stored exception itself, with its status and body; the other kinds are built anew from the
// message.
void ApiError::raise() const
{
    switch (m_kind) {
    case Kind::api:
        throw m_exception;
    case Kind::format:
        throw FormatError(m_message);
    case Kind::client:
        break;
    }
    // Only the client kind gets this far, so the certificate flag has no effect on the others.
    if (m_certificate)
        throw CertificateError(m_message);
    throw ClientError(m_message);
}

// How an exchange ended; copied out of it so the callbacks run after it is gone.
struct KivoApi::Outcome {
    using End = net::Exchange::End;
    End end = End::failed;
    // 0 when the exchange ended without a status.
    int status = 0;
    // Filled by exchange only after a complete reply; downloadAudio leaves it empty, as its bytes
    // go elsewhere.
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
};

KivoApi::KivoApi(QString server, std::optional<QString> token, LanguageGetter language, QObject* parent)
    : QObject(parent)
    , m_server(std::move(server))
    , m_token(std::move(token))
    , m_language(std::move(language))
    , m_clock(state::systemClock())
    , m_client(new QNetworkAccessManager(this))
{
}

KivoApi::~KivoApi()
{
    // Pending requests end silently: nobody is left to hear about them, except a download's
    // writer, which is told that it failed.
    const QList<net::Exchange*> pending = findChildren<net::Exchange*>(Qt::FindDirectChildrenOnly);
    // Aborted while the handlers are still connected, so that a download can queue its answer.
    // That answer is queued without a context object, whereas those of exchange are queued on this
    // client and end with it.
    for (net::Exchange* e : pending)
        e->abort();
    // Deleted here and not left to the base class, which deletes children only after this class's
    // members, which the handlers use, are gone.
    qDeleteAll(pending);
    for (QNetworkReply* r : m_client->findChildren<QNetworkReply*>())
        r->abort();
}

// Exchanges built from now on are given this clock, and noteServerDate measures against it.
void KivoApi::setClock(std::shared_ptr<state::Clock> clock) { m_clock = std::move(clock); }

QString KivoApi::normalizeServer(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        throw invalidAddress();
    // The test is for "://" and not for a colon, which also stands before a port: "host:8443" has
    // no scheme yet.
    if (!text.contains("://"_L1))
        text.prepend("https://"_L1);
    // Strict mode rejects malformed input where the tolerant mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "https"_L1 && scheme != "http"_L1))
        throw invalidAddress();
    // Cleartext would carry the password, the token and the SIP passwords in the clear.
    if (scheme == "http"_L1 && !isLoopbackHost(url.host()))
        throw AddressError(u"Kivo connects to servers only over https, so that your sign-in is never sent in the clear. Use the server's https address."_s);
    // Built anew from the parts that are wanted, which drops any path, query, fragment and user
    // name or password.
    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    // -1 means that no port was typed. A typed port is kept, even the scheme's default one.
    if (url.port() != -1)
        base.setPort(url.port());
    if (!base.isValid())
        throw invalidAddress();
    return base.toString(QUrl::FullyEncoded);
}

// Kept apart from headers so that stream and picture can send the token without the JSON and app
// headers. Empty without a token.
HeaderList KivoApi::authHeaders() const
{
    if (!m_token)
        return {};
    return {{"Authorization", "Bearer " + m_token->toUtf8()}};
}

HeaderList KivoApi::headers() const
{
    HeaderList h{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    h += authHeaders();
    // The getter is asked for every request, so a change of language takes effect with the next
    // one. No getter, or an empty answer, means "en".
    const QString language = m_language ? m_language() : QString();
    h.append(std::pair<QByteArray, QByteArray>("X-Kivo-Language", language.isEmpty() ? QByteArray("en") : language.toUtf8()));
    h.append(std::pair<QByteArray, QByteArray>("X-Kivo-App-Version", appVersion));
    return h;
}

QString KivoApi::segment(const QString& value)
{
    // "." and ".." would be read as path steps, not as values.
    if (value == "."_L1 || value == ".."_L1)
        return QString(value).replace(u'.', "%2E"_L1);
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString KivoApi::avatarUrl(const QString& username, qint64 avatarVersion) const
{
    // The version is part of the address, so a picture cached under an older version is not taken
    // for the new one.
    return m_server + "/api/phone/avatars/"_L1 + segment(username) + "?v="_L1 + QString::number(avatarVersion);
}

// Decides whether the token may be sent to an address: picture adds it only when this holds, and
// stream refuses to open anything else.
bool KivoApi::isOwnAddress(const QUrl& address) const
{
    if (!address.isValid() || address.host().isEmpty() || !sameOrigin(address, QUrl(m_server)))
        return false;
    const QString scheme = address.scheme().toLower();
    // The same origin is not enough: plain http is accepted only for this computer, even if the
    // server's own address is http.
    return scheme == "https"_L1 || (scheme == "http"_L1 && isLoopbackHost(address.host()));
}

QUrl KivoApi::uri(const QString& path, const QueryList& query) const
{
    // The path is used as it stands and must already be encoded, with segment for its variable
    // parts; only the query is encoded here. The pairs q = "a b" and n = "1" add "?q=a+b&n=1".
    QByteArray text = (m_server + path).toUtf8();
    for (qsizetype i = 0; i < query.size(); ++i) {
        text += (i == 0 ? '?' : '&');
        text += formEncode(query[i].first) + '=' + formEncode(query[i].second);
    }
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

QNetworkRequest KivoApi::request(const QUrl& url, const QByteArray& contentType) const
{
    QNetworkRequest req(url);
    // Only the content type is replaced, so a PNG upload still asks for JSON in return.
    for (const auto& [name, value] : headers())
        req.setRawHeader(name, name == "Content-Type" ? contentType : value);
    return req;
}

QString KivoApi::couldNotReach(const QString& reason) const
{
    return u"Could not reach %1 (%2)."_s.arg(m_server, reason);
}

// Runs one request and calls finish exactly once when it has ended, unless this client is
// destroyed first. The kind selects the time and size limits; finish has to judge both the ending
// and the status.
void KivoApi::exchange(Method method, const QNetworkRequest& req, const QByteArray& body, Kind kind,
                       std::function<void(const Outcome&)> finish)
{
    net::ExchangeLimits limits;
    switch (kind) {
    case Kind::probe:
        limits.head = m_limits.probe;
        limits.bodyIdle = m_limits.probe;
        limits.maxBytes = m_limits.answerBytes;
        break;
    case Kind::answer:
    case Kind::list:
    case Kind::picture:
        limits.head = m_limits.head;
        limits.bodyIdle = m_limits.bodyIdle;
        limits.maxBytes = kind == Kind::answer ? m_limits.answerBytes
            : kind == Kind::list               ? m_limits.listBytes
                                               : m_limits.pictureBytes;
        break;
    case Kind::audio:
    case Kind::upload:
        // One limit covers the whole transfer here, in place of separate ones for the head and for
        // pauses in the body. What comes back from an upload is an ordinary answer and is limited
        // as one.
        limits.transfer = m_limits.transfer;
        limits.maxBytes = kind == Kind::audio ? m_limits.audioBytes : m_limits.answerBytes;
        break;
    }
    // This client is the parent, which is how the destructor finds requests still under way.
    auto* e = new net::Exchange(m_client, false, method == Method::get ? net::Exchange::Method::get : net::Exchange::Method::post,
                                req, body, limits, m_clock, this);
    connect(e, &net::Exchange::ended, this, [this, e, finish = std::move(finish)] {
        Outcome o;
        o.end = e->end();
        o.status = e->status().value_or(0);
        o.error = e->error();
        o.errorString = e->errorString();
        // The body of an exchange that broke off is not read, so finish never sees part of an
        // answer.
        if (o.end == Outcome::End::reply)
            o.body = e->readAll();
        noteServerDate(e->header("Date"));
        // The exchange is still emitting its signal, so it cannot be deleted on the spot.
        // Everything needed later has been copied into the Outcome by now.
        e->deleteLater();
        // The callback runs from the event loop, so it may freely destroy this client.
        state::deferToNextTurn(this, [this, finish, o = std::move(o)] {
            // Reachability is reported first because finish may destroy this client, after which
            // none of its members may be touched.
            reportReach(o);
            finish(o);
        });
    });
}

void KivoApi::reportReach(const Outcome& o)
{
    using End = Outcome::End;
    // A reply of any status counts, even a 500: the server is there.
    if (o.end == End::reply) {
        Q_EMIT reached(true, {});
        return;
    }
    const std::optional<ApiError> error = failure(o);
    // These endings say nothing about a lost connection. In the first two the server did answer,
    // and a refused certificate is not of the api kind.
    if (o.end == End::redirectRefused || o.end == End::tooLarge || !error || !error->isApi())
        return;
    Q_EMIT reached(false, error->message());
}

void KivoApi::noteServerDate(const QByteArray& date)
{
    // HTTP dates name their zone "GMT", which Qt's RFC 2822 reader does not take.
    QDateTime server = QLocale::c().toDateTime(QString::fromLatin1(date.trimmed()), u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s);
    // The quoted GMT was matched as mere text, so the time was read as local. This keeps the clock
    // reading and declares it UTC; without it the offset would be wrong by the local time zone.
    server.setTimeSpec(Qt::UTC);
    // Positive when the server is ahead: 10:00:05 there against 10:00:00 here gives 5. A missing
    // or unreadable date leaves the previous offset in place.
    if (server.isValid())
        m_serverClockOffset = server.toSecsSinceEpoch() - m_clock->now().toSecsSinceEpoch();
}

// Builds an exchange for the caller to own, or gives null when the target is not on this server.
// It has no parent, so the destructor of this client does not end it.
std::unique_ptr<net::Exchange> KivoApi::stream(const StreamRequest& r) const
{
    const QUrl url = QUrl::fromEncoded((m_server + r.target).toUtf8(), QUrl::StrictMode);
    // A target that does not begin with "/" could name another host ("@host/").
    if (!r.target.startsWith(u'/') || !isOwnAddress(url))
        return nullptr;
    QNetworkRequest req(url);
    for (const auto& [name, value] : r.headers)
        req.setRawHeader(name, value);
    // Set after the caller's headers, so that the client's token replaces an Authorization header
    // given there.
    for (const auto& [name, value] : authHeaders())
        req.setRawHeader(name, value);
    net::ExchangeLimits limits;
    if (r.waitsForNews) {
        // A stream with no news for a while is fine; one that says nothing at all, not even the
        // server's keep-alive, has died on the way (a dropped connection no side was told of).
        limits.head = m_limits.streamHead;
        // No size limit is set on this branch, since such a stream has no natural end; the other
        // branch reads audio and has one.
        limits.bodyIdle = m_limits.streamSilence;
    } else {
        limits.head = m_limits.head;
        limits.bodyIdle = m_limits.bodyIdle;
        limits.maxBytes = m_limits.audioBytes;
    }
    limits.readBuffer = r.readBuffer;
    // The stream gets a network manager of its own, apart from the one that serves the ordinary
    // requests.
    return std::make_unique<net::Exchange>(new QNetworkAccessManager, true,
                                           r.head ? net::Exchange::Method::head : net::Exchange::Method::get, req,
                                           QByteArray(), limits, m_clock);
}

// No error means only that a complete reply came, so callers must still look at the status: a 404
// passes here.
std::optional<ApiError> KivoApi::failure(const Outcome& x) const
{
    using End = Outcome::End;
    switch (x.end) {
    case End::reply:
        return std::nullopt;
    case End::headTimeout:
    case End::bodyTimeout:
    case End::transferTimeout:
        return ApiError::api(KivoApiException(didNotRespond));
    case End::redirectRefused:
        return ApiError::api(KivoApiException(couldNotReach(u"redirect to another server refused"_s)));
    case End::tooLarge:
        return ApiError::api(KivoApiException(u"The response from %1 is too large."_s.arg(m_server)));
    case End::failed:
    case End::open:
        break;
    }
    // Not a KivoApiException: a refused certificate is no network trouble that passes by
    // itself. The TLS library's reason stays as it gave it (an administrator reads it).
    if (x.error == QNetworkReply::SslHandshakeFailedError && speaksNoTls(x.errorString))
        return ApiError::certificate(noHttpsText(QUrl(m_server)));
    if (x.error == QNetworkReply::SslHandshakeFailedError)
        return ApiError::certificate(u"Kivo could not verify the security certificate of %1 (%2)."_s.arg(m_server, x.errorString));
    return ApiError::api(KivoApiException(couldNotReach(x.errorString)));
}

void KivoApi::send(Method method, const QString& path, const std::optional<QJsonObject>& body,
                   const QueryList& query, Size size, ApiCallback<QJsonObject> done)
{
    // Without a body nothing is sent, which is not the same as an empty object "{}".
    const QByteArray sent = body ? QJsonDocument(*body).toJson(QJsonDocument::Compact) : QByteArray();
    exchange(method, request(uri(path, query), "application/json"), sent, size == Size::list ? Kind::list : Kind::answer,
             [this, done = std::move(done)](const Outcome& x) {
        if (auto error = failure(x))
            return done(*error);
        std::optional<QJsonObject> object = decodeObject(x.body);
        // Tested before the object, so a refusal whose body is not JSON still carries its status.
        if (x.status >= 400) {
            KivoApiException refused = refusal(x.status, object, u"Kivo returned %1."_s.arg(x.status));
            // Moved only after refusal has read the server's "error" from it. The whole object
            // goes along for callers that need its other keys.
            refused.body = std::move(object);
            return done(ApiError::api(std::move(refused)));
        }
        // A status below 400 is no success by itself: the body has to be an object as well.
        if (!object)
            return done(ApiError::api(KivoApiException(u"Unexpected response from %1."_s.arg(m_server))));
        done(std::move(*object));
    });
}

void KivoApi::downloadAudio(const QString& path, const QString& file, ApiCallback<QString> done, const QObject* scope)
{
    net::ExchangeLimits limits;
    limits.transfer = m_limits.transfer;
    limits.maxBytes = m_limits.audioBytes;
    auto* e = new net::Exchange(m_client, false, net::Exchange::Method::get, request(uri(path), "application/json"), {},
                                limits, m_clock, this);
    // The body goes to disk as it arrives; a refusal's body (an error text) is kept in memory,
    // no larger than any other answer.
    auto sink = std::make_shared<FileSink>(file);
    auto refusalBody = std::make_shared<QByteArray>();
    const qint64 answerBytes = m_limits.answerBytes;
    // Used for each arrival and once more at the end. It empties the exchange's buffer every time,
    // even when the bytes are then dropped.
    auto take = [e, sink, refusalBody, answerBytes] {
        const QByteArray bytes = e->readAll();
        if (e->status() == 200) {
            // The abort ends the exchange at once; the handler below then reports the sink's error
            // and not the abort.
            if (!sink->write(bytes))
                e->abort();
        } else if (refusalBody->size() < answerBytes) {
            // Cut to the room that is left: with space for 10 more bytes and 25 arriving, 10 are
            // kept.
            refusalBody->append(bytes.left(answerBytes - refusalBody->size()));
        }
    };
    connect(e, &net::Exchange::readyRead, this, take);
    // The work of a scope that has ended (a session's cache emptied at sign-out) writes nothing.
    const bool scoped = scope != nullptr;
    // The pointer turns null when the scope is destroyed. The separate flag is needed because it
    // is null as well when no scope was given.
    const QPointer<const QObject> alive(scope);
    // Qt clears such pointers before it emits destroyed, so the handler of this abort already
    // finds the scope gone.
    if (scope)
        connect(scope, &QObject::destroyed, e, &net::Exchange::abort);
    connect(e, &net::Exchange::ended, this, [this, e, take, sink, refusalBody, scoped, alive, file, done = std::move(done)]() mutable {
        Outcome x;
        x.end = e->end();
        x.status = e->status().value_or(0);
        x.error = e->error();
        x.errorString = e->errorString();
        // Picks up bytes not yet taken by readyRead. It must come before the size and the write
        // error are examined below.
        if (x.end == Outcome::End::reply)
            take();
        noteServerDate(e->header("Date"));
        e->deleteLater();
        // The order of the tests decides which reason is told. An ended scope comes first, then a
        // failed write, because both abort the exchange and would otherwise look like a network
        // failure. The commit comes last, so in every earlier case the target keeps its old
        // content and the temporary file is removed along with the sink.
        std::optional<ApiError> error;
        if (scoped && !alive)
            error = ApiError::api(KivoApiException(u"Signed out."_s));
        else if (!sink->error().isEmpty())
            error = ApiError::client(sink->error());
        else if (auto failed = failure(x))
            error = failed;
        else if (x.status != 200)
            error = ApiError::api(refusal(x.status, decodeObject(*refusalBody), u"Audio is unavailable (%1)."_s.arg(x.status)));
        // 44 bytes is a WAV header with no samples.
        else if (sink->size() <= 44)
            error = ApiError::api(KivoApiException(u"This recording is empty."_s));
        else if (const QString failedWrite = sink->commit(); !failedWrite.isEmpty())
            error = ApiError::client(failedWrite);
        // The callback runs from the event loop, so it may freely destroy this client; it leaves
        // this handler, which the exchange's deletion destroys. A download is always answered,
        // also when this client goes first (its writer waits for the answer).
        state::deferToNextTurn(nullptr, [done = std::move(done), error, file] { error ? done(*error) : done(file); });
    });
}

void KivoApi::picture(const QUrl& address, ApiCallback<QByteArray> done)
{
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != "https"_L1 && scheme != "http"_L1)) {
        // Deferred so that the callback does not run inside this very call, just as it would not
        // for a real request.
        state::deferToNextTurn(this, [done = std::move(done)] { done(ApiError::client(u"Not a picture address."_s)); });
        return;
    }
    // Not built with request, as a picture may lie on another server, which has no use for the
    // app's language and version headers.
    QNetworkRequest req(address);
    // The token goes to the own server only; pictures elsewhere are fetched without it.
    if (isOwnAddress(address)) {
        for (const auto& [name, value] : authHeaders())
            req.setRawHeader(name, value);
    }
    exchange(Method::get, req, {}, Kind::picture, [this, done = std::move(done)](const Outcome& x) {
        if (auto error = failure(x))
            return done(*error);
        // Stricter than send: other success codes, such as 204, are errors here because they bring
        // no picture.
        if (x.status != 200)
            return done(ApiError::api(KivoApiException(u"Kivo returned %1."_s.arg(x.status), x.status)));
        done(x.body);
    });
}

void KivoApi::uploadAvatar(const QByteArray& png, ApiCallback<qint64> done)
{
    exchange(Method::post, request(uri(u"/api/phone/profile/avatar"_s), "image/png"), png, Kind::upload,
             [this, done = std::move(done)](const Outcome& x) {
        if (auto error = failure(x))
            return done(*error);
        const std::optional<QJsonObject> object = decodeObject(x.body);
        if (x.status >= 400)
            return done(ApiError::api(refusal(x.status, object, u"Kivo returned %1."_s.arg(x.status))));
        const QJsonValue version = object ? object->value("avatarVersion"_L1) : QJsonValue();
        // The upload has succeeded by now, so a missing or unreadable version gives 0 and no
        // error. The number 7 gives 7, the text "7" gives 0.
        done(json::asInteger(version).value_or(0));
    });
}

void KivoApi::probe(std::function<void(bool answered)> done)
{
    // Any status counts as an answer, even a 401. Since this goes through exchange, reached is
    // emitted before done is called.
    exchange(Method::get, request(uri(u"/api/phone/status"_s), "application/json"), {}, Kind::probe,
             [done = std::move(done)](const Outcome& x) { done(x.end == Outcome::End::reply); });
}

// For an exchange that the caller runs itself, such as one from stream. Certificate trouble is not
// told apart here as it is in failure.
QString KivoApi::unansweredText(const net::Exchange& e) const
{
    switch (e.end()) {
    case net::Exchange::End::headTimeout:
    case net::Exchange::End::bodyTimeout:
    case net::Exchange::End::transferTimeout:
        return didNotRespond;
    default:
        return couldNotReach(e.errorString());
    }
}

// Null without a token, so callers must check. The caller owns the result, which opens nothing
// until its start is called.
std::unique_ptr<EventStream> KivoApi::events(std::shared_ptr<state::Clock> clock)
{
    if (!m_token)
        return nullptr;
    return std::make_unique<EventStream>(*this, std::move(clock));
}

} // namespace kivo::api
