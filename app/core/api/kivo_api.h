#pragma once
// KivoApi: the client of one Kivo server with one bearer token.
//
// Calling an endpoint (see api_result.h for the result type):
//
//   api->history(ownExtensions, [](ApiResult<HistoryPageResult> r) {
//       if (!r) { showError(r.error().message()); return; }
//       use(r.value().calls);
//   }, {.offset = 20});
//
// Every JSON endpoint goes through one request routine (`send`): the headers of every request,
// a limit on the wait for the reply's head, a limit on silence while its body arrives, and a
// limit on the body's size. Every request kind (JSON, audio download, picture upload) turns a
// failed exchange into the same error (`failure`). Replies are read by the models' readers; a
// reply they cannot read fails with ApiError::Kind::format.
//
// This is the one way to the server with the user's token: pictures, the audio relay's
// forwarded requests (`stream`) and the event stream all go through here, and the token is
// handed to nobody. Each request is one net::Exchange, whose limits run on the clock given by
// setClock.
//
// Safety rules kept here: cleartext http only to loopback hosts (normalizeServer), certificates
// always verified, no redirect to another origin (the token and sign-in passwords stay with the
// server the user chose), every server value in a path percent-encoded as one segment.
#include "api_result.h"
#include "endpoint_results.h"
#include "room.h"
#include "transcript.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace kivo::state {
class Clock;
}

namespace kivo::net {
class Exchange;
}

namespace kivo::api {

class EventStream;

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;
using QueryList = QList<std::pair<QString, QString>>; // in the order they are sent

class KivoApi : public QObject {
    Q_OBJECT
public:
    struct Limits {
        std::chrono::milliseconds head{15000};     // request sent → reply head
        std::chrono::milliseconds bodyIdle{15000}; // longest silence while the body arrives
        std::chrono::milliseconds transfer{60000}; // whole audio download or picture upload
        // The event stream: the wait for its head, and the longest it may stay silent (not
        // even a keep-alive) before it counts as dead and is opened again.
        std::chrono::milliseconds streamHead{6000};
        std::chrono::milliseconds streamSilence{45000};
        // The wait for the answer to `probe`: short, so a silent server is told within seconds.
        std::chrono::milliseconds probe{4000};
        // The largest reply body each kind of request takes; a larger one is dropped as it
        // arrives, so a broken or hostile server cannot fill the memory.
        qint64 answerBytes = 1 << 20; // one object: a profile, a sign-in, an acknowledgement
        qint64 listBytes = 16 << 20;  // a list or a page of one: history, people, messages, a transcript
        qint64 audioBytes = 256 << 20; // one recording (a long call at telephone quality)
        qint64 pictureBytes = 8 << 20; // one picture: far larger than any photo
    };
    // The interface language code sent with every request, read at the moment of the request.
    using LanguageGetter = std::function<QString()>;

    // `server` must be a base address made by normalizeServer. Without `language` every request
    // says "en".
    explicit KivoApi(QString server, std::optional<QString> token = std::nullopt,
                     LanguageGetter language = {}, QObject* parent = nullptr);
    ~KivoApi() override;

    const QString& server() const { return m_server; }
    // Whether requests carry a token (a signed-in session); the token itself stays here.
    bool hasToken() const { return m_token.has_value(); }
    Limits limits() const { return m_limits; }
    void setLimits(const Limits& limits) { m_limits = limits; }
    // The clock of every limit; the system's unless set.
    void setClock(std::shared_ptr<state::Clock> clock);
    const std::shared_ptr<state::Clock>& clock() const { return m_clock; }
    // How far the server's clock runs ahead of ours, in seconds, from the Date header of the
    // latest reply that had one; none before such a reply.
    std::optional<qint64> serverClockOffset() const { return m_serverClockOffset; }

    static constexpr const char* appVersion = KIVO_VERSION " (" KIVO_BUILD_NUMBER ")";

    // What a user typed → scheme://host[:port]. Throws AddressError, whose message says what is
    // wrong: "That server address is not valid." for text that is no usable address, and its own
    // words for http to a host that is not loopback.
    static QString normalizeServer(const QString& typed);

    QString avatarUrl(const QString& username, qint64 avatarVersion) const;
    // Whether `address` lies on this server (same scheme, host and port), over https or plain
    // http to a loopback host: the only addresses the token goes to.
    bool isOwnAddress(const QUrl& address) const;

