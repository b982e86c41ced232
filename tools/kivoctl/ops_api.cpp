// kivoctl operations of the Kivo server client: address helpers and one operation per
// endpoint, named after the client's method in kebab-case. Each prints the decoded model as JSON.
//   kivoctl normalize-server " kivo.example/x"
//   KIVO_PASSWORD=... kivoctl login --server http://127.0.0.1:8480 --username sara --device-name box
//   KIVO_TOKEN=... kivoctl live-calls --server URL
#include "kivoctl.h"

#include "core/api/kivo_api.h"
#include "core/api/provisioning_link.h"
#include "core/session/phone_session.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

using namespace kivo::api;
using namespace Qt::Literals::StringLiterals;

namespace {

// ---------------------------------------------------------------- models as JSON

QJsonValue time(const QDateTime& t) { return t.isValid() ? QJsonValue(t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate)) : QJsonValue(); }
// An unset time and one that is set but invalid both end as JSON null, the second through the
// overload above, so the output does not tell them apart.
QJsonValue time(const std::optional<QDateTime>& t) { return t ? time(*t) : QJsonValue(); }
// Unset becomes null while a set but empty string stays an empty string, so a reader of the JSON
// can still tell "not given" from "given as nothing".
QJsonValue text(const std::optional<QString>& s) { return s ? QJsonValue(*s) : QJsonValue(); }
// The value is converted to qint64, so T should be an integer type, as a fraction would be cut
// off. Null stands for unset only: a set 0 is still printed as 0.
template <typename T>
QJsonValue number(const std::optional<T>& v) { return v ? QJsonValue(qint64(*v)) : QJsonValue(); }
QJsonArray strings(const QStringList& l) { return QJsonArray::fromStringList(l); }

// Converts the items in their own order; an empty list gives [] and not null. The parameter toJson
// hides the overloads of that name in here, and an overloaded name cannot be passed as F, so
// callers wrap the call in a lambda.
template <typename T, typename F>
QJsonArray list(const QList<T>& items, F toJson)
{
    QJsonArray a;
    for (const T& item : items)
        a.append(toJson(item));
    return a;
}

// Used by the profile conversion below for lines that have an account. isComplete is asked of the
// account when printing, so it reflects the values as they stand then.
QJsonObject toJson(const kivo::sip::SipAccount& a)
{
    QJsonArray ice;
    for (const auto& server : a.iceServers) {
        QJsonObject o;
        for (const auto& [k, v] : server)
            o[k] = v;
        ice.append(o);
    }
    // The SIP password is a secret: shown only as whether it is set.
    return {{"wssUrl", a.wssUrl}, {"domain", a.domain}, {"id", a.id}, {"label", a.label}, {"number", a.number},
            {"username", a.username}, {"passwordSet", !a.password.isEmpty()}, {"displayName", text(a.displayName)},
            {"iceServers", ice}, {"isComplete", a.isComplete()}};
}

// Builds the nested output from the inside out: caller ids within lines, lines within the profile.
// login, provision and me all print their profile through this, so a changed key shows up in the
// three of them.
QJsonObject toJson(const PhoneProfile& p)
{
    const QJsonArray lines = list(p.lines, [](const PhoneLine& l) {
        const QJsonArray ids = list(l.callerIds, [](const CallerId& c) {
            return QJsonObject{{"number", c.number}, {"prefix", c.prefix}, {"label", text(c.label)}, {"aliasOf", text(c.aliasOf)}};
        });
        // The account is printed in the form the session layer derives with sipAccount, not as the
        // line's raw field. The dereference relies on sipAccount giving a value whenever l.account
        // is set; a line without an account prints null.
        return QJsonObject{{"id", l.id}, {"extension", l.extension}, {"number", l.number}, {"label", l.label},
                           {"shown", l.shown()}, {"callerIds", ids},
                           {"account", l.account ? QJsonValue(toJson(*kivo::session::sipAccount(l))) : QJsonValue()}};
    });
    // Only the number of registrable lines is printed, as the lines themselves are already in the
    // list.
    return {{"username", p.username}, {"displayName", p.displayName}, {"avatarVersion", p.avatarVersion},
            {"deviceName", p.deviceName}, {"tenantName", text(p.tenantName)}, {"language", text(p.language)},
            {"accentColor", text(p.accentColor)}, {"lines", lines}, {"registrable", int(p.registrable().size())}};
}

} // namespace

