// The endpoints of the Kivo server: each names its method and path, builds the body or the
// query, and reads the keys it needs from the reply.
#include "kivo_api.h"

#include <QJsonArray>

namespace kivo::api {

using namespace Qt::Literals::StringLiterals;

namespace {

// Root of the paths built here. Each endpoint builds its path with the helpers below, which start
// from this text, and hands it with a body or query and a reader to `call`, or, for audio, returns
// it for `downloadAudio`. A reader turns the reply object into the caller's type and may throw
// FormatError.
const QString base = u"/api/phone/"_s;

// Joins the parts with slashes after `base` and encodes nothing itself, so a value that is not a
// fixed word must pass through `enc` first. With a room id "a/b", path({"rooms", enc(id), "end"})
// gives "/api/phone/rooms/a%2Fb/end"; without `enc` the id would split into two segments.
QString path(std::initializer_list<QString> parts)
{
    QString p = base;
    bool first = true;
    for (const QString& part : parts) {
        if (!first)
            p += u'/';
        p += part;
        first = false;
    }
    return p;
}

QString enc(const QString& v) { return KivoApi::segment(v); }

// Reader for endpoints where only success matters: no key is looked at, so the content of the
// reply object cannot cause a format error.
Done ignore(const QJsonObject&) { return {}; }

// Token and profile fields sit side by side in one object, so the whole reply also goes to the
// profile reader. `login` and `provision` share this.
SignIn readSignIn(const QJsonObject& o)
{
    SignIn s;
    s.token = json::text(o, "token"_L1);
    s.profile = PhoneProfile::fromJson(o);
    return s;
}

// Takes the whole inbox reply, not the array, so that `chatInbox` and `chatStartChannels` can both
// use it. An id is read without a fallback, a name with an empty one.
QList<StartChannel> readStartChannels(const QJsonObject& o)
{
    QList<StartChannel> out;
    for (const QJsonObject& item : json::objects(o, "startChannels"_L1, false))
        out.append({json::text(item, "id"_L1), json::text(item, "name"_L1, {})});
    return out;
}

// An empty action names the room itself: id "7" gives "/api/phone/rooms/7", and with "end" it
// gives "/api/phone/rooms/7/end". The action is not encoded, so pass only fixed words.
QString roomPath(const QString& roomId, const QString& action = {})
{
    return action.isEmpty() ? path({u"rooms"_s, enc(roomId)}) : path({u"rooms"_s, enc(roomId), action});
}

// The two ids are encoded separately, so a slash in either cannot shift the segments after it. As
// in `roomPath`, the action must be a fixed word.
QString participantPath(const QString& roomId, const QString& participantId, const QString& action)
{
    return path({u"rooms"_s, enc(roomId), u"participants"_s, enc(participantId), action});
}

// Keeps order and duplicates; an empty list becomes an empty array, so the key is still sent.
QJsonArray toArray(const QStringList& list)
{
    QJsonArray a;
    for (const QString& s : list)
        a.append(s);
    return a;
}

} // namespace

// The template is defined in this source file, so only code here can instantiate it. T is written
// out at each use because it cannot be deduced from a lambda passed as a std::function.
template <typename T>
void KivoApi::call(Method method, const QString& p, const std::optional<QJsonObject>& body,
                   const QueryList& query, ApiCallback<T> done, std::function<T(const QJsonObject&)> read, Size size)
{
    // The reply comes after the endpoint method has returned, so both functions are moved into the
    // callback. For the same reason a reader must own what it captures and not refer to the
    // caller's arguments.
    send(method, p, body, query, size, [done = std::move(done), read = std::move(read)](ApiResult<QJsonObject> r) {
        if (!r)
            return done(r.error());
        // The optional lets the value be built inside the try block and used after it, without T
        // needing a default constructor.
        std::optional<T> value;
        try {
            value.emplace(read(r.value()));
        } catch (const FormatError& e) {
            return done(ApiError::format(e.message()));
        }
        // Called outside the try block on purpose: a FormatError thrown by the caller's own code
        // would otherwise be taken for an unreadable reply, and `done` would run a second time.
        done(std::move(*value));
    });
}

// Sign-in and the user's own profile.

void KivoApi::login(const QString& username, const QString& password, const QString& deviceName,
                    ApiCallback<SignIn> done)
{
    // The credentials travel in the body, never in the path or query. The platform is a fixed
    // word, the same as in `provision`.
    const QJsonObject body{{"username"_L1, username}, {"password"_L1, password},
                           {"deviceName"_L1, deviceName}, {"platform"_L1, "linux"_L1}};
    call<SignIn>(Method::post, path({u"login"_s}), body, {}, std::move(done), readSignIn);
}

// Signs in with a code in place of a name and password; the reply has the same shape as that of
// `login`.
void KivoApi::provision(const QString& code, const QString& deviceName, ApiCallback<SignIn> done)
{
    const QJsonObject body{{"code"_L1, code}, {"deviceName"_L1, deviceName}, {"platform"_L1, "linux"_L1}};
    call<SignIn>(Method::post, path({u"provision"_s}), body, {}, std::move(done), readSignIn);
}

void KivoApi::me(ApiCallback<PhoneProfile> done)
{
    call<PhoneProfile>(Method::get, path({u"me"_s}), {}, {}, std::move(done), PhoneProfile::fromJson);
}

// Only tells the server: `m_token` is left as it is, so this client goes on sending the token
// until its owner drops it.
void KivoApi::logout(ApiCallback<Done> done)
{
    call<Done>(Method::post, path({u"logout"_s}), QJsonObject{}, {}, std::move(done), ignore);
}

void KivoApi::updateDisplayName(const QString& name, ApiCallback<QString> done)
{
    // The result is the name found in the reply, which need not equal the one sent, so show that
    // one.
    call<QString>(Method::post, path({u"profile"_s}), QJsonObject{{"displayName"_L1, name}}, {},
                  std::move(done), [](const QJsonObject& o) { return json::text(o, "displayName"_L1); });
}

void KivoApi::deleteAvatar(ApiCallback<Done> done)
{
    // Deletion is a POST to a path ending in "delete", because `Method` knows only get and post.
    call<Done>(Method::post, path({u"profile"_s, u"avatar"_s, u"delete"_s}), QJsonObject{}, {},
               std::move(done), ignore);
}

// Calls, history and the directory.

void KivoApi::history(const QSet<QString>& ownExtensions, ApiCallback<HistoryPageResult> done,
                      const HistoryQuery& q)
{
    // The offset is sent even when it is 0, the number only when it is set. Offset 20 with number
    // "101" gives the pairs offset=20, number=101, in that order.
    QueryList query{{u"offset"_s, QString::number(q.offset)}};
    if (q.number)
        query.append({u"number"_s, *q.number});
    call<HistoryPageResult>(Method::get, path({u"history"_s}), {}, query, std::move(done),
        [ownExtensions](const QJsonObject& o) {
            HistoryPageResult page;
            for (const QJsonObject& item : json::objects(o, "calls"_L1, true))
                page.calls.append(CallRecord::fromJson(item, ownExtensions));
            // Read as an optional value, so a reply without the key still counts as a readable
            // page.
            page.nextOffset = json::maybeInteger(o, "nextOffset"_L1);
            return page;
        }, Size::list);
}

void KivoApi::liveCalls(ApiCallback<QList<LiveCall>> done)
{
    call<QList<LiveCall>>(Method::get, path({u"calls"_s}), {}, {}, std::move(done), [](const QJsonObject& o) {
        // Taken once, when the reply is read and not when the request is sent, so all calls of one
        // reply are measured against the same moment. It is this device's clock, without
        // `serverClockOffset`.
        const QDateTime now = QDateTime::currentDateTime();
        QList<LiveCall> calls;
        for (const QJsonObject& item : json::objects(o, "calls"_L1, false))
            calls.append(LiveCall::fromJson(item, now));
        return calls;
    }, Size::list);
}

void KivoApi::moveCall(const QString& callId, ApiCallback<QString> done)
{
    // The call id goes in the body, and the answer is the text under "dial".
    call<QString>(Method::post, path({u"calls"_s, u"move"_s}), QJsonObject{{"id"_L1, callId}}, {},
                  std::move(done), [](const QJsonObject& o) { return json::text(o, "dial"_L1); });
}

void KivoApi::directory(ApiCallback<DirectoryResult> done)
{
    call<DirectoryResult>(Method::get, path({u"directory"_s}), {}, {}, std::move(done), [](const QJsonObject& o) {
        DirectoryResult d;
        for (const QJsonObject& item : json::objects(o, "people"_L1, true))
            d.people.append(Colleague::fromJson(item));
        // A reply that does not say is taken as not live.
        d.live = json::boolean(o, "live"_L1, false);
        return d;
    }, Size::list);
}

// Conference rooms, recordings and transcripts.

void KivoApi::rooms(ApiCallback<QList<Room>> done)
{
    call<QList<Room>>(Method::get, path({u"rooms"_s}), {}, {}, std::move(done), [](const QJsonObject& o) {
        QList<Room> rooms;
        for (const QJsonObject& item : json::objects(o, "rooms"_L1, false))
            rooms.append(Room::fromJson(item));
        return rooms;
    }, Size::list);
}

void KivoApi::room(const QString& roomId, ApiCallback<Room> done)
{
    // The room is the reply object itself, not wrapped under a key, so its reader is passed
    // directly. A single room falls under the default `answerBytes` limit, while `rooms` asks for
    // the list limit.
    call<Room>(Method::get, roomPath(roomId), {}, {}, std::move(done), Room::fromJson);
}

void KivoApi::mergeCalls(const QString& keepCallId, ApiCallback<Room> done)
{
    call<Room>(Method::post, path({u"rooms"_s, u"merge"_s}), QJsonObject{{"keepCallId"_L1, keepCallId}}, {},
               std::move(done), Room::fromJson);
}

void KivoApi::roomEnd(const QString& roomId, ApiCallback<Done> done)
{
    // The braces in the body's place mean no body at all, unlike the QJsonObject{} in `roomJoin`,
    // which is an empty JSON object. Keep the two apart when copying an endpoint.
    call<Done>(Method::post, roomPath(roomId, u"end"_s), {}, {}, std::move(done), ignore);
}

void KivoApi::roomRecord(const QString& roomId, bool on, ApiCallback<Done> done)
{
    // Starting and stopping share one address; the flag states the wanted state and is not a
    // toggle.
    call<Done>(Method::post, roomPath(roomId, u"record"_s), QJsonObject{{"on"_L1, on}}, {}, std::move(done), ignore);
}

void KivoApi::roomRemove(const QString& roomId, const QString& participantId, ApiCallback<Done> done)
{
    call<Done>(Method::post, participantPath(roomId, participantId, u"remove"_s), {}, {}, std::move(done), ignore);
}

void KivoApi::roomMute(const QString& roomId, const QString& participantId, bool muted, ApiCallback<Done> done)
{
    call<Done>(Method::post, participantPath(roomId, participantId, u"mute"_s), QJsonObject{{"muted"_L1, muted}},
               {}, std::move(done), ignore);
}

void KivoApi::roomAdd(const QString& roomId, const QString& number, ApiCallback<Room> done)
{
    call<Room>(Method::post, roomPath(roomId, u"add"_s), QJsonObject{{"number"_L1, number}}, {}, std::move(done),
               Room::fromJson);
}

void KivoApi::roomAgain(const QString& roomId, const QStringList& numbers, ApiCallback<Room> done)
{
    // The numbers go as one array in the caller's order, and the answer is read as a single room.
    call<Room>(Method::post, roomPath(roomId, u"again"_s), QJsonObject{{"numbers"_L1, toArray(numbers)}}, {},
               std::move(done), Room::fromJson);
}

void KivoApi::roomJoin(const QString& roomId, ApiCallback<Room> done)
{
    call<Room>(Method::post, roomPath(roomId, u"join"_s), QJsonObject{}, {}, std::move(done), Room::fromJson);
}

// Sends nothing: it only builds the path that `downloadAudio` takes. Both values are encoded here,
// so callers must pass them raw or they would be encoded twice.
QString KivoApi::recordingAudioPath(const QString& callId, const QString& recording)
{
    return path({u"recordings"_s, enc(callId), enc(recording)});
}

QString KivoApi::roomRecordingAudioPath(const QString& roomId, const QString& recordingId)
{
    return path({u"rooms"_s, enc(roomId), u"recordings"_s, enc(recordingId)});
}

void KivoApi::transcript(const QString& kind, const QString& id, ApiCallback<Transcript> done)
{
    // A single transcript can outgrow the 1 MiB of `answerBytes`, so it is given the list limit.
    call<Transcript>(Method::get, path({u"transcripts"_s, enc(kind), enc(id)}), {}, {}, std::move(done),
                     Transcript::fromJson, Size::list);
}

void KivoApi::requestTranscript(const QString& kind, const QString& id, ApiCallback<Transcript> done)
{
    // Same address as `transcript`, but a POST; the reply is read the same way, so one callback
    // can serve both.
    call<Transcript>(Method::post, path({u"transcripts"_s, enc(kind), enc(id)}), QJsonObject{}, {},
                     std::move(done), Transcript::fromJson, Size::list);
}

// Voicemail, greetings and feedback recordings.

void KivoApi::voicemails(ApiCallback<QList<Voicemail>> done)
{
    call<QList<Voicemail>>(Method::get, path({u"voicemails"_s}), {}, {}, std::move(done), [](const QJsonObject& o) {
        QList<Voicemail> list;
        for (const QJsonObject& item : json::objects(o, "voicemails"_L1, true))
            list.append(Voicemail::fromJson(item));
        return list;
    }, Size::list);
}

void KivoApi::voicemailAction(const QString& id, const QString& action, ApiCallback<Done> done)
{
    // The id travels as a JSON value and so is not percent-encoded; `enc` here would change any id
    // with special characters. `voicemailAudioPath` needs it because there the id is a path
    // segment.
    call<Done>(Method::post, path({u"voicemails"_s}), QJsonObject{{"id"_L1, id}, {"action"_L1, action}}, {},
               std::move(done), ignore);
}

QString KivoApi::voicemailAudioPath(const QString& id) { return path({u"voicemails"_s, enc(id), u"audio"_s}); }

void KivoApi::voicemailGreetingMailboxes(ApiCallback<QList<QJsonObject>> done)
{
    call<QList<QJsonObject>>(Method::get, path({u"voicemail-greetings"_s}), {}, {}, std::move(done),
        [](const QJsonObject& o) { return json::objects(o, "mailboxes"_L1, true); }, Size::list);
}

void KivoApi::removeVoicemailGreeting(const QString& context, const QString& mailbox, const QString& kind,
                                      ApiCallback<Done> done)
{
    // The address is the one the mailbox list is read from, so the action in the body says what to
    // do. Context, mailbox and kind together name the greeting.
    const QJsonObject body{{"action"_L1, "delete"_L1}, {"context"_L1, context}, {"mailbox"_L1, mailbox},
                           {"kind"_L1, kind}};
    call<Done>(Method::post, path({u"voicemail-greetings"_s}), body, {}, std::move(done), ignore);
}

QString KivoApi::voicemailGreetingAudioPath(const QString& context, const QString& mailbox, const QString& kind)
{
    return path({u"voicemail-greetings"_s, enc(context), enc(mailbox), enc(kind), u"audio"_s});
}

void KivoApi::feedbackJson(ApiCallback<QJsonObject> done)
{
    // Hands the reply object on unread, so the checking of its keys is left to the caller.
    call<QJsonObject>(Method::get, path({u"feedback"_s}), {}, {}, std::move(done),
                      [](const QJsonObject& o) { return o; }, Size::list);
}

void KivoApi::feedbackAction(const QString& id, const QString& action, ApiCallback<Done> done)
{
    call<Done>(Method::post, path({u"feedback"_s}), QJsonObject{{"id"_L1, id}, {"action"_L1, action}}, {},
               std::move(done), ignore);
}

QString KivoApi::feedbackAudioPath(const QString& id) { return path({u"feedback"_s, enc(id), u"audio"_s}); }

// Presence status, service codes and devices.

void KivoApi::ownStatus(ApiCallback<OwnStatus> done)
{
    call<OwnStatus>(Method::get, path({u"status"_s}), {}, {}, std::move(done), [](const QJsonObject& o) {
        // Fallbacks for missing keys: an empty object reads as status "available" with an end time
        // of 0.
        return OwnStatus{json::text(o, "status"_L1, u"available"_s), json::integer(o, "until"_L1, 0)};
    });
}

void KivoApi::setStatus(const QString& status, int minutes, ApiCallback<Done> done)
{
    call<Done>(Method::post, path({u"status"_s}), QJsonObject{{"status"_L1, status}, {"minutes"_L1, minutes}}, {},
               std::move(done), ignore);
}

void KivoApi::phoneCodes(ApiCallback<QList<PhoneCode>> done)
{
    // Keeps the default size, so the whole list must fit in `answerBytes` (1 << 20, that is
    // 1048576 bytes).
    call<QList<PhoneCode>>(Method::get, path({u"codes"_s}), {}, {}, std::move(done), [](const QJsonObject& o) {
        QList<PhoneCode> codes;
        for (const QJsonObject& item : json::objects(o, "codes"_L1, false))
            codes.append(PhoneCode::fromJson(item));
        return codes;
    });
}

void KivoApi::devices(ApiCallback<SignedInDevices> done)
{
    call<SignedInDevices>(Method::get, path({u"devices"_s}), {}, {}, std::move(done),
                          [](const QJsonObject& o) { return SignedInDevices::fromJson(o); });
}

void KivoApi::addDeviceCode(ApiCallback<AddDeviceCode> done)
{
    // The address is copied into the reader, which therefore needs nothing from this client when
    // it runs.
    call<AddDeviceCode>(Method::post, path({u"devices"_s, u"code"_s}), QJsonObject{}, {}, std::move(done),
                        [server = m_server](const QJsonObject& o) { return AddDeviceCode::fromJson(o, server); });
}

void KivoApi::signOutDevice(const QString& deviceId, ApiCallback<SignedInDevices> done)
{
    // The reply is read as a device list, like that of `devices`, so the caller gets a list to
    // show without a second request.
    call<SignedInDevices>(Method::post, path({u"devices"_s, u"revoke"_s}), QJsonObject{{"deviceId"_L1, deviceId}},
                          {}, std::move(done), [](const QJsonObject& o) { return SignedInDevices::fromJson(o); });
}

void KivoApi::signOutOtherDevices(ApiCallback<SignedInDevices> done)
{
    call<SignedInDevices>(Method::post, path({u"devices"_s, u"revoke-others"_s}), QJsonObject{}, {},
                          std::move(done), [](const QJsonObject& o) { return SignedInDevices::fromJson(o); });
}

// Inbox.

void KivoApi::chatInbox(ApiCallback<ChatInbox> done)
{
    call<ChatInbox>(Method::get, path({u"inbox"_s, u"conversations"_s}), {}, {}, std::move(done),
        [](const QJsonObject& o) {
            // One reply fills both parts: the conversations stay raw objects, the start channels
            // are read into their type.
            return ChatInbox{json::objects(o, "conversations"_L1, true), readStartChannels(o)};
        }, Size::list);
}

void KivoApi::chatStartChannels(ApiCallback<QList<StartChannel>> done)
{
    // Asks for the same reply as `chatInbox` and drops the conversations. They still have to
    // arrive, hence the list limit.
    call<QList<StartChannel>>(Method::get, path({u"inbox"_s, u"conversations"_s}), {}, {}, std::move(done),
                              readStartChannels, Size::list);
}

void KivoApi::chatStart(const QStringList& usernames, ApiCallback<QString> done)
{
    // Shares its address with `chatStartInChannel`; the keys in the body tell them apart,
    // "usernames" here, "channel" and "external" there.
    call<QString>(Method::post, path({u"inbox"_s, u"conversations"_s}), QJsonObject{{"usernames"_L1, toArray(usernames)}},
                  {}, std::move(done), [](const QJsonObject& o) { return json::text(o, "id"_L1); });
}

void KivoApi::chatStartInChannel(const QString& channelId, const QString& external, ApiCallback<QString> done)
{
    call<QString>(Method::post, path({u"inbox"_s, u"conversations"_s}),
                  QJsonObject{{"channel"_L1, channelId}, {"external"_L1, external}}, {}, std::move(done),
                  [](const QJsonObject& o) { return json::text(o, "id"_L1); });
}

void KivoApi::chatPage(const QString& conversation, ApiCallback<ChatPage> done, const ChatPageQuery& q)
{
    QueryList query{{u"conversation"_s, conversation}};
    // The first entry spells out std::pair because the bare braces after it take their type from
    // it. A position of 0 or less counts as not given: with before 50 and the other two 0, only
    // before=50 joins the conversation. Several positive ones are all sent.
    for (const auto& [name, value] : {std::pair{u"before"_s, q.before}, {u"around"_s, q.around}, {u"at"_s, q.at}}) {
        if (value > 0)
            query.append({name, QString::number(value)});
    }
    call<ChatPage>(Method::get, path({u"inbox"_s, u"messages"_s}), {}, query, std::move(done), [](const QJsonObject& o) {
        ChatPage page;
        page.messages = json::objects(o, "messages"_L1, true);
        // Unlike `live` in `directory`, these flags are read without a fallback of false, and a
        // missing anchor is no format error either.
        page.older = json::maybeBoolean(o, "older"_L1);
        page.newer = json::maybeBoolean(o, "newer"_L1);
        page.anchor = json::maybeInteger(o, "anchor"_L1);
        return page;
    }, Size::list);
}

void KivoApi::chatSend(const QString& conversation, const QString& text, ApiCallback<qint64> done)
{
    call<qint64>(Method::post, path({u"inbox"_s, u"messages"_s}),
                 QJsonObject{{"conversation"_L1, conversation}, {"body"_L1, text}}, {}, std::move(done),
                 [](const QJsonObject& o) { return json::integer(o, "id"_L1, 0); });
}

void KivoApi::chatRead(const QString& conversation, ApiCallback<Done> done)
{
    call<Done>(Method::post, path({u"inbox"_s, u"read"_s}), QJsonObject{{"conversation"_L1, conversation}}, {},
               std::move(done), ignore);
}

void KivoApi::chatSaveDraft(const QString& conversation, const QString& text, ApiCallback<Done> done)
{
    // Uses the same keys as `chatSend`; only the path makes it a draft. An empty text is sent too,
    // not skipped.
    call<Done>(Method::post, path({u"inbox"_s, u"draft"_s}),
               QJsonObject{{"conversation"_L1, conversation}, {"body"_L1, text}}, {}, std::move(done), ignore);
}

void KivoApi::chatSearch(const QString& conversation, const QString& text, ApiCallback<QList<QJsonObject>> done)
{
    call<QList<QJsonObject>>(Method::get, path({u"inbox"_s, u"search"_s}), {},
                             {{u"conversation"_s, conversation}, {u"q"_s, text}}, std::move(done),
                             [](const QJsonObject& o) { return json::objects(o, "messages"_L1, true); }, Size::list);
}

void KivoApi::chatDays(const QString& conversation, const QDateTime& from, const QDateTime& to,
                       std::chrono::minutes utcOffset, ApiCallback<QSet<qint64>> done)
{
    // The bounds go as whole seconds since the epoch, which do not depend on the time zone of the
    // QDateTime. The offset is a signed count of minutes: two hours ahead of UTC gives "120", five
    // behind gives "-300".
    const QueryList query{{u"conversation"_s, conversation},
                          {u"from"_s, QString::number(from.toSecsSinceEpoch())},
                          {u"to"_s, QString::number(to.toSecsSinceEpoch())},
                          {u"offset"_s, QString::number(utcOffset.count())}};
    call<QSet<qint64>>(Method::get, path({u"inbox"_s, u"days"_s}), {}, query, std::move(done), [](const QJsonObject& o) {
        QSet<qint64> days;
        for (const QJsonValue& v : json::array(o, "days"_L1)) {
            auto day = json::asInteger(v);
            // One bad item fails the whole reply instead of being skipped, so a caller never gets
            // a partial set. `json::fail` must not return, because the value is dereferenced right
            // after it.
            if (!day)
                json::fail("days"_L1, "holds an item that is not a whole number");
            // A set drops repeats and order: the days 3, 3, 5 give two entries.
            days.insert(*day);
        }
        return days;
    });
}

} // namespace kivo::api
