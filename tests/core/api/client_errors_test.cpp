// Every way a request can fail, against the local server, and the headers every request carries.
#include "api_test_support.h"
#include "installed.h"
#include "wait.h"
#include "core/state/fake_clock.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace kivo::api;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString didNotRespond = u"Kivo did not respond. Check your connection."_s;

QString b64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

class ClientErrors : public LocalServerTest {};

TEST_F(ClientErrors, EveryFailureOfTheRequestRoutine)
{
    const QString server = m_server->address();
    struct Case {
        const char* name;
        QJsonObject reply;
        QString error;
        std::optional<int> status;
        std::optional<const char*> body; // the decoded error object, compact
    } cases[] = {
        {"204 without a body", {{"status", 204}}, u"Unexpected response from %1."_s.arg(server), {}, {}},
        {"404 with a JSON error", {{"status", 404}, {"json", QJsonObject{{"error", "No such thing."}}}},
         u"No such thing."_s, 404, R"({"error":"No such thing."})"},
        {"404 with an HTML page", {{"status", 404}, {"contentType", "text/html"}, {"body", "<html><body>Not found</body></html>"}},
         u"Kivo returned 404."_s, 404, {}},
        {"500 with a numeric error", {{"status", 500}, {"json", QJsonObject{{"error", 12}}}},
         u"Kivo returned 500."_s, 500, R"({"error":12})"},
        {"400 with a body that is not UTF-8", {{"status", 400}, {"bodyBase64", b64("{\"error\":\"\xff\"}")}},
         u"Kivo returned 400."_s, 400, {}},
        {"200 with a body that is not UTF-8", {{"status", 200}, {"bodyBase64", b64("{\"a\":\"\xff\xfe\"}")}},
         u"Unexpected response from %1."_s.arg(server), {}, {}},
        {"200 with a JSON list", {{"status", 200}, {"body", "[1, 2]"}}, u"Unexpected response from %1."_s.arg(server), {}, {}},
        {"200 with text", {{"status", 200}, {"body", "ok"}}, u"Unexpected response from %1."_s.arg(server), {}, {}},
        {"head delayed past the limit", {{"delay", 3}, {"json", QJsonObject{}}}, didNotRespond, {}, {}},
        {"body stalled", {{"stall", 3}, {"json", QJsonObject{{"padding", QString(200, u'x')}}}}, didNotRespond, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->reset();
        QJsonObject script = c.reply;
        script["path"] = "/api/phone/feedback";
        m_server->script(script);
        auto api = client(u"token"_s);
        const auto r = await<QJsonObject>([&](auto done) { api->feedbackJson(done); });
        ASSERT_TRUE(r.has_value());
        ASSERT_FALSE(r->ok());
        ASSERT_TRUE(r->error().isApi());
        const KivoApiException& e = r->error().exception();
        EXPECT_EQ(e.error, c.error) << e.error.toStdString();
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.body.has_value(), c.body.has_value());
        if (e.body && c.body) {
            EXPECT_EQ(QJsonDocument(*e.body).toJson(QJsonDocument::Compact), QByteArray(*c.body));
        }
    }
}

// What a finished request gave: none on success, else its error.
template <typename T>
std::optional<ApiError> errorOf(const std::optional<ApiResult<T>>& r)
{
    if (!r)
        return ApiError::client(u"no answer at all"_s);
    return r->ok() ? std::nullopt : std::optional(r->error());
}

// One request of each kind the client makes, against the path its failures are scripted on.
struct RequestKind {
    const char* name;
    QString path;
    std::function<std::optional<ApiError>(KivoApi&)> run;
};

std::vector<RequestKind> requestKinds(const QString& audioFile)
{
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(32, 'p');
    return {
        {"JSON request", u"/api/phone/feedback"_s,
         [](KivoApi& api) { return errorOf(await<QJsonObject>([&](auto done) { api.feedbackJson(done); })); }},
        {"audio download", KivoApi::recordingAudioPath(u"c1"_s, u"mix"_s),
         [audioFile](KivoApi& api) {
             return errorOf(await<QString>([&](auto done) {
                 api.downloadAudio(KivoApi::recordingAudioPath(u"c1"_s, u"mix"_s), audioFile, done);
             }));
         }},
        {"picture upload", u"/api/phone/profile/avatar"_s,
         [png](KivoApi& api) { return errorOf(await<qint64>([&](auto done) { api.uploadAvatar(png, done); })); }},
        {"picture download", u"/api/phone/avatars/sara"_s,
         [](KivoApi& api) {
             return errorOf(await<QByteArray>([&](auto done) { api.picture(QUrl(api.avatarUrl(u"sara"_s, 1)), done); }));
         }},
    };
}