// Shared with the history operations of ops_events.cpp.
QJsonObject callRecordJson(const CallRecord& r)
{
    // Indexed by the enum's numeric value, so the names must stand in the order of the
    // enumerators. A new direction needs a name here too, or the lookup reads past the end of the
    // array.
    static const char* const directions[] = {"inbound", "outbound", "internal"};
    // missed and notConnected are worked out by the record's own methods and are not stored
    // fields, so a script sees the same verdict as other code that calls them.
    return {{"id", r.id}, {"startedAt", time(r.startedAt)}, {"duration", qint64(r.duration.count())},
            {"direction", directions[int(r.direction)]}, {"number", r.number}, {"serviceCode", text(r.serviceCode)},
            {"answered", r.answered}, {"answeredByName", text(r.answeredByName)}, {"myExtension", text(r.myExtension)},
            {"originName", text(r.originName)}, {"active", r.active}, {"outcome", r.outcome},
            {"recordings", strings(r.recordings)}, {"ai", r.ai}, {"roomId", text(r.roomId)},
            {"ourNumber", text(r.ourNumber)}, {"inboundDid", text(r.inboundDid)}, {"missed", r.isMissed()},
            {"notConnected", text(r.notConnected())}};
}

namespace {

QJsonObject toJson(const Colleague& c)
{
    // Same rule as for the call directions: one name per enumerator, in the enum's order, because
    // the numeric value is the index.
    static const char* const presences[] = {"available", "occupied", "busy", "dnd", "ringing", "offline", "unknown"};
    return {{"extension", c.extension}, {"username", c.username}, {"displayName", c.displayName},
            {"presence", presences[int(c.presence)]}, {"avatarVersion", c.avatarVersion}, {"lastSeenAt", c.lastSeenAt}};
}

QJsonObject toJson(const LiveCall& c)
{
    // A call without a valid start time prints null for startedAt.
    return {{"id", c.id}, {"number", c.number}, {"name", c.name}, {"startedAt", time(c.startedAt)}, {"app", c.app}};
}

QJsonObject toJson(const Room& r)
{
    // Participants carry their own talk spans. Each span becomes a two-element array of start and
    // end instead of an object, and a bound without a valid time is null, so the pair keeps its
    // length.
    const QJsonArray people = list(r.participants, [](const RoomParticipant& p) {
        const QJsonArray talk = list(p.talk, [](const TalkSpan& s) { return QJsonArray{time(s.start), time(s.end)}; });
        return QJsonObject{{"id", p.id}, {"number", p.number}, {"name", p.name}, {"extension", p.extension},
                           {"you", p.you}, {"host", p.host}, {"muted", p.muted}, {"talking", p.talking},
                           {"joinedAt", time(p.joinedAt)}, {"leftAt", time(p.leftAt)}, {"talk", talk}};
    });
    // A recording's tracks are reduced to the participant of each track; other track data is left
    // out of the output.
    const QJsonArray recordings = list(r.recordings, [](const RoomRecording& rec) {
        return QJsonObject{{"id", rec.id}, {"startedAt", time(rec.startedAt)}, {"duration", qint64(rec.duration.count())},
                           {"tracks", list(rec.tracks, [](const RoomTrack& t) { return QJsonValue(t.participant); })}};
    });
    return {{"id", r.id}, {"name", r.name}, {"startedAt", time(r.startedAt)}, {"endedAt", time(r.endedAt)},
            {"recording", r.recording}, {"host", r.host}, {"callIds", strings(r.callIds.values())},
            {"canRecord", r.canRecord}, {"mustRecord", r.mustRecord}, {"participants", people}, {"recordings", recordings}};
}

QJsonObject toJson(const Transcript& t)
{
    // done, available and pending are asked of the transcript and not derived here from status, so
    // the rules for reading a status stay in the model.
    return {{"mode", t.mode}, {"status", t.status}, {"reason", t.reason}, {"estimate", number(t.estimate)},
            {"speakers", list(t.speakers, [](const TranscriptSpeaker& s) {
                 return QJsonObject{{"key", s.key}, {"number", s.number}, {"name", s.name}, {"extension", s.extension}};
             })},
            {"lines", list(t.lines, [](const TranscriptLine& l) {
                 // count() gives the plain number in the duration's own unit. The keys promise
                 // milliseconds, so a change of that unit in the model would need a conversion
                 // here.
                 return QJsonObject{{"speaker", l.speaker}, {"startMs", qint64(l.start.count())},
                                    {"endMs", qint64(l.end.count())}, {"text", l.text}};
             })},
            {"summary", t.summary}, {"summaryStatus", t.summaryStatus},
            {"actions", list(t.actions, [](const TranscriptAction& a) {
                 // An action may have no position in the call; it then prints null, which keeps it
                 // apart from an action at position 0. Chapters below have a position in any case.
                 return QJsonObject{{"at", a.at ? QJsonValue(qint64(a.at->count())) : QJsonValue()}, {"what", a.what}, {"who", a.who}};
             })},
            {"chapters", list(t.chapters, [](const TranscriptChapter& c) {
                 return QJsonObject{{"at", qint64(c.at.count())}, {"title", c.title}};
             })},
            {"done", t.done()}, {"available", t.available()}, {"pending", t.pending()}};
}

QJsonObject toJson(const Voicemail& v)
{
    // Besides the isNew flag, the output lists who listened and when, one entry per listen, in the
    // order the model holds them.
    return {{"id", v.id}, {"callerNumber", v.callerNumber}, {"callerName", v.callerName}, {"timestamp", time(v.timestamp)},
            {"duration", qint64(v.duration.count())}, {"isNew", v.isNew}, {"mailboxName", v.mailboxName},
            {"mailbox", v.mailbox}, {"callId", v.callId}, {"shareId", v.shareId}, {"internal", v.internal},
            {"callerLabel", v.callerLabel},
            {"listenedBy", list(v.listenedBy, [](const VoicemailListen& l) {
                 return QJsonObject{{"at", time(l.at)}, {"name", l.name}, {"username", l.username}};
             })}};
}

QJsonObject toJson(const PhoneCode& c)
{
    return {{"code", c.code}, {"dial", c.dial}, {"name", c.name}, {"description", c.description},
            {"number", c.number}, {"label", c.label}};
}

QJsonObject toJson(const SignedInDevices& d)
{
    // The list comes with the account's rules (canAdd, canSignOut, limit), so one answer shows
    // both the devices and what may be done with them. The sign-out operations print this same
    // model.
    return {{"devices", list(d.devices, [](const SignedInDevice& x) {
                 return QJsonObject{{"id", x.id}, {"name", x.name}, {"platform", x.platform}, {"appVersion", x.appVersion},
                                    {"ip", x.ip}, {"createdAt", time(x.createdAt)}, {"lastSeenAt", time(x.lastSeenAt)},
                                    {"current", x.current}, {"managed", x.managed}};
             })},
            {"signOutOthersAt", time(d.signOutOthersAt)}, {"canAdd", d.canAdd}, {"canSignOut", d.canSignOut}, {"limit", d.limit}};
}

// The items are JSON already; the identity lambda only turns the QList into a QJsonArray and
// leaves their content untouched. It serves the endpoints whose answers have no typed model here.
QJsonArray objects(const QList<QJsonObject>& l) { return list(l, [](const QJsonObject& o) { return o; }); }

// Shared by chat-inbox and chat-start-channels, so both print a channel in the same shape.
QJsonArray channels(const QList<StartChannel>& l)
{
    return list(l, [](const StartChannel& c) { return QJsonObject{{"id", c.id}, {"name", c.name}}; });
}

// ---------------------------------------------------------------- plumbing

// The client for --server (made a base address), signed in with `token` when there is one;
// fails the run when the address is not usable. Lives until the program exits.
KivoApi* client(kivoctl::Invocation& ctl, std::optional<QString> token = std::nullopt)
{
    QString server;
    try {
        // --server does not go through need(): whatever option() gives for a missing one is handed
        // to normalizeServer, and its FormatError becomes the message of the failed run.
        server = KivoApi::normalizeServer(ctl.option(u"server"_s));
    } catch (const FormatError& e) {
        ctl.fail(e.message());
    }
    // Copied into the lambda below because the client can ask for the language later, when this
    // function's locals are gone.
    const QString language = ctl.option(u"language"_s, u"en"_s);
    return new KivoApi(server, std::move(token), [language] { return language; });
}

// The client of a signed-in device: its token comes from KIVO_TOKEN or stdin.
KivoApi* signedIn(kivoctl::Invocation& ctl)
{
    // The client comes back as a raw pointer on the heap since the operations return before the
    // answer arrives. In signedIn(ctl)->call(need(...)) the client is made first, so the server
    // address and token are handled before a missing option is reported.
    return client(ctl, ctl.secret("KIVO_TOKEN", "token"));
}

// Every request's outcome in this file passes through here. T is named by the caller because it
// cannot be deduced from the callback's type, while F is deduced from describe, which turns the
// decoded value into the JSON to print.
template <typename T, typename F>
ApiCallback<T> print(kivoctl::Invocation& ctl, F describe)
{
    // ctl is held by reference, so it has to outlive the request; describe is copied, so a lambda
    // made inside an operation may go out of scope before the answer.
    return [&ctl, describe](ApiResult<T> r) {
        // A failed request ends the run with both the message and the status. The value is read
        // only past this test.
        if (!r)
            return ctl.fail(r.error().message(), r.error().status());
        ctl.done(describe(r.value()));
    };
}

// The types live in kivo::api but the toJson overloads do not, so they are found by ordinary
// lookup from this spot. An overload for a new model must therefore be declared above this
// template; one added further down would not be seen.
template <typename T>
ApiCallback<T> printModel(kivoctl::Invocation& ctl)
{
    return print<T>(ctl, [](const T& v) { return QJsonValue(toJson(v)); });
}

// T is the element type, not the list: printList<Room> makes a callback for QList<Room>. An empty
// answer prints [] and counts as success.
template <typename T>
ApiCallback<QList<T>> printList(kivoctl::Invocation& ctl)
{
    return print<QList<T>>(ctl, [](const QList<T>& l) { return QJsonValue(list(l, [](const T& v) { return toJson(v); })); });
}

// For calls whose success carries no data. The object gives scripts something to parse; on an
// error print() fails the run and it does not appear.
ApiCallback<Done> printDone(kivoctl::Invocation& ctl)
{
    return print<Done>(ctl, [](const Done&) { return QJsonValue(QJsonObject{{"ok", true}}); });
}

// key is kept as a bare pointer until the answer arrives, so it must be a string literal or
// something else that lives as long.
ApiCallback<QString> printText(kivoctl::Invocation& ctl, const char* key)
{
    return print<QString>(ctl, [key](const QString& s) { return QJsonValue(QJsonObject{{QLatin1String(key), s}}); });
}

// Tests that the option was given and does not look at its text. Code after a failed check here
// and in the helpers below counts on fail() ending the run, since no return follows. When a call
// has several need() arguments, which missing one is reported first is not fixed.
QString need(kivoctl::Invocation& ctl, const QString& name)
{
    if (!ctl.hasOption(name))
        ctl.fail(u"Missing option --%1"_s.arg(name));
    return ctl.option(name);
}

// A missing option gives the fallback; one that is present but does not parse fails the run. So
// "12" gives 12 and "-5" gives -5, while "3.5", "abc" or a number beyond 64 bits is refused.
qint64 whole(kivoctl::Invocation& ctl, const QString& name, qint64 fallback)
{
    if (!ctl.hasOption(name))
        return fallback;
    bool ok = false;
    const qint64 v = ctl.option(name).toLongLong(&ok);
    if (!ok)
        ctl.fail(u"--%1 must be a whole number"_s.arg(name));
    return v;
}

// The option must be present, and case does not matter: "ON" gives true. Any text outside the four
// accepted words gives false without an error, so "off", "0" and "maybe" all mean no.
bool yes(kivoctl::Invocation& ctl, const QString& name)
{
    const QString v = need(ctl, name).toLower();
    return v == "true"_L1 || v == "1"_L1 || v == "yes"_L1 || v == "on"_L1;
}

// Used by both ways of signing in, so a device that was given no name signs in as kivoctl.
QString deviceName(kivoctl::Invocation& ctl) { return ctl.option(u"device-name"_s, u"kivoctl"_s); }

} // namespace

