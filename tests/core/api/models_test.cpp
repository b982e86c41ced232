/*
 * Checks how JSON from the server becomes the client's values: tests pass objects written inline
 * through obj() to a fromJson or a free reader, then compare fields or expect FormatError. The
 * reading tests show which odd entries are skipped, turned into text or replaced by a default, and
 * the tables of broken objects show which ones fail the whole read. Readers that convert server
 * times to local ones are given a fixed local time, so the expected seconds are exact. The last
 * test sends huge numbers through several readers and expects them clamped. The tests share no
 * state and can run in any order.
 */
#include "core/api/account_models.h"
#include "core/api/call_record.h"
#include "core/api/directory_models.h"
#include "core/api/json_read.h"
#include "core/api/room.h"
#include "core/api/transcript.h"
#include "json_fixture.h"

#include <gtest/gtest.h>

using namespace kivo::api;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(Colleague, PresenceFollowsTheStatusSetByHand)
{
    // The status set by hand changes a known presence but does not rescue an unknown one:
    // "offline" with "dnd" gives dnd, while "Available", wrong in case, stays unknown with the
    // same status. A status of "busy" turns available into occupied, yet leaves a presence of busy
    // alone.
    struct Case {
        const char* json;
        Presence expected;
    } cases[] = {
        {R"({"presence": "available", "status": "busy"})", Presence::occupied},
        {R"({"presence": "busy", "status": "busy"})", Presence::busy},
        {R"({"presence": "offline", "status": "dnd"})", Presence::dnd},
        {R"({"presence": "Available", "status": "dnd"})", Presence::unknown},
        {R"({"status": "dnd"})", Presence::unknown},
        {R"({"presence": "ringing"})", Presence::ringing},
        {R"({"presence": "occupied", "status": "available"})", Presence::occupied},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presenceOf(obj(c.json)), c.expected) << c.json;
}

TEST(Colleague, ReadsAndRejects)
{
    // avatarVersion is left out and defaults to 0. The lastSeenAt of -1 is kept as a plain number,
    // unlike the times of a Room, where zero and negative values read as no time.
    const Colleague c = Colleague::fromJson(obj(
        R"({"extensionId": 3, "extension": "103", "username": "m", "displayName": "M", "presence": "available", "lastSeenAt": -1})"));
    EXPECT_EQ(c.extension, u"103"_s);
    EXPECT_EQ(c.presence, Presence::available);
    EXPECT_EQ(c.avatarVersion, 0);
    EXPECT_EQ(c.lastSeenAt, -1);

    // The rows lack extensionId, give it as text or as a fraction, lack extension, or give
    // presence as a number. A presence of the wrong type fails the read, whereas presenceOf maps
    // unfamiliar text to unknown.
    const char* const broken[] = {
        R"({"extension": "103", "username": "m", "displayName": "M"})",
        R"({"extensionId": "3", "extension": "103", "username": "m", "displayName": "M"})",
        R"({"extensionId": 3.5, "extension": "103", "username": "m", "displayName": "M"})",
        R"({"extensionId": 3, "username": "m", "displayName": "M"})",
        R"({"extensionId": 3, "extension": "103", "username": "m", "displayName": "M", "presence": 1})",
    };
    for (const char* json : broken)
        EXPECT_THROW(Colleague::fromJson(obj(json)), FormatError) << json;
}

TEST(LiveCall, StartsAtTheReceiveTimeLessTheServersSeconds)
{
    const QDateTime received = QDateTime::fromSecsSinceEpoch(1'000'000);
    const LiveCall c = LiveCall::fromJson(obj(R"({"id": "c1", "number": "0912", "seconds": 75.9, "app": true})"), received);
    // The fraction is dropped before subtracting: 1,000,000 - 75 = 999,925. Taking off 75.9 would
    // land in second 999,924.
    EXPECT_EQ(c.startedAt.toSecsSinceEpoch(), 1'000'000 - 75);
    EXPECT_TRUE(c.app);
    // Without seconds the call counts as started on receipt. The number may be missing too, but id
    // is required and must be text.
    const LiveCall bare = LiveCall::fromJson(obj(R"({"id": "c2"})"), received);
    EXPECT_EQ(bare.startedAt, received);
    EXPECT_FALSE(bare.app);
    EXPECT_THROW(LiveCall::fromJson(obj(R"({"number": "1"})"), received), FormatError);
    EXPECT_THROW(LiveCall::fromJson(obj(R"({"id": 5})"), received), FormatError);
}