// Small size limits, so that a reply over them stays small in a test.
void smallSizes(KivoApi& api)
{
    KivoApi::Limits limits = api.limits();
    limits.answerBytes = 2048;
    limits.listBytes = 4096;
    limits.audioBytes = 8192;
    limits.pictureBytes = 8192;
    api.setLimits(limits);
}

TEST_F(ClientErrors, EveryRequestKindFailsAlike)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"clip.wav"_s);
    const QString server = m_server->address();
    const QString closed = u"http://127.0.0.1:%1"_s.arg(closedLoopbackPort());
    const QString elsewhere = u"http://localhost:%1/api/phone/elsewhere"_s.arg(m_server->port());
    struct Case {
        const char* name;
        QJsonObject reply; // empty: nothing listens at the address
        QString error;     // how the message starts
    } cases[] = {
        {"a redirect to another server", {{"status", 307}, {"headers", QJsonObject{{"Location", elsewhere}}}},
         u"Could not reach %1 (redirect to another server refused)."_s.arg(server)},
        {"closed before any reply", {{"close", true}}, u"Could not reach %1 ("_s.arg(server)},
        {"nothing listens", {}, u"Could not reach %1 (Connection refused)."_s.arg(closed)},
        {"no answer in time", {{"delay", 3}, {"json", QJsonObject{}}}, didNotRespond},
        {"a reply larger than any kind takes", {{"bodyBase64", b64(QByteArray(16384, 'a'))}},
         u"The response from %1 is too large."_s.arg(server)},
        {"an error page larger than any kind takes", {{"status", 500}, {"body", QString(16384, u'x')}},
         u"The response from %1 is too large."_s.arg(server)},
    };
    for (const RequestKind& kind : requestKinds(file)) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            m_server->reset();
            QJsonObject script = c.reply;
            script["path"] = kind.path;
            if (!c.reply.isEmpty())
                m_server->script(script);
            auto api = c.reply.isEmpty() ? std::make_unique<KivoApi>(closed, u"token"_s) : client(u"token"_s);
            smallSizes(*api);
            const std::optional<ApiError> error = kind.run(*api);
            ASSERT_TRUE(error.has_value());
            ASSERT_TRUE(error->isApi()) << error->message().toStdString();
            EXPECT_TRUE(error->message().startsWith(c.error)) << error->message().toStdString();
            EXPECT_FALSE(error->status().has_value());
            EXPECT_FALSE(error->exception().body.has_value());
            EXPECT_FALSE(QFile::exists(file));
        }
    }
    EXPECT_TRUE(m_server->requests(u"/api/phone/elsewhere"_s).isEmpty());
}

TEST_F(ClientErrors, EachRequestTakesRepliesUpToItsOwnSize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"clip.wav"_s);
    const auto padded = [](qsizetype size) {
        return QJsonObject{{"json", QJsonObject{{"status", "busy"}, {"padding", QString(size, u'x')}}}};
    };
    struct Case {
        const char* name;
        QString path;
        QJsonObject reply;
        std::function<std::optional<ApiError>(KivoApi&)> run;
        bool fits;
    };
    const auto status = [](KivoApi& api) { return errorOf(await<OwnStatus>([&](auto done) { api.ownStatus(done); })); };
    const auto feedback = [](KivoApi& api) { return errorOf(await<QJsonObject>([&](auto done) { api.feedbackJson(done); })); };
    const auto audio = [file](KivoApi& api) {
        return errorOf(await<QString>([&](auto done) { api.downloadAudio(KivoApi::feedbackAudioPath(u"f1"_s), file, done); }));
    };
    const auto picture = [](KivoApi& api) {
        return errorOf(await<QByteArray>([&](auto done) { api.picture(QUrl(api.avatarUrl(u"sara"_s, 1)), done); }));
    };
    const QString audioPath = KivoApi::feedbackAudioPath(u"f1"_s);
    const QJsonObject smallAudio{{"bodyBase64", b64(QByteArray(8000, 'a'))}};
    const QJsonObject largeAudio{{"bodyBase64", b64(QByteArray(8200, 'a'))}};
    const Case cases[] = {
        {"an answer within its size", u"/api/phone/status"_s, padded(1900), status, true},
        {"an answer over it", u"/api/phone/status"_s, padded(2100), status, false},
        {"a list may be longer", u"/api/phone/feedback"_s, padded(3900), feedback, true},
        {"a list over its size", u"/api/phone/feedback"_s, padded(4100), feedback, false},
        {"audio may be longer still", audioPath, smallAudio, audio, true},
        {"audio over its size", audioPath, largeAudio, audio, false},
        {"a picture may be as long", u"/api/phone/avatars/sara"_s, smallAudio, picture, true},
        {"a picture over its size", u"/api/phone/avatars/sara"_s, largeAudio, picture, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->reset();
        QFile::remove(file);
        QJsonObject script = c.reply;
        script["path"] = c.path;
        m_server->script(script);
        auto api = client(u"token"_s);
        smallSizes(*api);
        const std::optional<ApiError> error = c.run(*api);
        if (c.fits) {
            EXPECT_FALSE(error.has_value()) << error->message().toStdString();
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->message(), u"The response from %1 is too large."_s.arg(m_server->address()));
            EXPECT_FALSE(QFile::exists(file));
        }
    }
}