// ---------------------------------------------------------------- address helpers

KIVOCTL_OPERATION(normalize_server, "normalize-server", "ADDRESS: the base address made from what a user typed")
{
    // Works on the text alone, with no client and no token. value(0) gives an empty string when no
    // argument was typed, and that text takes the same path as any other input.
    try {
        ctl.done(QJsonObject{{"server", KivoApi::normalizeServer(ctl.args.value(0))}});
    } catch (const FormatError& e) {
        ctl.fail(e.message());
    }
}

KIVOCTL_OPERATION(parse_link, "parse-link", "TEXT: the server and code of a kivo://provision link, or null")
{
    // Text that is not such a link is an answer and not a failure: the run ends through done()
    // with null, so a caller has to look at the output and not just at success.
    const auto link = ProvisioningLink::tryParse(ctl.args.value(0));
    ctl.done(link ? QJsonValue(QJsonObject{{"server", link->server}, {"code", link->code}}) : QJsonValue());
}

KIVOCTL_OPERATION(avatar_url, "avatar-url", "--server --username --version: a picture's address")
{
    // The client is made without a token, as only an address is built. A missing --version counts
    // as 0.
    ctl.done(QJsonObject{{"url", client(ctl)->avatarUrl(need(ctl, u"username"_s), whole(ctl, u"version"_s, 0))}});
}