    // The picture at `address` (an avatarUrl, or any http(s) address): its bytes. The token goes
    // with it only to this server.
    void picture(const QUrl& address, ApiCallback<QByteArray> done);

    // Writes the audio at `path` (a path from one of the *AudioPath operations) to `file` as it
    // arrives; the file takes its name only once complete. The result is the file's path. With
    // a `scope`, a download still running when the scope is destroyed stops, writes nothing and
    // answers "Signed out.".
    void downloadAudio(const QString& path, const QString& file, ApiCallback<QString> done,
                       const QObject* scope = nullptr);
    // Uploads a PNG picture; the result is the new picture version.
    void uploadAvatar(const QByteArray& png, ApiCallback<qint64> done);

    // Sign-in and the user's own profile.
    void login(const QString& username, const QString& password, const QString& deviceName,
               ApiCallback<SignIn> done);
    void provision(const QString& code, const QString& deviceName, ApiCallback<SignIn> done);
    void me(ApiCallback<PhoneProfile> done);
    void logout(ApiCallback<Done> done);
    void updateDisplayName(const QString& name, ApiCallback<QString> done);
    void deleteAvatar(ApiCallback<Done> done);

    // Calls, history and the directory.
    void history(const QSet<QString>& ownExtensions, ApiCallback<HistoryPageResult> done,
                 const HistoryQuery& query = {});
    void liveCalls(ApiCallback<QList<LiveCall>> done);
    void moveCall(const QString& callId, ApiCallback<QString> done);
    void directory(ApiCallback<DirectoryResult> done);

    // Conference rooms, recordings and transcripts.
    void rooms(ApiCallback<QList<Room>> done);
    void room(const QString& roomId, ApiCallback<Room> done);
    void mergeCalls(const QString& keepCallId, ApiCallback<Room> done);
    void roomEnd(const QString& roomId, ApiCallback<Done> done);
    void roomRecord(const QString& roomId, bool on, ApiCallback<Done> done);
    void roomRemove(const QString& roomId, const QString& participantId, ApiCallback<Done> done);
    void roomMute(const QString& roomId, const QString& participantId, bool muted,
                  ApiCallback<Done> done);
    void roomAdd(const QString& roomId, const QString& number, ApiCallback<Room> done);
    void roomAgain(const QString& roomId, const QStringList& numbers, ApiCallback<Room> done);
    void roomJoin(const QString& roomId, ApiCallback<Room> done);
    static QString recordingAudioPath(const QString& callId, const QString& recording);
    static QString roomRecordingAudioPath(const QString& roomId, const QString& recordingId);
    void transcript(const QString& kind, const QString& id, ApiCallback<Transcript> done);
    void requestTranscript(const QString& kind, const QString& id, ApiCallback<Transcript> done);

    // Voicemail, greetings and feedback recordings.
    void voicemails(ApiCallback<QList<Voicemail>> done);
    void voicemailAction(const QString& id, const QString& action, ApiCallback<Done> done);
    static QString voicemailAudioPath(const QString& id);
    void voicemailGreetingMailboxes(ApiCallback<QList<QJsonObject>> done);
    void removeVoicemailGreeting(const QString& context, const QString& mailbox,
                                 const QString& kind, ApiCallback<Done> done);
    static QString voicemailGreetingAudioPath(const QString& context, const QString& mailbox,
                                              const QString& kind);
    void feedbackJson(ApiCallback<QJsonObject> done);
    void feedbackAction(const QString& id, const QString& action, ApiCallback<Done> done);
    static QString feedbackAudioPath(const QString& id);

    // Presence status, service codes and devices.
    void ownStatus(ApiCallback<OwnStatus> done);
    void setStatus(const QString& status, int minutes, ApiCallback<Done> done);
    void phoneCodes(ApiCallback<QList<PhoneCode>> done);
    void devices(ApiCallback<SignedInDevices> done);
    void addDeviceCode(ApiCallback<AddDeviceCode> done);
    void signOutDevice(const QString& deviceId, ApiCallback<SignedInDevices> done);
    void signOutOtherDevices(ApiCallback<SignedInDevices> done);