TEST_F(ClientErrors, ReadersThatFailAreFormatErrorsNotApiErrors)
{
    m_server->script({{"path", "/api/phone/voicemails"}, {"json", QJsonObject{{"other", 1}}}});
    auto api = client(u"token"_s);
    const auto r = await<QList<Voicemail>>([&](auto done) { api->voicemails(done); });
    ASSERT_TRUE(r && !r->ok());
    EXPECT_EQ(r->error().kind(), ApiError::Kind::format);
    EXPECT_THROW(r->get(), FormatError);
}

TEST_F(ClientErrors, AudioDownloads)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"cache/clip.wav"_s);
    const QString path = KivoApi::recordingAudioPath(u"c1"_s, u"mix"_s);
    struct Case {
        const char* name;
        QJsonObject reply;
        std::optional<QString> error; // none: the file is written
        std::optional<int> status;
        qsizetype size = 0;
    } cases[] = {
        {"44 bytes is empty", {{"bodyBase64", b64(QByteArray(44, 'a'))}, {"contentType", "audio/wav"}},
         u"This recording is empty."_s, {}},
        {"45 bytes is written", {{"bodyBase64", b64(QByteArray(45, 'a'))}, {"contentType", "audio/wav"}}, {}, {}, 45},
        {"404 with a JSON error", {{"status", 404}, {"json", QJsonObject{{"error", "Recording removed."}}}},
         u"Recording removed."_s, 404},
        {"500 with a page", {{"status", 500}, {"body", "<html/>"}, {"contentType", "text/html"}},
         u"Audio is unavailable (500)."_s, 500},
        {"206 is not 200", {{"status", 206}, {"bodyBase64", b64(QByteArray(100, 'a'))}},
         u"Audio is unavailable (206)."_s, 206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->reset();
        QFile::remove(file);
        QJsonObject script = c.reply;
        script["path"] = path;
        m_server->script(script);
        auto api = client(u"token"_s);
        const auto r = await<QString>([&](auto done) { api->downloadAudio(path, file, done); });
        ASSERT_TRUE(r.has_value());
        if (c.error) {
            ASSERT_FALSE(r->ok());
            EXPECT_EQ(r->error().message(), *c.error);
            EXPECT_EQ(r->error().status(), c.status);
            EXPECT_FALSE(QFile::exists(file));
        } else {
            ASSERT_TRUE(r->ok()) << r->error().message().toStdString();
            EXPECT_EQ(r->value(), file);
            EXPECT_EQ(QFileInfo(file).size(), c.size);
            // Recordings are private: the file 0600, the folder made for it 0700.
            EXPECT_EQ(QFileInfo(file).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                  | QFileDevice::ReadUser | QFileDevice::WriteUser);
            EXPECT_EQ(QFileInfo(dir.filePath(u"cache"_s)).permissions() & 0x7777,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                    | QFileDevice::WriteUser | QFileDevice::ExeUser);
        }
    }

    // The real recording of the sample data, and a download that outlasts its limit.
    m_server->reset();
    auto api = client(m_server->signIn());
    const QString sample = KivoApi::recordingAudioPath(u"1765000001.11"_s, u"mixed"_s);
    auto r = await<QString>([&](auto done) { api->downloadAudio(sample, file, done); });
    ASSERT_TRUE(r && r->ok()) << r->error().message().toStdString();
    QFile wav(file);
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    EXPECT_TRUE(wav.read(4) == "RIFF");

    // A file that cannot be written is the one failure in the client's own words.
    const QString blocked = dir.filePath(u"cache"_s);
    r = await<QString>([&](auto done) { api->downloadAudio(sample, blocked, done); });
    ASSERT_TRUE(r && !r->ok());
    EXPECT_EQ(r->error().kind(), ApiError::Kind::client);
    EXPECT_TRUE(r->error().message().startsWith(u"Could not write %1"_s.arg(blocked))) << r->error().message().toStdString();
}