KIVOCTL_OPERATION(recording_audio_path, "recording-audio-path", "--call ID --recording R: a call recording's path")
{
    // The path builders are static, so this and the four operations below need neither --server
    // nor a token. They print a path without the server's address in front of it.
    ctl.done(QJsonObject{{"path", KivoApi::recordingAudioPath(need(ctl, u"call"_s), need(ctl, u"recording"_s))}});
}
KIVOCTL_OPERATION(room_recording_audio_path, "room-recording-audio-path", "--room ID --recording ID: a room recording's path")
{
    ctl.done(QJsonObject{{"path", KivoApi::roomRecordingAudioPath(need(ctl, u"room"_s), need(ctl, u"recording"_s))}});
}
KIVOCTL_OPERATION(voicemail_audio_path, "voicemail-audio-path", "--id ID: a voicemail's audio path")
{
    ctl.done(QJsonObject{{"path", KivoApi::voicemailAudioPath(need(ctl, u"id"_s))}});
}
KIVOCTL_OPERATION(greeting_audio_path, "voicemail-greeting-audio-path", "--context C --mailbox M --kind K: a greeting's audio path")
{
    // A greeting is picked out by context, mailbox and kind together; remove-voicemail-greeting
    // takes the same three.
    ctl.done(QJsonObject{{"path", KivoApi::voicemailGreetingAudioPath(need(ctl, u"context"_s), need(ctl, u"mailbox"_s), need(ctl, u"kind"_s))}});
}
KIVOCTL_OPERATION(feedback_audio_path, "feedback-audio-path", "--id ID: a feedback recording's audio path")
{
    ctl.done(QJsonObject{{"path", KivoApi::feedbackAudioPath(need(ctl, u"id"_s))}});
}

