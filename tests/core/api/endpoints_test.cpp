// One table over every endpoint: the request it sends (method, path with its encoding, query,
// body) as the server logged it, and what was read from the reply.
#include "api_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace kivo::api;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

using Report = std::function<void(QString)>;

// Turns a result into a one-line summary, or "error: <message>".
template <typename T, typename F>
ApiCallback<T> summarise(Report report, F describe)
{
    // Both callables are captured by value because the reply can arrive after summarise has
    // returned.
    return [report, describe](ApiResult<T> r) {
        // A format error becomes a fixed text, so a row can expect it without depending on how the
        // parser words its message. Other errors keep their message and show up in the comparison
        // with the row's expected summary.
        if (r)
            report(describe(r.value()));
        else if (r.error().kind() == ApiError::Kind::format)
            report(u"format error"_s);
        else
            report(u"error: "_s + r.error().message());
    };
}

// Keeps an unset value apart from zero: an empty optional gives "none", while a stored 0 gives
// "0". The chatPage row expects both in one summary, "older=0 newer=0 anchor=none".
QString opt(const std::optional<qint64>& v) { return v ? QString::number(*v) : u"none"_s; }
// A stored false prints as "0" and true as "1", so false is not confused with a field that was
// never set.
QString opt(const std::optional<bool>& v) { return v ? QString::number(*v) : u"none"_s; }

// For calls whose result carries nothing to compare. "done" shows only that success was reported,
// so such a row proves its request through the checks on the server's log.
ApiCallback<Done> nothing(Report report)
{
    return summarise<Done>(report, [](const Done&) { return u"done"_s; });
}

ApiCallback<Room> roomSummary(Report report)
{
    // Flags print as 0 or 1. The scripted reply {"id": "a/b c"} is expected to give "a/b c
    // people=0 host=0 recording=0", so fields absent from a room reply must read as empty or false
    // instead of failing.
    return summarise<Room>(report, [](const Room& r) {
        return u"%1 people=%2 host=%3 recording=%4"_s.arg(r.id).arg(r.participants.size()).arg(r.host).arg(r.recording);
    });
}

ApiCallback<SignedInDevices> devicesSummary(Report report)
{
    // The current device may be absent, so it is tested before its name is read and gives "none"
    // otherwise.
    return summarise<SignedInDevices>(report, [](const SignedInDevices& d) {
        return u"devices=%1 current=%2"_s.arg(d.devices.size()).arg(d.current() ? d.current()->name : u"none"_s);
    });
}

// An aggregate, so the rows below fill it by position and a new field in the middle would shift
// them all. Failure output uses name to tell apart rows that share a path.
struct Row {
    const char* name;
    const char* method;
    const char* path;  // as sent, with its encoding
    const char* query; // as sent
    // The two empty-looking cases differ: "" demands that nothing was sent, while "{}" demands an
    // empty JSON object.
    const char* body;  // JSON, or "" for an empty body
    // Starts one API call and passes its summary to the report. The loop checks for exactly one
    // logged request, so a row must not chain calls.
    std::function<void(KivoApi&, Report)> run;
    QString expected;  // the summary of what was read
    // Rows leave this out to get the server's own answer. When set, it holds the reply under
    // "json", and the loop adds the path and the number of uses.
    std::optional<QJsonObject> scripted = std::nullopt; // a reply in place of the sample data's
};

class Endpoints : public LocalServerTest {};