TEST_F(ClientErrors, PictureUpload)
{
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(32, 'p');
    struct Case {
        const char* name;
        QJsonObject reply; // empty: the server's own answer
        std::optional<qint64> version;
        QString error;
        std::optional<int> status;
    } cases[] = {
        {"the server stores it", {}, 1, {}, {}},
        {"a version", {{"json", QJsonObject{{"avatarVersion", 7}}}}, 7, {}, {}},
        {"no version", {{"json", QJsonObject{}}}, 0, {}, {}},
        {"not JSON", {{"body", "fine"}}, 0, {}, {}},
        {"413 with an error", {{"status", 413}, {"json", QJsonObject{{"error", "That picture is too large."}}}},
         {}, u"That picture is too large."_s, 413},
        {"500 with a page", {{"status", 500}, {"body", "<html/>"}}, {}, u"Kivo returned 500."_s, 500},
        {"no answer in time", {{"delay", 4}, {"json", QJsonObject{}}}, {}, didNotRespond, {}},
    };
    const QString token = m_server->signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->clearRequests();
        if (!c.reply.isEmpty()) {
            QJsonObject script = c.reply;
            script["path"] = "/api/phone/profile/avatar";
            m_server->script(script);
        }
        auto api = client(token);
        const auto r = await<qint64>([&](auto done) { api->uploadAvatar(png, done); });
        ASSERT_TRUE(r.has_value());
        if (c.version) {
            ASSERT_TRUE(r->ok()) << r->error().message().toStdString();
            EXPECT_EQ(r->value(), *c.version);
        } else {
            ASSERT_FALSE(r->ok());
            ASSERT_TRUE(r->error().isApi());
            EXPECT_EQ(r->error().message(), c.error);
            EXPECT_EQ(r->error().status(), c.status);
            EXPECT_FALSE(r->error().exception().body.has_value());
        }
        const QJsonArray log = m_server->requests(u"/api/phone/profile/avatar"_s);
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(KivoServerProcess::header(log[0].toObject(), u"Content-Type"_s), u"image/png"_s);
        EXPECT_EQ(QByteArray::fromBase64(log[0].toObject()["bodyBase64"].toString().toLatin1()), png);
        m_server->reset();
    }
}