KIVOCTL_OPERATION(download_audio, "download-audio", "--server (token) --path P --file F: writes a recording")
{
    // --path is passed on as given. The callback's text is printed under "file", so the output
    // shows what the client reports and not simply a copy of the option.
    signedIn(ctl)->downloadAudio(need(ctl, u"path"_s), need(ctl, u"file"_s), printText(ctl, "file"));
}

KIVOCTL_OPERATION(upload_avatar, "upload-avatar", "--server (token) --file PNG: the new picture version")
{
    // Opened before the client is made, so an unreadable file ends the run before the token is
    // asked for.
    QFile f(need(ctl, u"file"_s));
    if (!f.open(QIODevice::ReadOnly))
        ctl.fail(u"Cannot read %1"_s.arg(f.fileName()));
    // The whole file is read into memory, and the bytes are sent as they are without a check of
    // the format. The answer is a bare number, so it is wrapped in an object here.
    signedIn(ctl)->uploadAvatar(f.readAll(), print<qint64>(ctl, [](qint64 v) { return QJsonValue(QJsonObject{{"avatarVersion", v}}); }));
}

// ---------------------------------------------------------------- sign-in and profile

namespace {
// Signing in by password and by code both give a SignIn, so the two operations share this callback
// and print alike.
ApiCallback<SignIn> printSignIn(kivoctl::Invocation& ctl)
{
    // The token itself is never printed: output ends up in logs and terminals.
    return print<SignIn>(ctl, [](const SignIn& s) {
        return QJsonValue(QJsonObject{{"profile", toJson(s.profile)}, {"tokenSet", !s.token.isEmpty()}});
    });
}
} // namespace

KIVOCTL_OPERATION(login, "login", "--server --username (password) [--device-name]")
{
    // Taken before the call below so that a missing --username is reported before the server
    // address is checked and the password is read.
    const QString username = need(ctl, u"username"_s);
    client(ctl)->login(username, ctl.secret("KIVO_PASSWORD", "password"), deviceName(ctl), printSignIn(ctl));
}
KIVOCTL_OPERATION(provision, "provision", "--server --code [--device-name]")
{
    // No password and no token are involved: the code alone is handed over with the device's name.
    client(ctl)->provision(need(ctl, u"code"_s), deviceName(ctl), printSignIn(ctl));
}
KIVOCTL_OPERATION(me, "me", "--server (token)") { signedIn(ctl)->me(printModel<PhoneProfile>(ctl)); }
KIVOCTL_OPERATION(logout, "logout", "--server (token)") { signedIn(ctl)->logout(printDone(ctl)); }
KIVOCTL_OPERATION(update_display_name, "update-display-name", "--server (token) --name N")
{
    // Prints the name the client hands back, which need not be letter for letter the --name that
    // was sent.
    signedIn(ctl)->updateDisplayName(need(ctl, u"name"_s), printText(ctl, "displayName"));
}
KIVOCTL_OPERATION(delete_avatar, "delete-avatar", "--server (token)") { signedIn(ctl)->deleteAvatar(printDone(ctl)); }