// The rows share one server and one client, so state carries over and their order matters. Signing
// out devices takes the count from 3 to 2 to 1, and the room summaries show recording=0 before
// roomRecord and recording=1 after it.
TEST_F(Endpoints, EveryEndpointSendsItsRequestAndReadsItsReply)
{
    // The client for all rows is built from this token. Its device name comes back in the me and
    // devices rows, which still expect "test" after the login and provision rows have signed in as
    // "Box", so those calls must not replace the client's token.
    const QString token = m_server->signIn(); // device "test"
    // Compared in the addDeviceCode row with the address the reply carries.
    const QString server = m_server->address();
    // The history rows capture their own copy of this set. The first call they expect,
    // 09121234567, is not in it.
    const QSet<QString> own{u"101"_s, u"150"_s};
    const Row rows[] = {
        {"login", "POST", "/api/phone/login", "",
         R"({"username": "sara", "password": "sara-pass-4821", "deviceName": "Box", "platform": "linux"})",
         [](KivoApi& a, Report r) {
             // The call passes no platform, yet the expected body has "linux", so the client must
             // add it by itself.
             a.login(u"sara"_s, u"sara-pass-4821"_s, u"Box"_s, summarise<SignIn>(r, [](const SignIn& s) {
                 // Only the presence of the token is summarised, as 1 for a non-empty one, so its
                 // actual text does not matter. Of the two lines, one is expected to count as
                 // registrable.
                 return u"%1 lines=%2 registrable=%3 token=%4"_s.arg(s.profile.username).arg(s.profile.lines.size())
                     .arg(s.profile.registrable().size()).arg(!s.token.isEmpty());
             }));
         },
         u"sara lines=2 registrable=1 token=1"_s},
        {"provision", "POST", "/api/phone/provision", "", R"({"code": "520617", "deviceName": "Box", "platform": "linux"})",
         [](KivoApi& a, Report r) {
             // The code alone selects the account: the reply is expected to name reza although the
             // client is signed in as another user.
             a.provision(u"520617"_s, u"Box"_s, summarise<SignIn>(r, [](const SignIn& s) {
                 return u"%1 %2"_s.arg(s.profile.username, s.profile.deviceName);
             }));
         },
         u"reza Box"_s},
        {"me", "GET", "/api/phone/me", "", "",
         [](KivoApi& a, Report r) {
             a.me(summarise<PhoneProfile>(r, [](const PhoneProfile& p) {
                 // The tenant name and accent colour are read without a check, so the sample
                 // profile must contain both.
                 return u"%1 %2 %3 %4"_s.arg(p.displayName, p.deviceName, *p.tenantName, *p.accentColor);
             }));
         },
         u"Sara Ahmadi test Kivo Sample Co #2f6fed"_s},
        {"updateDisplayName", "POST", "/api/phone/profile", "", R"({"displayName": "Sara A."})",
         [](KivoApi& a, Report r) { a.updateDisplayName(u"Sara A."_s, summarise<QString>(r, [](const QString& s) { return s; })); },
         u"Sara A."_s},
        {"deleteAvatar", "POST", "/api/phone/profile/avatar/delete", "", "{}",
         [](KivoApi& a, Report r) { a.deleteAvatar(nothing(r)); }, u"done"_s},
        {"history", "GET", "/api/phone/history", "offset=0", "",
         [own](KivoApi& a, Report r) {
             // No paging options are passed, yet the query must still carry offset=0.
             a.history(own, summarise<HistoryPageResult>(r, [](const HistoryPageResult& p) {
                 // The page starts at 0 and holds 5 calls, so the next offset is 0 + 5 = 5, the
                 // offset the following row asks for.
                 return u"calls=%1 next=%2 first=%3"_s.arg(p.calls.size()).arg(opt(p.nextOffset), p.calls[0].number);
             }));
         },
         u"calls=5 next=5 first=09121234567"_s},
        {"history by number", "GET", "/api/phone/history", "offset=5&number=%2B98+912", "",
         [own](KivoApi& a, Report r) {
             a.history(own, summarise<HistoryPageResult>(r, [](const HistoryPageResult& p) {
                 // The number "+98 912" must arrive as %2B98+912: a space is sent as a plus, so a
                 // real plus has to be escaped or it would be read as a space. The empty page has
                 // no next offset and gives "none".
                 return u"calls=%1 next=%2"_s.arg(p.calls.size()).arg(opt(p.nextOffset));
             }), {.offset = 5, .number = u"+98 912"_s});
         },
         u"calls=0 next=none"_s},
        {"liveCalls", "GET", "/api/phone/calls", "", "",
         [](KivoApi& a, Report r) {
             a.liveCalls(summarise<QList<LiveCall>>(r, [](const QList<LiveCall>& l) {
                 return u"%1 %2 app=%3"_s.arg(l.size()).arg(l[0].name).arg(l[0].app);
             }));
         },
         u"1 Customer app=0"_s},
        {"liveCalls without calls", "GET", "/api/phone/calls", "", "",
         [](KivoApi& a, Report r) {
             // The scripted reply is an empty object, and a missing list counts as no calls here.
             // The voicemails row near the end expects a format error for the same reply.
             a.liveCalls(summarise<QList<LiveCall>>(r, [](const QList<LiveCall>& l) { return QString::number(l.size()); }));
         },
         u"0"_s, QJsonObject{{"json", QJsonObject{}}}},
        {"history with a broken item fails as a whole", "GET", "/api/phone/history", "offset=0", "",
         [own](KivoApi& a, Report r) {
             // The second scripted call lacks the startedAt that the first one has. Skipping just
             // that item would give "1"; the expected format error shows that the page is rejected
             // instead of silently losing a call.
             a.history(own, summarise<HistoryPageResult>(r, [](const HistoryPageResult& p) { return QString::number(p.calls.size()); }));
         },
         u"format error"_s,
         QJsonObject{{"json", QJsonObject{{"calls", QJsonArray{QJsonObject{{"id", "1"}, {"startedAt", 5}},
                                                               QJsonObject{{"id", "2"}}}}}}}},
        {"moveCall", "POST", "/api/phone/calls/move", "", R"({"id": "1765000100.50"})",
         [](KivoApi& a, Report r) { a.moveCall(u"1765000100.50"_s, summarise<QString>(r, [](const QString& s) { return s; })); },
         u"*911765000100.50"_s},
        {"directory", "GET", "/api/phone/directory", "", "",
         [](KivoApi& a, Report r) {
             a.directory(summarise<DirectoryResult>(r, [](const DirectoryResult& d) {
                 QStringList p;
                 // Presence is printed as the enumerator's number in list order, so reordering the
                 // enum or the sample people changes the expected "0,2,3,4,5".
                 for (const Colleague& c : d.people)
                     p << QString::number(int(c.presence));
                 return u"live=%1 %2"_s.arg(d.live).arg(p.join(u','));
             }));
         },
         u"live=1 0,2,3,4,5"_s},
        {"rooms", "GET", "/api/phone/rooms", "", "",
         [](KivoApi& a, Report r) {
             a.rooms(summarise<QList<Room>>(r, [](const QList<Room>& l) { return u"%1 %2"_s.arg(l.size()).arg(l[0].id); }));
         },
         u"1 room-1"_s},
        {"room", "GET", "/api/phone/rooms/room-1", "", "", [](KivoApi& a, Report r) { a.room(u"room-1"_s, roomSummary(r)); },
         u"room-1 people=2 host=1 recording=0"_s},
        {"room with a slash in its id", "GET", "/api/phone/rooms/a%2Fb%20c", "", "",
         [](KivoApi& a, Report r) { a.room(u"a/b c"_s, roomSummary(r)); }, u"a/b c people=0 host=0 recording=0"_s,
         QJsonObject{{"json", QJsonObject{{"id", "a/b c"}}}}},
        {"mergeCalls", "POST", "/api/phone/rooms/merge", "", R"({"keepCallId": "1765000001.11"})",
         [](KivoApi& a, Report r) {
             a.mergeCalls(u"1765000001.11"_s, summarise<Room>(r, [](const Room& room) {
                 // The one id expected is the call named in keepCallId, so the order in which
                 // several ids would be joined plays no part.
                 return u"host=%1 calls=%2"_s.arg(room.host).arg(room.callIds.values().join(u','));
             }));
         },
         u"host=1 calls=1765000001.11"_s},
        {"roomEnd", "POST", "/api/phone/rooms/a%2Fb/end", "", "", [](KivoApi& a, Report r) { a.roomEnd(u"a/b"_s, nothing(r)); },
         u"done"_s, QJsonObject{{"json", QJsonObject{}}}},
        {"roomRecord", "POST", "/api/phone/rooms/room-1/record", "", R"({"on": true})",
         [](KivoApi& a, Report r) { a.roomRecord(u"room-1"_s, true, nothing(r)); }, u"done"_s},
        {"roomRemove", "POST", "/api/phone/rooms/room-1/participants/p-2/remove", "", "",
         [](KivoApi& a, Report r) { a.roomRemove(u"room-1"_s, u"p-2"_s, nothing(r)); }, u"done"_s},
        {"roomMute", "POST", "/api/phone/rooms/room%201/participants/p%2F2/mute", "", R"({"muted": false})",
         [](KivoApi& a, Report r) { a.roomMute(u"room 1"_s, u"p/2"_s, false, nothing(r)); }, u"done"_s,
         QJsonObject{{"json", QJsonObject{}}}},
        {"roomAdd", "POST", "/api/phone/rooms/room-1/add", "", R"({"number": "09121234567"})",
         [](KivoApi& a, Report r) { a.roomAdd(u"room-1"_s, u"09121234567"_s, roomSummary(r)); },
         u"room-1 people=3 host=1 recording=1"_s},
        {"roomAgain", "POST", "/api/phone/rooms/room-1/again", "", R"({"numbers": ["102", "103"]})",
         [](KivoApi& a, Report r) { a.roomAgain(u"room-1"_s, {u"102"_s, u"103"_s}, roomSummary(r)); },
         u"room-1 people=5 host=1 recording=1"_s},
        {"roomJoin", "POST", "/api/phone/rooms/room-1/join", "", "{}",
         [](KivoApi& a, Report r) { a.roomJoin(u"room-1"_s, roomSummary(r)); }, u"room-1 people=5 host=1 recording=1"_s},
        {"transcript", "GET", "/api/phone/transcripts/call/1765000001.11", "", "",
         [](KivoApi& a, Report r) {
             a.transcript(u"call"_s, u"1765000001.11"_s, summarise<Transcript>(r, [](const Transcript& t) {
                 return u"%1 lines=%2 chapters=%3 actions=%4"_s.arg(t.status).arg(t.lines.size()).arg(t.chapters.size()).arg(t.actions.size());
             }));
         },
         u"done lines=2 chapters=2 actions=1"_s},
        {"requestTranscript", "POST", "/api/phone/transcripts/room/rec%201", "", "{}",
         [](KivoApi& a, Report r) {
             a.requestTranscript(u"room"_s, u"rec 1"_s, summarise<Transcript>(r, [](const Transcript& t) {
                 // The pending flag is checked next to the status text: "queued" must count as
                 // pending and print 1. The id "rec 1" has to be escaped as rec%201 in the path.
                 return u"%1 pending=%2"_s.arg(t.status).arg(t.pending());
             }));
         },
         u"queued pending=1"_s},
        {"voicemails", "GET", "/api/phone/voicemails", "", "",
         [](KivoApi& a, Report r) {
             a.voicemails(summarise<QList<Voicemail>>(r, [](const QList<Voicemail>& l) {
                 // Reads the first two entries, so the sample needs at least two voicemails. The
                 // row runs before voicemailAction sends mark_read, so the new flag is still the
                 // one in the sample data.
                 return u"%1 new=%2 share=%3"_s.arg(l.size()).arg(l[0].isNew).arg(l[1].shareId);
             }));
         },
         u"2 new=1 share=share-20"_s},
        {"voicemailAction", "POST", "/api/phone/voicemails", "", R"({"id": "vm-1", "action": "mark_read"})",
         [](KivoApi& a, Report r) { a.voicemailAction(u"vm-1"_s, u"mark_read"_s, nothing(r)); }, u"done"_s},
        {"voicemailGreetingMailboxes", "GET", "/api/phone/voicemail-greetings", "", "",
         [](KivoApi& a, Report r) {
             a.voicemailGreetingMailboxes(summarise<QList<QJsonObject>>(r, [](const QList<QJsonObject>& l) {
                 // The mailboxes come back as plain JSON objects, so the key is looked up here; a
                 // missing or non-text mailbox would give an empty string and fail the comparison.
                 return u"%1 %2"_s.arg(l.size()).arg(l[0]["mailbox"].toString());
             }));
         },
         u"1 101"_s},
        {"removeVoicemailGreeting", "POST", "/api/phone/voicemail-greetings", "",
         R"({"action": "delete", "context": "default", "mailbox": "101", "kind": "unavail"})",
         [](KivoApi& a, Report r) { a.removeVoicemailGreeting(u"default"_s, u"101"_s, u"unavail"_s, nothing(r)); }, u"done"_s},
        {"feedbackJson", "GET", "/api/phone/feedback", "", "",
         [](KivoApi& a, Report r) {
             // A missing "recordings" key would read as an empty array and print 0, so the
             // expected 1 also proves that the key is there.
             a.feedbackJson(summarise<QJsonObject>(r, [](const QJsonObject& o) { return u"recordings=%1"_s.arg(o["recordings"].toArray().size()); }));
         },
         u"recordings=1"_s},
        {"feedbackAction", "POST", "/api/phone/feedback", "", R"({"id": "fb-1", "action": "mark_read"})",
         [](KivoApi& a, Report r) { a.feedbackAction(u"fb-1"_s, u"mark_read"_s, nothing(r)); }, u"done"_s},
        {"ownStatus", "GET", "/api/phone/status", "", "",
         [](KivoApi& a, Report r) {
             // Has to run before setStatus sends "dnd", since the expected text is the status
             // before that change.
             a.ownStatus(summarise<OwnStatus>(r, [](const OwnStatus& s) { return u"%1 %2"_s.arg(s.status).arg(s.until); }));
         },
         u"available 0"_s},
        {"ownStatus of an empty object", "GET", "/api/phone/status", "", "",
         [](KivoApi& a, Report r) {
             // An empty object must read as "available" with 0 for until, not as a format error.
             a.ownStatus(summarise<OwnStatus>(r, [](const OwnStatus& s) { return u"%1 %2"_s.arg(s.status).arg(s.until); }));
         },
         u"available 0"_s, QJsonObject{{"json", QJsonObject{}}}},
        {"setStatus", "POST", "/api/phone/status", "", R"({"status": "dnd", "minutes": 30})",
         [](KivoApi& a, Report r) { a.setStatus(u"dnd"_s, 30, nothing(r)); }, u"done"_s},
        {"phoneCodes", "GET", "/api/phone/codes", "", "",
         [](KivoApi& a, Report r) {
             // The first code, *91, is also how the moveCall row's expected text begins: *91
             // followed by the call id 1765000100.50.
             a.phoneCodes(summarise<QList<PhoneCode>>(r, [](const QList<PhoneCode>& l) { return u"%1 %2"_s.arg(l.size()).arg(l[0].dial); }));
         },
         u"4 *91"_s},
        {"devices", "GET", "/api/phone/devices", "", "", [](KivoApi& a, Report r) { a.devices(devicesSummary(r)); },
         u"devices=3 current=test"_s},
        {"addDeviceCode", "POST", "/api/phone/devices/code", "", "{}",
         [server](KivoApi& a, Report r) {
             a.addDeviceCode(summarise<AddDeviceCode>(r, [server](const AddDeviceCode& c) {
                 // Whole seconds from now to the expiry, taken when the reply is read, so it is
                 // already a little below the full lifetime.
                 const qint64 left = QDateTime::currentDateTime().secsTo(c.expiresAt);
                 // The window allows for the time the request takes: 597 seconds left passes,
                 // while 590 or 601 fails. The code itself is reduced to its length.
                 return u"digits=%1 sameServer=%2 tenMinutes=%3"_s.arg(c.code.size()).arg(c.server == server).arg(left > 590 && left <= 600);
             }));
         },
         u"digits=6 sameServer=1 tenMinutes=1"_s},
        {"signOutDevice", "POST", "/api/phone/devices/revoke", "", R"({"deviceId": "dev-desk"})",
         [](KivoApi& a, Report r) { a.signOutDevice(u"dev-desk"_s, devicesSummary(r)); }, u"devices=2 current=test"_s},
        {"signOutOtherDevices", "POST", "/api/phone/devices/revoke-others", "", "{}",
         [](KivoApi& a, Report r) { a.signOutOtherDevices(devicesSummary(r)); }, u"devices=1 current=test"_s},
        {"chatInbox", "GET", "/api/phone/inbox/conversations", "", "",
         [](KivoApi& a, Report r) {
             a.chatInbox(summarise<ChatInbox>(r, [](const ChatInbox& i) {
                 // Reads the first start channel, so the sample must offer at least one.
                 return u"%1 %2 %3"_s.arg(i.conversations.size()).arg(i.startChannels[0].id, i.startChannels[0].name);
             }));
         },
         u"3 sms-1 Office SMS"_s},
        {"chatStartChannels", "GET", "/api/phone/inbox/conversations", "", "",
         [](KivoApi& a, Report r) {
             // Sends the same request as chatInbox but hands back only the channels, so both rows
             // expect the same path and the same channel name.
             a.chatStartChannels(summarise<QList<StartChannel>>(r, [](const QList<StartChannel>& l) {
                 return u"%1 %2"_s.arg(l.size()).arg(l[0].name);
             }));
         },
         u"1 Office SMS"_s},
        {"chatStart", "POST", "/api/phone/inbox/conversations", "", R"({"usernames": ["reza"]})",
         [](KivoApi& a, Report r) { a.chatStart({u"reza"_s}, summarise<QString>(r, [](const QString& id) { return id.left(5); })); },
         u"conv-"_s},
        {"chatStartInChannel", "POST", "/api/phone/inbox/conversations", "", R"({"channel": "sms-1", "external": "09121234567"})",
         [](KivoApi& a, Report r) {
             // Only the first five characters of the new conversation's id are compared, as in the
             // chatStart row, so the part after "conv-" may vary.
             a.chatStartInChannel(u"sms-1"_s, u"09121234567"_s, summarise<QString>(r, [](const QString& id) { return id.left(5); }));
         },
         u"conv-"_s},
        {"chatPage", "GET", "/api/phone/inbox/messages", "conversation=conv-1", "",
         [](KivoApi& a, Report r) {
             a.chatPage(u"conv-1"_s, summarise<ChatPage>(r, [](const ChatPage& p) {
                 // With no paging options, the query must hold the conversation alone.
                 return u"%1 older=%2 newer=%3 anchor=%4"_s.arg(p.messages.size()).arg(opt(p.older), opt(p.newer), opt(p.anchor));
             }));
         },
         u"3 older=0 newer=0 anchor=none"_s},
        {"chatPage before and at", "GET", "/api/phone/inbox/messages", "conversation=conv-1&before=3&at=2", "",
         [](KivoApi& a, Report r) {
             // The zero for around has no counterpart in the expected query,
             // "conversation=conv-1&before=3&at=2", so a zero must be left out instead of being
             // sent.
             a.chatPage(u"conv-1"_s, summarise<ChatPage>(r, [](const ChatPage& p) { return QString::number(p.messages.size()); }),
                        {.before = 3, .around = 0, .at = 2});
         },
         u"2"_s},
        {"chatSend", "POST", "/api/phone/inbox/messages", "", R"({"conversation": "conv-1", "body": "Hello & bye"})",
         [](KivoApi& a, Report r) {
             // The ampersand travels unescaped because the text goes in a JSON body, not a query.
             // The exact id 7 is compared, so a row that posts another message before this one
             // could change it.
             a.chatSend(u"conv-1"_s, u"Hello & bye"_s, summarise<qint64>(r, [](qint64 id) { return QString::number(id); }));
         },
         u"7"_s},
        {"chatRead", "POST", "/api/phone/inbox/read", "", R"({"conversation": "conv-1"})",
         [](KivoApi& a, Report r) { a.chatRead(u"conv-1"_s, nothing(r)); }, u"done"_s},
        {"chatSaveDraft", "POST", "/api/phone/inbox/draft", "", R"({"conversation": "conv-1", "body": "later"})",
         [](KivoApi& a, Report r) { a.chatSaveDraft(u"conv-1"_s, u"later"_s, nothing(r)); }, u"done"_s},
        {"chatSearch", "GET", "/api/phone/inbox/search", "conversation=conv-1&q=the+sync%3F", "",
         [](KivoApi& a, Report r) {
             // In the query the space becomes a plus and the question mark %3F, giving
             // the+sync%3F.
             a.chatSearch(u"conv-1"_s, u"the sync?"_s, summarise<QList<QJsonObject>>(r, [](const QList<QJsonObject>& l) {
                 return QString::number(l.size());
             }));
         },
         u"1"_s},
        {"chatDays", "GET", "/api/phone/inbox/days", "conversation=conv-1&from=0&to=4000000000&offset=210", "",
         [](KivoApi& a, Report r) {
             // The upper bound, 4000000000, is above the signed 32-bit limit of 2147483647, so it
             // fails if the seconds are narrowed on the way. The offset of 210 minutes, 3 hours
             // 30, is sent in minutes.
             a.chatDays(u"conv-1"_s, QDateTime::fromSecsSinceEpoch(0), QDateTime::fromSecsSinceEpoch(4'000'000'000),
                        std::chrono::minutes(210), summarise<QSet<qint64>>(r, [](const QSet<qint64>& d) { return QString::number(d.size()); }));
         },
         u"2"_s},
        {"voicemails without voicemails", "GET", "/api/phone/voicemails", "", "",
         [](KivoApi& a, Report r) {
             // Unlike liveCalls, a reply without its list must be reported as a format error and
             // not as an empty mailbox.
             a.voicemails(summarise<QList<Voicemail>>(r, [](const QList<Voicemail>& l) { return QString::number(l.size()); }));
         },
         u"format error"_s, QJsonObject{{"json", QJsonObject{}}}},
        {"logout", "POST", "/api/phone/logout", "", "{}", [](KivoApi& a, Report r) { a.logout(nothing(r)); }, u"done"_s},
    };

    auto api = client(token);
    // A failed ASSERT in the body returns from the whole test and the later rows do not run; a
    // failed EXPECT lets them continue.
    for (const Row& row : rows) {
        // Adds the row's name to each failure in this pass, which would otherwise show only the
        // shared lines below.
        SCOPED_TRACE(row.name);
        // Drops what the sign-in or the previous row left in the log, so that the count of one
        // below refers to this row alone.
        m_server->clearRequests();
        if (row.scripted) {
            // The rows are const, so the path and count are added to a copy.
            QJsonObject script = *row.scripted;
            // The path is given in its encoded form, such as a%2Fb%20c, the same text the log is
            // compared with.
            script["path"] = QString::fromUtf8(row.path);
            // Limits the script to this row. The scripted ownStatus row shares /api/phone/status
            // with setStatus right after it, which expects the sample server's answer.
            script["times"] = 1;
            m_server->script(script);
        }
        // The summary is always delivered as a successful value, since summarise has already
        // turned API errors into text. A row can therefore expect an error in the same way as a
        // normal reply.
        const auto summary = await<QString>([&](ApiCallback<QString> done) {
            // Captured by value, so the callback stays usable after this lambda has returned.
            row.run(*api, [done](QString s) { done(std::move(s)); });
        });
        // Must stop here on failure, because the next line reads through the result.
        ASSERT_TRUE(summary.has_value());
        EXPECT_EQ(summary->value(), row.expected);

        const QJsonArray log = m_server->requests();
        // Exactly one request is allowed, so a repeated or additional one fails too. This is an
        // ASSERT because the first entry is read next.
        ASSERT_EQ(log.size(), 1);
        const QJsonObject req = log[0].toObject();
        EXPECT_EQ(req["method"].toString(), QString::fromUtf8(row.method));
        // Compared without decoding: a%2Fb and a/b would look alike once decoded, although the
        // second is two path segments.
        EXPECT_EQ(req["path"].toString(), QString::fromUtf8(row.path));
        EXPECT_EQ(req["query"].toString(), QString::fromUtf8(row.query));
        const QByteArray sent = req["body"].toString().toUtf8();
        // Tells "no body" from an empty object: roomEnd must send nothing, so a "{}" would fail
        // here, while deleteAvatar must send "{}" and takes the other branch.
        if (*row.body == '\0') {
            EXPECT_TRUE(sent.isEmpty()) << sent.constData();
        } else {
            // Parsing both sides makes key order and spacing irrelevant. A sent body that is not
            // valid JSON parses to a null document, which does not equal the expected object. The
            // raw text is printed on failure.
            EXPECT_EQ(QJsonDocument::fromJson(sent), QJsonDocument::fromJson(row.body)) << sent.constData();
        }
    }
}

} // namespace