    // Inbox (conversation ids are texts, message ids integers).
    void chatInbox(ApiCallback<ChatInbox> done);
    void chatStartChannels(ApiCallback<QList<StartChannel>> done);
    void chatStart(const QStringList& usernames, ApiCallback<QString> done);
    void chatStartInChannel(const QString& channelId, const QString& external,
                            ApiCallback<QString> done);
    void chatPage(const QString& conversation, ApiCallback<ChatPage> done,
                  const ChatPageQuery& query = {});
    void chatSend(const QString& conversation, const QString& text, ApiCallback<qint64> done);
    void chatRead(const QString& conversation, ApiCallback<Done> done);
    void chatSaveDraft(const QString& conversation, const QString& text, ApiCallback<Done> done);
    void chatSearch(const QString& conversation, const QString& text,
                    ApiCallback<QList<QJsonObject>> done);
    void chatDays(const QString& conversation, const QDateTime& from, const QDateTime& to,
                  std::chrono::minutes utcOffset, ApiCallback<QSet<qint64>> done);

    // The server's event stream for this client's token (none without a token). It opens when
    // started and closes when cancelled or destroyed; its pauses run on `clock`.
    std::unique_ptr<EventStream> events(std::shared_ptr<state::Clock> clock);

    // Asks the server whether it is there: the lightest read it serves (the user's status),
    // with the short wait of Limits::probe. `done` hears whether any answer came, whatever
    // its status; it is told like every request (`reached`).
    void probe(std::function<void(bool answered)> done);
    // The words of `reached` for a stream that got no answer: a wait that ran out, or a
    // connection that failed.
    QString unansweredText(const net::Exchange& exchange) const;

    // A request whose answer is taken as it arrives: the audio relay's forwarded requests and
    // the event stream.
    struct StreamRequest {
        bool head = false; // HEAD, else GET
        QString target;    // a path on this server with its query, percent-encoded
        HeaderList headers; // sent besides the token
        // A stream that waits for news has no time limits and no size limit; any other keeps the
        // head and silence limits and the size limit of a recording.
        // Such a stream still ends when its head does not come within Limits::streamHead, or
        // when it stays silent for Limits::streamSilence.
        bool waitsForNews = false;
        qint64 readBuffer = 0; // what may wait for the reader before the server is held back
    };
    // One HTTP client of its own per stream, so nothing (cookies, connections) carries over
    // from other requests. Destroying the exchange ends the request. None for a target that is
    // no path of this server.
    std::unique_ptr<net::Exchange> stream(const StreamRequest& request) const;

    // A server value as one percent-encoded path segment.
    static QString segment(const QString& value);

Q_SIGNALS:
    // After every request of this client: whether the server answered (any status), or the
    // error text of one it did not answer ("Could not reach ...", "Kivo did not respond. ...").
    // A refused certificate, a refused redirect and a reply too large are answers of a kind and
    // say nothing either way.
    void reached(bool answered, const QString& problem);

private:
    enum class Method { get, post };
    enum class Size { answer, list }; // which of the size limits a JSON reply falls under
    struct Outcome;

    // Only the Authorization header; empty without a token.
    HeaderList authHeaders() const;
    // The headers of every JSON request, in the order they are sent.
    HeaderList headers() const;

    // The one request routine of every JSON endpoint. A POST without `body` sends an empty body.
    void send(Method method, const QString& path, const std::optional<QJsonObject>& body,
              const QueryList& query, Size size, ApiCallback<QJsonObject> done);
    // send, then the reply read by `read` (which may throw FormatError).
    template <typename T>
    void call(Method method, const QString& path, const std::optional<QJsonObject>& body,
              const QueryList& query, ApiCallback<T> done,
              std::function<T(const QJsonObject&)> read, Size size = Size::answer);
    QUrl uri(const QString& path, const QueryList& query = {}) const;
    QNetworkRequest request(const QUrl& url, const QByteArray& contentType) const;
    // One request of this client; `finish` runs from the event loop once it has ended, unless
    // the client is gone by then.
    enum class Kind { answer, list, audio, picture, upload, probe };
    void exchange(Method method, const QNetworkRequest& req, const QByteArray& body, Kind kind,
                  std::function<void(const Outcome&)> finish);
    // The error of an exchange that brought no reply, the same for every request kind; none
    // when the server answered.
    std::optional<ApiError> failure(const Outcome& x) const;
    void noteServerDate(const QByteArray& date);
    void reportReach(const Outcome& outcome);
    QString couldNotReach(const QString& reason) const;

    QString m_server;
    std::optional<QString> m_token;
    LanguageGetter m_language;
    Limits m_limits;
    std::shared_ptr<state::Clock> m_clock;
    std::optional<qint64> m_serverClockOffset;
    QNetworkAccessManager* m_client;
};

} // namespace kivo::api