// ---------------------------------------------------------------- calls, history, directory

// `history` (one raw page with --offset/--number, or pages through the history provider) is
// in ops_events.cpp.
KIVOCTL_OPERATION(live_calls, "live-calls", "--server (token)") { signedIn(ctl)->liveCalls(printList<LiveCall>(ctl)); }
// The answer is a text printed under "dial". The operation only prints it and places no call
// itself.
KIVOCTL_OPERATION(move_call, "move-call", "--server (token) --id CALL") { signedIn(ctl)->moveCall(need(ctl, u"id"_s), printText(ctl, "dial")); }
KIVOCTL_OPERATION(directory, "directory", "--server (token)")
{
    // The answer holds a live flag beside the people, so printList does not fit and the object is
    // put together here, with each person still going through the shared conversion.
    signedIn(ctl)->directory(print<DirectoryResult>(ctl, [](const DirectoryResult& d) {
        return QJsonValue(QJsonObject{{"live", d.live}, {"people", list(d.people, [](const Colleague& c) { return toJson(c); })}});
    }));
}

// ---------------------------------------------------------------- rooms and transcripts

KIVOCTL_OPERATION(rooms, "rooms", "--server (token)") { signedIn(ctl)->rooms(printList<Room>(ctl)); }
KIVOCTL_OPERATION(room, "room", "--server (token) --room ID") { signedIn(ctl)->room(need(ctl, u"room"_s), printModel<Room>(ctl)); }
KIVOCTL_OPERATION(merge_calls, "merge-calls", "--server (token) --call ID")
{
    // Takes a single call id and prints the room that results, in the same shape as the room
    // operation.
    signedIn(ctl)->mergeCalls(need(ctl, u"call"_s), printModel<Room>(ctl));
}
KIVOCTL_OPERATION(room_end, "room-end", "--server (token) --room ID") { signedIn(ctl)->roomEnd(need(ctl, u"room"_s), printDone(ctl)); }
KIVOCTL_OPERATION(room_record, "room-record", "--server (token) --room ID --on true|false")
{
    // --on goes through yes(), so it must be given, and turning recording off takes an explicit
    // value such as "--on false".
    signedIn(ctl)->roomRecord(need(ctl, u"room"_s), yes(ctl, u"on"_s), printDone(ctl));
}
KIVOCTL_OPERATION(room_remove, "room-remove", "--server (token) --room ID --participant ID")
{
    signedIn(ctl)->roomRemove(need(ctl, u"room"_s), need(ctl, u"participant"_s), printDone(ctl));
}
KIVOCTL_OPERATION(room_mute, "room-mute", "--server (token) --room ID --participant ID --muted true|false")
{
    // One operation covers both directions: "--muted true" mutes and "--muted false" unmutes.
    signedIn(ctl)->roomMute(need(ctl, u"room"_s), need(ctl, u"participant"_s), yes(ctl, u"muted"_s), printDone(ctl));
}
KIVOCTL_OPERATION(room_add, "room-add", "--server (token) --room ID --number N")
{
    signedIn(ctl)->roomAdd(need(ctl, u"room"_s), need(ctl, u"number"_s), printModel<Room>(ctl));
}
KIVOCTL_OPERATION(room_again, "room-again", "--server (token) --room ID --number N...")
{
    // options() collects the repeated --number values into a list. Unlike need() it does not
    // insist on one, so leaving them out is not refused here.
    signedIn(ctl)->roomAgain(need(ctl, u"room"_s), ctl.options(u"number"_s), printModel<Room>(ctl));
}
KIVOCTL_OPERATION(room_join, "room-join", "--server (token) --room ID") { signedIn(ctl)->roomJoin(need(ctl, u"room"_s), printModel<Room>(ctl)); }
KIVOCTL_OPERATION(transcript, "transcript", "--server (token) --kind K --id ID")
{
    // Prints the transcript as it stands. Its done and pending fields let a script that used
    // request-transcript ask again later and see how far it is.
    signedIn(ctl)->transcript(need(ctl, u"kind"_s), need(ctl, u"id"_s), printModel<Transcript>(ctl));
}
KIVOCTL_OPERATION(request_transcript, "request-transcript", "--server (token) --kind K --id ID")
{
    signedIn(ctl)->requestTranscript(need(ctl, u"kind"_s), need(ctl, u"id"_s), printModel<Transcript>(ctl));
}