TEST_F(ClientErrors, PicturesCarryTheTokenOnlyToTheServer)
{
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(32, 'p');
    m_server->script({{"path", "/api/phone/avatars/sara"}, {"bodyBase64", b64(png)}, {"contentType", "image/png"}});
    auto api = client(u"tok-1"_s);
    struct Case {
        const char* name;
        QString address;
        QString authorization;
    } cases[] = {
        {"the server's own address", api->avatarUrl(u"sara"_s, 3), u"Bearer tok-1"_s},
        // Another origin on the same machine: the same port under another host name.
        {"another server", u"http://localhost:%1/api/phone/avatars/sara?v=3"_s.arg(m_server->port()), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->clearRequests();
        const auto r = await<QByteArray>([&](auto done) { api->picture(QUrl(c.address), done); });
        ASSERT_TRUE(r && r->ok()) << (r ? r->error().message().toStdString() : "no answer");
        EXPECT_EQ(r->value(), png);
        const QJsonArray log = m_server->requests(u"/api/phone/avatars/sara"_s);
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(KivoServerProcess::header(log[0].toObject(), u"Authorization"_s), c.authorization);
    }

    m_server->clearRequests();
    const auto missing = await<QByteArray>([&](auto done) { api->picture(QUrl(api->avatarUrl(u"reza"_s, 1)), done); });
    ASSERT_TRUE(missing && !missing->ok());
    EXPECT_EQ(missing->error().status(), 404);
    const auto file = await<QByteArray>([&](auto done) { api->picture(QUrl(u"file:///etc/hostname"_s), done); });
    ASSERT_TRUE(file && !file->ok());
    EXPECT_EQ(file->error().kind(), ApiError::Kind::client);
    EXPECT_EQ(m_server->requests(u"/api/phone/avatars/reza"_s).size(), 1) << "only the missing picture was asked for";
}

TEST_F(ClientErrors, HeadersOfEveryRequest)
{
    QString language = u"fa"_s;
    const QString token = m_server->signIn();
    auto signedIn = client(token, [&] { return language; });
    auto anonymous = client(std::nullopt);
    m_server->clearRequests();

    ASSERT_TRUE(await<PhoneProfile>([&](auto done) { signedIn->me(done); })->ok());
    language = u"en"_s;
    await<SignIn>([&](auto done) { anonymous->login(u"sara"_s, u"wrong"_s, u"Box"_s, done); });
    m_server->script({{"path", "/api/phone/rooms/r1/end"}, {"json", QJsonObject{}}});
    ASSERT_TRUE(await<Done>([&](auto done) { signedIn->roomEnd(u"r1"_s, done); })->ok());

    struct Case {
        const char* path;
        const char* method;
        std::optional<QString> authorization;
        const char* language;
        bool emptyBody;
    } cases[] = {
        {"/api/phone/me", "GET", u"Bearer "_s + token, "fa", true},
        {"/api/phone/login", "POST", std::nullopt, "en", false},
        {"/api/phone/rooms/r1/end", "POST", u"Bearer "_s + token, "en", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QJsonArray log = m_server->requests(QString::fromUtf8(c.path));
        ASSERT_EQ(log.size(), 1);
        const QJsonObject req = log[0].toObject();
        EXPECT_EQ(req["method"].toString(), QString::fromUtf8(c.method));
        EXPECT_EQ(KivoServerProcess::header(req, u"Content-Type"_s), u"application/json"_s);
        EXPECT_EQ(KivoServerProcess::header(req, u"Accept"_s), u"application/json"_s);
        EXPECT_EQ(KivoServerProcess::header(req, u"X-Kivo-Language"_s), QString::fromUtf8(c.language));
        EXPECT_EQ(KivoServerProcess::header(req, u"X-Kivo-App-Version"_s), u"1.0.0 (102)"_s);
        const QString auth = KivoServerProcess::header(req, u"Authorization"_s);
        EXPECT_EQ(auth.isNull() ? std::nullopt : std::optional(auth), c.authorization);
        EXPECT_EQ(req["body"].toString().isEmpty(), c.emptyBody);
        // Ours in the documented order, whatever the HTTP client adds around them.
        QStringList ours;
        for (const QString& name : KivoServerProcess::headerNames(req)) {
            if (name.startsWith("X-Kivo"_L1, Qt::CaseInsensitive) || name.compare("Content-Type"_L1, Qt::CaseInsensitive) == 0
                || name.compare("Accept"_L1, Qt::CaseInsensitive) == 0 || name.compare("Authorization"_L1, Qt::CaseInsensitive) == 0)
                ours << name.toLower();
        }
        QStringList expected{u"content-type"_s, u"accept"_s};
        if (c.authorization)
            expected << u"authorization"_s;
        expected << u"x-kivo-language"_s << u"x-kivo-app-version"_s;
        EXPECT_EQ(ours, expected);
    }
}

// The limits run on the client's clock: a request whose answer never comes ends exactly when
// its limit has passed on that clock (the head limit for a JSON request, the whole-transfer
// limit for an audio download). The limits are far longer than the test, so only that clock
// can end it.
TEST_F(ClientErrors, TheLimitsRunOnTheClientsClock)
{
    QTemporaryDir dir;
    struct Row {
        const char* name;
        QString path;
        std::chrono::milliseconds limit;
        std::function<void(KivoApi&, std::function<void(std::optional<ApiError>)>)> start;
    };
    const Row rows[] = {
        {"JSON request", u"/api/phone/feedback"_s, 10min,
         [](KivoApi& api, auto done) { api.feedbackJson([done](ApiResult<QJsonObject> r) { done(errorOf(std::optional(r))); }); }},
        {"audio download", KivoApi::recordingAudioPath(u"c1"_s, u"mix"_s), 20min,
         [&dir](KivoApi& api, auto done) {
             api.downloadAudio(KivoApi::recordingAudioPath(u"c1"_s, u"mix"_s), dir.filePath(u"a.wav"_s),
                               [done](ApiResult<QString> r) { done(errorOf(std::optional(r))); });
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        m_server->reset();
        m_server->script({{"path", r.path}, {"delay", 30}, {"json", QJsonObject{}}});
        auto clock = std::make_shared<kivo::state::FakeClock>();
        auto api = client(u"token"_s);
        api->setLimits({10min, 10min, 20min});
        api->setClock(clock);
        std::optional<std::optional<ApiError>> result;
        r.start(*api, [&](std::optional<ApiError> e) { result = std::move(e); });
        KIVO_WAIT_EQ(m_server->requests(r.path).size(), 1);
        clock->advance(r.limit - 1ms);
        QCoreApplication::processEvents();
        EXPECT_FALSE(result.has_value()) << "ended before its limit";
        clock->advance(1ms);
        KIVO_WAIT_FOR(result.has_value());
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ((*result)->message(), didNotRespond);
    }
}

TEST_F(ClientErrors, RedirectsStayWithTheServer)
{
    // Another origin on the same machine: the same port under another host name.
    const QString elsewhere = u"http://localhost:%1/api/phone/elsewhere"_s.arg(m_server->port());
    m_server->script({{"path", "/api/phone/feedback"}, {"status", 307}, {"headers", QJsonObject{{"Location", elsewhere}}}});
    auto api = client(u"secret-token"_s);
    auto r = await<QJsonObject>([&](auto done) { api->feedbackJson(done); });
    ASSERT_TRUE(r && !r->ok());
    EXPECT_TRUE(r->error().message().startsWith(u"Could not reach "_s)) << r->error().message().toStdString();
    EXPECT_TRUE(m_server->requests(u"/api/phone/elsewhere"_s).isEmpty());

    // The same origin is followed, with the token.
    m_server->reset();
    const QString token = m_server->signIn();
    m_server->script({{"path", "/api/phone/feedback"}, {"status", 302}, {"headers", QJsonObject{{"Location", "/api/phone/status"}}}});
    api = client(token);
    r = await<QJsonObject>([&](auto done) { api->feedbackJson(done); });
    ASSERT_TRUE(r && r->ok()) << r->error().message().toStdString();
    EXPECT_EQ(r->value()["status"].toString(), u"available"_s);
}

TEST_F(ClientErrors, DestroyingTheClientDropsPendingCallbacks)
{
    m_server->script({{"path", "/api/phone/feedback"}, {"delay", 1}, {"json", QJsonObject{}}});
    auto api = client(u"token"_s);
    bool called = false;
    api->feedbackJson([&](ApiResult<QJsonObject>) { called = true; });
    api.reset();
    // A second client asks for the same delayed reply after the first: once its answer is in,
    // the first one's would have been delivered too.
    auto marker = client(u"token"_s);
    bool markerCalled = false;
    marker->feedbackJson([&](ApiResult<QJsonObject>) { markerCalled = true; });
    KIVO_WAIT_FOR(markerCalled);
    EXPECT_FALSE(called);
}

} // namespace

namespace {

// Certificates are always verified: a server whose certificate nobody vouches for gets nothing.
TEST(ClientTls, AnUntrustedCertificateIsRefused)
{
    QTemporaryDir dir;
    const QString cert = dir.filePath(u"cert.pem"_s), key = dir.filePath(u"key.pem"_s);
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"1"_s,
                                 u"-subj"_s, u"/CN=127.0.0.1"_s, u"-keyout"_s, key, u"-out"_s, cert});
    ASSERT_TRUE(installed(u"openssl"_s));
    ASSERT_TRUE(openssl.waitForFinished(30000) && openssl.exitCode() == 0)
        << "openssl could not make a certificate: " << openssl.readAllStandardError().toStdString();
    KivoServerProcess server({}, {u"--tls-cert"_s, cert, u"--tls-key"_s, key});
    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    ASSERT_TRUE(server.address().startsWith(u"https://"_s));

    KivoApi api(server.address(), u"secret-token"_s);
    const auto r = await<PhoneProfile>([&](auto done) { api.me(done); });
    ASSERT_TRUE(r && !r->ok());
    EXPECT_EQ(r->error().kind(), ApiError::Kind::client) << r->error().message().toStdString();
    // Not a KivoApiException, yet told in words: which server, and the TLS library's reason.
    EXPECT_TRUE(r->error().isCertificate());
    EXPECT_TRUE(r->error().message().startsWith(u"Kivo could not verify the security certificate of "_s + server.address() + u" ("_s))
        << r->error().message().toStdString();
    EXPECT_THROW(r->error().raise(), CertificateError);
}

} // namespace