TEST(Room, ReadsPeopleRecordingsAndTimes)
{
    // Good values are mixed with odd ones here. In talk, the entry with three numbers and the bare
    // text are dropped because they are not pairs, and the bare 3 among the tracks is dropped as
    // well.
    const Room r = Room::fromJson(obj(R"({
      "id": 42, "name": "Sync", "kind": null, "owner": "sara", "startedAt": 0, "endedAt": 1700000000.5, "recording": true,
      "you": {"host": true, "callIds": [1765000001.11, "x"], "canRecord": true},
      "participants": [
        {"id": "p1", "you": true, "joinedAt": 1700000000, "talk": [[1700000000000, 1700000005000], [1, 2, 3], "junk"]},
        {"id": 7, "number": "0912", "muted": true}
      ],
      "recordings": [{"id": "r1", "startedAt": -5, "duration": 12.9, "tracks": [{"participant": "p1", "offsetMs": 5}, 3, {"participant": 7}]}]
    })"));
    EXPECT_EQ(r.id, u"42"_s);
    // A time of 0 means no time, as does the recording's -5 below.
    EXPECT_FALSE(r.startedAt.has_value());
    ASSERT_TRUE(r.endedAt.has_value());
    EXPECT_EQ(r.endedAt->toSecsSinceEpoch(), 1700000000);
    EXPECT_TRUE(r.host);
    EXPECT_TRUE(r.canRecord);
    EXPECT_FALSE(r.mustRecord);
    // A call id sent as a number must become text with its decimals intact; 1765000001.11 has 12
    // significant digits, which a double can hold.
    EXPECT_EQ(r.callIds, (QSet<QString>{u"1765000001.11"_s, u"x"_s}));
    ASSERT_EQ(r.participants.size(), 2);
    const RoomParticipant& me = r.participants[0];
    ASSERT_EQ(me.talk.size(), 1);
    // Talk spans count milliseconds, joinedAt seconds.
    EXPECT_EQ(me.talk[0].start.msecsTo(me.talk[0].end), 5000);
    EXPECT_EQ(me.joinedAt->toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(r.participants[1].id, u"7"_s);
    // others() leaves out the participant marked "you", so p1 is gone and the one with the numeric
    // id remains.
    ASSERT_EQ(r.others().size(), 1);
    EXPECT_EQ(r.others()[0].id, u"7"_s);
    ASSERT_EQ(r.recordings.size(), 1);
    EXPECT_FALSE(r.recordings[0].startedAt.has_value());
    EXPECT_EQ(r.recordings[0].duration.count(), 12);
    // The track of participant 7 counts even without an offsetMs. Its numeric id became text, so
    // trackOf finds it by "7"; an id with no track gives no value instead of failing.
    ASSERT_EQ(r.recordings[0].tracks.size(), 2);
    EXPECT_TRUE(r.recordings[0].trackOf(u"7"_s).has_value());
    EXPECT_FALSE(r.recordings[0].trackOf(u"p9"_s).has_value());

    const Room bare = Room::fromJson(obj(R"({"id": "r"})"));
    EXPECT_FALSE(bare.host || bare.canRecord || bare.mustRecord || bare.recording);
    EXPECT_TRUE(bare.callIds.isEmpty());
}

TEST(Room, AMissingIdReadsAsNull)
{
    // A missing id and an explicit null both become the text "null", neither empty nor a failure.
    // Two participants can therefore carry the same id, so ids are not proof of a distinct person.
    const Room r = Room::fromJson(obj(R"({"name": "no id", "participants": [{"name": "no id either"}, {"id": null}]})"));
    EXPECT_EQ(r.id, u"null"_s);
    ASSERT_EQ(r.participants.size(), 2);
    EXPECT_EQ(r.participants[0].id, u"null"_s);
    EXPECT_EQ(r.participants[1].id, u"null"_s);
}

TEST(Room, BrokenRoomsFailTheRead)
{
    // A bare value in participants or recordings fails the whole room, although junk in talk and
    // tracks is skipped. In talk the line runs between shape and type: an entry of the wrong
    // length is dropped, but a pair holding "a" throws.
    const char* const broken[] = {
        R"({"id": "r", "participants": ["p"]})",
        R"({"id": "r", "recordings": [1]})",
        R"({"id": "r", "participants": [{"id": "p", "talk": [["a", 2]]}]})",
        R"({"id": "r", "startedAt": "yesterday"})",
        R"({"id": "r", "you": []})",
        R"({"id": "r", "kind": 3})",
        R"({"id": "r", "recordings": [{"id": "x", "tracks": [{"participant": "p", "offsetMs": "5"}]}]})",
    };
    for (const char* json : broken)
        EXPECT_THROW(Room::fromJson(obj(json)), FormatError) << json;
}

TEST(Transcript, ClockTimes)
{
    // A time needs two or three parts: 1:02:03 is 1 * 3600 + 2 * 60 + 3 = 3723 and 02:03 is 2 * 60
    // + 3 = 123. Spaces at the ends are ignored. One part, four parts, letters and empty text give
    // no value.
    struct Case {
        const char* text;
        std::optional<int> seconds;
    } cases[] = {{"1:02:03", 3723}, {"02:03", 123}, {" 0:05 ", 5}, {"12", {}}, {"a:b", {}}, {"1:2:3:4", {}}, {"", {}}};
    for (const auto& c : cases) {
        const auto t = clockTime(QString::fromUtf8(c.text));
        EXPECT_EQ(t.has_value(), c.seconds.has_value()) << c.text;
        // A failed EXPECT_EQ does not end the test, so both values are checked before they are
        // dereferenced.
        if (t && c.seconds) {
            EXPECT_EQ(t->count(), *c.seconds) << c.text;
        }
    }
}

TEST(Transcript, ReadsLinesSummaryActionsAndChapters)
{
    const Transcript t = Transcript::fromJson(obj(R"({
      "mode": "on", "status": "done", "summaryStatus": "running", "estimate": 2400, "toman": 2400.5,
      "speakers": [{"key": 0, "name": "Sara", "username": null}],
      "lines": [{"speaker": 0, "startMs": 1500, "endMs": 4000.7, "text": "Hi"}, {}],
      "summary": "S",
      "actions": [{"at": "12", "what": "Call back", "who": "Sara"}, {"at": "0:30", "what": 5}, "junk"],
      "chapters": [{"at": "1:02:03", "title": "End"}, {"at": "12", "title": "Skipped"}, {"at": "a:b"}, 7]
    })"));
    EXPECT_TRUE(t.done());
    // A summary that is running does not make the transcript pending; queued and retry do, as the
    // next test shows.
    EXPECT_FALSE(t.pending());
    EXPECT_TRUE(t.available());
    EXPECT_EQ(t.estimate, 2400);
    // The key was sent as the number 0 and is looked up as text.
    ASSERT_TRUE(t.speaker(u"0"_s).has_value());
    EXPECT_EQ(t.speaker(u"0"_s)->name, u"Sara"_s);
    // The empty object counts as a line, with an empty speaker, so positions in the list match
    // those the server sent.
    ASSERT_EQ(t.lines.size(), 2);
    EXPECT_EQ(t.lines[0].start.count(), 1500);
    EXPECT_EQ(t.lines[0].end.count(), 4000);
    EXPECT_EQ(t.lines[1].speaker, QString());
    // An action whose time cannot be read stays in the list without one: "12" has a single part,
    // so clockTime gives nothing. Only the bare "junk" is dropped, and a numeric what becomes
    // text.
    ASSERT_EQ(t.actions.size(), 2);
    EXPECT_FALSE(t.actions[0].at.has_value());
    EXPECT_EQ(t.actions[1].at->count(), 30);
    EXPECT_EQ(t.actions[1].what, u"5"_s);
    // A chapter must have a readable time, as its field is a plain duration and not an optional.
    // Of the four entries just the first qualifies; "12", "a:b" and the bare 7 are dropped without
    // failing the read.
    ASSERT_EQ(t.chapters.size(), 1);
    EXPECT_EQ(t.chapters[0].at.count(), 3723);
}

TEST(Transcript, StatesAndFailures)
{
    // available needs a mode such as "on" or "auto", so a finished transcript without one is not
    // available. pending looks at both statuses, so done and pending are true together while the
    // summary of a finished transcript is queued or to be retried.
    struct Case {
        const char* json;
        bool available, done, pending;
    } cases[] = {
        {R"({})", false, false, false},
        {R"({"mode": "on", "status": "queued"})", true, false, true},
        {R"({"mode": "auto", "status": "retry"})", true, false, true},
        {R"({"status": "done", "summaryStatus": "queued"})", false, true, true},
        {R"({"status": "done", "summaryStatus": "retry"})", false, true, true},
        {R"({"status": "failed"})", false, false, false},
    };
    for (const auto& c : cases) {
        const Transcript t = Transcript::fromJson(obj(c.json));
        EXPECT_EQ(t.available(), c.available) << c.json;
        EXPECT_EQ(t.done(), c.done) << c.json;
        EXPECT_EQ(t.pending(), c.pending) << c.json;
    }
    EXPECT_EQ(Transcript::fromJson(obj("{}")).status, u"none"_s);
    // estimate takes whole numbers, so 1.5 fails, whereas toman accepted 2400.5 above and fails
    // here because it is text. Lines and speakers must be objects; unlike actions and chapters,
    // they do not skip bare values.
    const char* const broken[] = {R"({"lines": ["x"]})", R"({"speakers": [1]})", R"({"estimate": 1.5})",
                                  R"({"status": 3})", R"({"toman": "x"})"};
    for (const char* json : broken)
        EXPECT_THROW(Transcript::fromJson(obj(json)), FormatError) << json;
}

TEST(Voicemail, ReadsAndShares)
{
    const Voicemail v = Voicemail::fromJson(obj(R"({
      "id": "vm1", "timestamp": 1700000000, "duration": 18.5, "status": "new", "callId": "c1", "internal": true,
      "listenedBy": [{"name": "Sara", "username": "sara", "at": 1700000100}, {}]})"));
    EXPECT_TRUE(v.isNew);
    EXPECT_EQ(v.duration.count(), 18);
    // Without a shareId the callId takes its place. The reads below show that a given shareId wins
    // and that having neither leaves it empty.
    EXPECT_EQ(v.shareId, u"c1"_s);
    ASSERT_EQ(v.listenedBy.size(), 2);
    // An empty listener entry is kept, and its missing time reads as second 0 of the epoch, not as
    // an absent value.
    EXPECT_EQ(v.listenedBy[1].at.toSecsSinceEpoch(), 0);

    EXPECT_EQ(Voicemail::fromJson(obj(R"({"id": "v", "timestamp": 1, "callId": "c", "shareId": "s"})")).shareId, u"s"_s);
    EXPECT_EQ(Voicemail::fromJson(obj(R"({"id": "v", "timestamp": 1})")).shareId, QString());
    EXPECT_FALSE(Voicemail::fromJson(obj(R"({"id": "v", "timestamp": 1, "status": "read"})")).isNew);

    // id and timestamp have no defaults, and id must be text. One bare value among the listeners
    // fails the whole voicemail, though an empty object is accepted.
    const char* const broken[] = {R"({"timestamp": 1})", R"({"id": "v"})", R"({"id": 5, "timestamp": 1})",
                                  R"({"id": "v", "timestamp": 1, "listenedBy": ["x"]})"};
    for (const char* json : broken)
        EXPECT_THROW(Voicemail::fromJson(obj(json)), FormatError) << json;
}

TEST(PhoneCode, DialDefaultsToTheCode)
{
    EXPECT_EQ(PhoneCode::fromJson(obj(R"({"code": "*91"})")).dial, u"*91"_s);
    EXPECT_EQ(PhoneCode::fromJson(obj(R"({"code": "*91", "dial": "*910"})")).dial, u"*910"_s);
    // A name cannot stand in for the code, which is required; dial is the part that may be left
    // out.
    EXPECT_THROW(PhoneCode::fromJson(obj(R"({"name": "x"})")), FormatError);
}

TEST(AddDeviceCode, ExpiryFollowsTheServersClockDifference)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(5'000'000);
    // By the server's clock 1,000,600 - 1,000,000 = 600 seconds remain, so the local expiry is
    // 5,000,000 + 600 = 5,000,600. Working from the difference keeps the wait right when the two
    // clocks disagree.
    const AddDeviceCode skewed = AddDeviceCode::fromJson(
        obj(R"({"code": "123 456", "expiresAt": 1000600, "now": 1000000, "server": ""})"), u"https://kivo.example"_s, now);
    EXPECT_EQ(skewed.expiresAt.toSecsSinceEpoch(), 5'000'600);
    EXPECT_EQ(skewed.server, u"https://kivo.example"_s);
    // The empty server gave way to the address passed in. Both values are percent-encoded, so the
    // slashes of the address and the space in the code cannot break up the query.
    EXPECT_EQ(skewed.link(), u"kivo://provision?server=https%3A%2F%2Fkivo.example&code=123%20456"_s);

    // Without the server's "now" there is no difference to work out, and expiresAt is taken as it
    // stands.
    const AddDeviceCode absolute = AddDeviceCode::fromJson(
        obj(R"({"code": "1", "expiresAt": 1000600, "server": "https://other:8443"})"), u"https://kivo.example"_s, now);
    EXPECT_EQ(absolute.expiresAt.toSecsSinceEpoch(), 1'000'600);
    EXPECT_EQ(absolute.server, u"https://other:8443"_s);
    EXPECT_THROW(AddDeviceCode::fromJson(obj(R"({"code": 5})"), u"s"_s, now), FormatError);
}

TEST(SignedInDevices, ReadsRulesAndWaitingTime)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(5'000'000);
    const SignedInDevices d = SignedInDevices::fromJson(obj(R"({
      "devices": [{"id": "a", "current": true, "createdAt": 0, "lastSeenAt": 1700000000}, "junk", {"id": "b", "managed": true}],
      "signOutOthersAt": 1000100, "now": 1000000, "canAdd": true, "limit": 5})"), now);
    ASSERT_EQ(d.devices.size(), 2);
    // canSignOut is absent from the object and defaults to true; the explicit false further down
    // turns it off.
    EXPECT_TRUE(d.canSignOut);
    EXPECT_TRUE(d.canAdd);
    EXPECT_EQ(d.limit, 5);
    // The wait is 1,000,100 - 1,000,000 = 100 seconds, counted from the local 5,000,000.
    EXPECT_EQ(d.signOutOthersAt->toSecsSinceEpoch(), 5'000'100);
    EXPECT_EQ(d.current()->id, u"a"_s);
    EXPECT_FALSE(d.devices[0].createdAt.has_value());
    EXPECT_TRUE(d.devices[0].lastSeenAt.has_value());
    ASSERT_EQ(d.others().size(), 1);
    EXPECT_TRUE(d.others()[0].managed);

    // A wait exists when signOutOthersAt lies after the server's now: 1001 against 1000 waits,
    // 1000 against 1000 does not. Without now, second 1000 is long past by the local clock. A time
    // sent as text counts as absent and does not fail the read.
    struct Case {
        const char* json;
        bool waits;
    } waits[] = {
        {R"({"signOutOthersAt": 1000, "now": 1000})", false},
        {R"({"signOutOthersAt": 1000})", false},
        {R"({"signOutOthersAt": "1001", "now": 1000})", false},
        {R"({"signOutOthersAt": 1001, "now": 1000})", true},
    };
    for (const auto& c : waits)
        EXPECT_EQ(SignedInDevices::fromJson(obj(c.json), now).signOutOthersAt.has_value(), c.waits) << c.json;
    EXPECT_FALSE(SignedInDevices::fromJson(obj(R"({"canSignOut": false})")).canSignOut);
    // A limit of the wrong type does fail the read. So does a device object with a numeric id,
    // although the bare "junk" in the list above was skipped.
    EXPECT_THROW(SignedInDevices::fromJson(obj(R"({"limit": "5"})")), FormatError);
    EXPECT_THROW(SignedInDevices::fromJson(obj(R"({"devices": [{"id": 5}]})")), FormatError);
}

// Numbers far beyond any real value (a broken or hostile server) are clamped where they are
// read, so nothing later (seconds to milliseconds, a cast to a whole number) overflows.
TEST(ServerNumbers, AreClampedWhereTheyAreRead)
{
    using std::chrono::seconds;
    const seconds longest(json::longestDuration);
    // 4.6e18 fits a 64-bit count of seconds but overflows once multiplied by 1000, so clamping to
    // the integer's own limit would not be enough. Negative durations become 0, and 61.7 is cut to
    // 61.
    const struct {
        const char* json;
        seconds expected;
    } durations[] = {
        {R"({"duration": 1e300})", longest},
        {R"({"duration": 4.6e18})", longest},
        {R"({"duration": -5})", seconds(0)},
        {R"({"duration": 61.7})", seconds(61)},
    };
    for (const auto& c : durations) {
        const QJsonObject o = obj(c.json);
        // The two readers need different fields beside the duration, so each gets its own copy:
        // the call has a numeric id, the voicemail a text one.
        QJsonObject call = o;
        call.insert("id"_L1, 1);
        call.insert("startedAt"_L1, 1700000000);
        EXPECT_EQ(CallRecord::fromJson(call, {}).duration, c.expected) << c.json;
        QJsonObject voicemail = o;
        voicemail.insert("id"_L1, "v"_L1);
        voicemail.insert("timestamp"_L1, 1700000000);
        EXPECT_EQ(Voicemail::fromJson(voicemail).duration, c.expected) << c.json;
        // Converts the expected value, not the one read: this proves that the limit itself
        // survives the step to milliseconds without turning negative.
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(c.expected).count(), 0) << c.json;
    }

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'000'000);
    // The ends have opposite signs, so the difference is even larger than either number. The wait
    // is still cut to longestDuration and counted from the local time.
    const SignedInDevices far = SignedInDevices::fromJson(obj(R"({"signOutOthersAt": 1e300, "now": -1e300})"), now);
    ASSERT_TRUE(far.signOutOthersAt.has_value());
    EXPECT_TRUE(far.signOutOthersAt->isValid());
    EXPECT_EQ(far.signOutOthersAt->toSecsSinceEpoch(), 1'000'000 + json::longestDuration);

    const LiveCall running = LiveCall::fromJson(obj(R"({"id": "c", "seconds": 1e300})"), now);
    EXPECT_EQ(running.startedAt, now.addSecs(-json::longestDuration));

    // Clamping must keep the order of the ends too: sending both to one value would leave a span
    // of no length.
    const RoomParticipant talker = RoomParticipant::fromJson(obj(R"({"id": "p", "talk": [[-1e300, 1e300]]})"));
    ASSERT_EQ(talker.talk.size(), 1);
    EXPECT_TRUE(talker.talk[0].start.isValid());
    EXPECT_TRUE(talker.talk[0].end.isValid());
    EXPECT_LT(talker.talk[0].start, talker.talk[0].end);
}

} // namespace