// ---------------------------------------------------------------- voicemail and feedback

KIVOCTL_OPERATION(voicemails, "voicemails", "--server (token)") { signedIn(ctl)->voicemails(printList<Voicemail>(ctl)); }
KIVOCTL_OPERATION(voicemail_action, "voicemail-action", "--server (token) --id ID --action A")
{
    // The action's text goes to the client unchecked; no list of allowed actions is kept here.
    signedIn(ctl)->voicemailAction(need(ctl, u"id"_s), need(ctl, u"action"_s), printDone(ctl));
}
KIVOCTL_OPERATION(greeting_mailboxes, "voicemail-greeting-mailboxes", "--server (token)")
{
    // Mailboxes have no typed model here and are printed with whatever keys the decoded objects
    // have.
    signedIn(ctl)->voicemailGreetingMailboxes(print<QList<QJsonObject>>(ctl, [](const QList<QJsonObject>& l) { return QJsonValue(objects(l)); }));
}
KIVOCTL_OPERATION(remove_greeting, "remove-voicemail-greeting", "--server (token) --context C --mailbox M --kind K")
{
    signedIn(ctl)->removeVoicemailGreeting(need(ctl, u"context"_s), need(ctl, u"mailbox"_s), need(ctl, u"kind"_s), printDone(ctl));
}
KIVOCTL_OPERATION(feedback_json, "feedback-json", "--server (token)")
{
    // The decoded object is printed whole, without picking or renaming keys.
    signedIn(ctl)->feedbackJson(print<QJsonObject>(ctl, [](const QJsonObject& o) { return QJsonValue(o); }));
}
KIVOCTL_OPERATION(feedback_action, "feedback-action", "--server (token) --id ID --action A")
{
    signedIn(ctl)->feedbackAction(need(ctl, u"id"_s), need(ctl, u"action"_s), printDone(ctl));
}

// ---------------------------------------------------------------- status, codes, devices

KIVOCTL_OPERATION(own_status, "own-status", "--server (token)")
{
    // until goes into the JSON as the model holds it, without the ISO formatting that time() gives
    // to other moments.
    signedIn(ctl)->ownStatus(print<OwnStatus>(ctl, [](const OwnStatus& s) { return QJsonValue(QJsonObject{{"status", s.status}, {"until", s.until}}); }));
}
KIVOCTL_OPERATION(set_status, "set-status", "--server (token) --status S [--minutes N]")
{
    // A missing --minutes is passed on as 0.
    signedIn(ctl)->setStatus(need(ctl, u"status"_s), int(whole(ctl, u"minutes"_s, 0)), printDone(ctl));
}
KIVOCTL_OPERATION(phone_codes, "phone-codes", "--server (token)") { signedIn(ctl)->phoneCodes(printList<PhoneCode>(ctl)); }
KIVOCTL_OPERATION(devices, "devices", "--server (token)") { signedIn(ctl)->devices(printModel<SignedInDevices>(ctl)); }
KIVOCTL_OPERATION(add_device_code, "add-device-code", "--server (token)")
{
    // link() is worked out from the model at print time, so it goes with the code and server
    // printed beside it.
    signedIn(ctl)->addDeviceCode(print<AddDeviceCode>(ctl, [](const AddDeviceCode& c) {
        return QJsonValue(QJsonObject{{"code", c.code}, {"server", c.server}, {"expiresAt", time(c.expiresAt)}, {"link", c.link()}});
    }));
}
KIVOCTL_OPERATION(sign_out_device, "sign-out-device", "--server (token) --device ID")
{
    // Prints the device list the call returns, so the effect shows without a separate devices run.
    signedIn(ctl)->signOutDevice(need(ctl, u"device"_s), printModel<SignedInDevices>(ctl));
}
KIVOCTL_OPERATION(sign_out_others, "sign-out-other-devices", "--server (token)")
{
    signedIn(ctl)->signOutOtherDevices(printModel<SignedInDevices>(ctl));
}

// ---------------------------------------------------------------- inbox

KIVOCTL_OPERATION(chat_inbox, "chat-inbox", "--server (token)")
{
    // Conversations pass through as raw objects while start channels are typed, which is why each
    // list has its own helper.
    signedIn(ctl)->chatInbox(print<ChatInbox>(ctl, [](const ChatInbox& i) {
        return QJsonValue(QJsonObject{{"conversations", objects(i.conversations)}, {"startChannels", channels(i.startChannels)}});
    }));
}
KIVOCTL_OPERATION(chat_start_channels, "chat-start-channels", "--server (token)")
{
    signedIn(ctl)->chatStartChannels(print<QList<StartChannel>>(ctl, [](const QList<StartChannel>& l) { return QJsonValue(channels(l)); }));
}
KIVOCTL_OPERATION(chat_start, "chat-start", "--server (token) --username U...")
{
    // Repeated --username options become one list, and the answer is a single id. The list is not
    // checked for being empty here.
    signedIn(ctl)->chatStart(ctl.options(u"username"_s), printText(ctl, "id"));
}
KIVOCTL_OPERATION(chat_start_in_channel, "chat-start-in-channel", "--server (token) --channel ID --external NUMBER")
{
    signedIn(ctl)->chatStartInChannel(need(ctl, u"channel"_s), need(ctl, u"external"_s), printText(ctl, "id"));
}
KIVOCTL_OPERATION(chat_page, "chat-page", "--server (token) --conversation ID [--before N] [--around N] [--at N]")
{
    // Filled by position, so the order before, around, at must match the struct's fields. An
    // option left out counts as 0. As this stands ahead of signedIn(), a malformed number ends the
    // run before the token is read.
    const ChatPageQuery q{whole(ctl, u"before"_s, 0), whole(ctl, u"around"_s, 0), whole(ctl, u"at"_s, 0)};
    signedIn(ctl)->chatPage(need(ctl, u"conversation"_s), print<ChatPage>(ctl, [](const ChatPage& p) {
        // newer and older are null when the page gives no position on that side. The query q comes
        // after the callback in the argument list.
        return QJsonValue(QJsonObject{{"anchor", number(p.anchor)}, {"messages", objects(p.messages)},
                                      {"newer", p.newer ? QJsonValue(*p.newer) : QJsonValue()},
                                      {"older", p.older ? QJsonValue(*p.older) : QJsonValue()}});
    }), q);
}
KIVOCTL_OPERATION(chat_send, "chat-send", "--server (token) --conversation ID --text T")
{
    // The answer is the new message's number, printed as {"id": ...}.
    signedIn(ctl)->chatSend(need(ctl, u"conversation"_s), need(ctl, u"text"_s),
                          print<qint64>(ctl, [](qint64 id) { return QJsonValue(QJsonObject{{"id", id}}); }));
}
KIVOCTL_OPERATION(chat_read, "chat-read", "--server (token) --conversation ID")
{
    signedIn(ctl)->chatRead(need(ctl, u"conversation"_s), printDone(ctl));
}
KIVOCTL_OPERATION(chat_save_draft, "chat-save-draft", "--server (token) --conversation ID --text T")
{
    // The text is read with option() and not need(), so unlike in chat-send a missing --text does
    // not stop the run.
    signedIn(ctl)->chatSaveDraft(need(ctl, u"conversation"_s), ctl.option(u"text"_s), printDone(ctl));
}
KIVOCTL_OPERATION(chat_search, "chat-search", "--server (token) --conversation ID --text T")
{
    // Hits are printed as raw objects, like the messages of chat-page.
    signedIn(ctl)->chatSearch(need(ctl, u"conversation"_s), need(ctl, u"text"_s),
                            print<QList<QJsonObject>>(ctl, [](const QList<QJsonObject>& l) { return QJsonValue(objects(l)); }));
}
KIVOCTL_OPERATION(chat_days, "chat-days", "--server (token) --conversation ID --from SECS --to SECS [--offset MINUTES]")
{
    // The bounds are seconds since 1970 began in UTC, so 86400 is the start of 2 January 1970
    // there, and a bound left out counts as 0. The offset is in minutes: 210 is three and a half
    // hours.
    signedIn(ctl)->chatDays(need(ctl, u"conversation"_s), QDateTime::fromSecsSinceEpoch(whole(ctl, u"from"_s, 0)),
                          QDateTime::fromSecsSinceEpoch(whole(ctl, u"to"_s, 0)), std::chrono::minutes(whole(ctl, u"offset"_s, 0)),
                          print<QSet<qint64>>(ctl, [](const QSet<qint64>& days) {
                              // A QSet has no fixed order, so the days are copied into a list and
                              // sorted; otherwise the same answer could print differently from run
                              // to run.
                              QList<qint64> sorted(days.begin(), days.end());
                              std::sort(sorted.begin(), sorted.end());
                              return QJsonValue(list(sorted, [](qint64 d) { return QJsonValue(d); }));
                          }));
}
