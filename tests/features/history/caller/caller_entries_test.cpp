// Who a caller page's number is (title, line, card label, actions, wash) and what its entries
// show: status in English and Persian, times, talk, the shortened call ID, the voicemail left,
// and a conference's title and line from its room.
#include "features/history/caller/caller_entries.h"
#include "features/history/caller/caller_identity.h"
#include "core/recording/recording_call.h"

#include "../../../core/l10n/locale_guard.h"
#include "../history_fixtures.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace kivo::history::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The user name may be left empty, which makes a colleague who cannot be chatted with. Presence is
// the same for everyone, because the identity tests get its text from available() below.
api::Colleague colleague(const QString& extension, const QString& username, const QString& name)
{
    api::Colleague c;
    c.extension = extension;
    c.username = username;
    c.displayName = name;
    c.presence = api::Presence::available;
    return c;
}

// The code doubles as the dialled string, so the tests do not tell a lookup by one from a lookup
// by the other.
api::PhoneCode code(const QString& c, const QString& name, const QString& description)
{
    api::PhoneCode p;
    p.code = c;
    p.dial = c;
    p.name = name;
    p.description = description;
    return p;
}

// Passed to callerIdentity as the source of the presence text. It ignores the colleague, which
// keeps the expected lines, such as "Ext. 105 · Available", free of the real presence wording.
QString available(const api::Colleague&) { return u"Available"_s; }

} // namespace

TEST(CallerIdentity, WhoTheNumberIs)
{
    // The expected texts are English literals, so the language is pinned for the test's scope.
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    // Two colleagues who differ in one point that matters: the second has no user name, and so
    // gets no message action at all, even with SMS on.
    const QList<api::Colleague> directory{colleague(u"105"_s, u"ali"_s, u"Ali Rezaei"_s), colleague(u"106"_s, {}, u"Desk"_s)};
    const QList<api::PhoneCode> codes{code(u"*97"_s, u"Voicemail"_s, u"Listen to your messages"_s)};
    // The first five fields are the row's name and the inputs, the rest what must come out. The
    // rows show an order of precedence: a directory match decides for "105" and "106", then codes
    // starting with a star, then a missing caller ID, and only what is left is treated as a phone
    // number. "2040" is in no directory and SMS is on, yet it gets no message action, so the
    // number's form counts too.
    const struct {
        const char* name;
        QString number, shown;
        bool named, sms;
        QString title, line, label;
        MessageAction message;
        bool copy, noCallerId;
    } cases[] = {
        {"a colleague", u"105"_s, u"Ali Rezaei"_s, true, true, u"Ali Rezaei"_s, u"Ext. 105 · Available"_s, u"Extension"_s,
            MessageAction::chat, true, false},
        {"a colleague without a user name is never texted: an extension", u"106"_s, u"Desk"_s, true, true, u"Desk"_s,
            u"Ext. 106 · Available"_s, u"Extension"_s, MessageAction::none, true, false},
        {"a phone code", u"*97"_s, u"*97"_s, false, true, u"Voicemail"_s, u"*97"_s, u"Service code"_s,
            MessageAction::none, false, false},
        {"a service code without a phone code", u"*55"_s, u"*55"_s, false, true, u"Service code"_s, u"*55"_s,
            u"Service code"_s, MessageAction::none, false, false},
        {"no caller ID", u"Unknown"_s, u"Unknown"_s, false, true, u"Unknown"_s, u"No caller ID"_s, u"Phone"_s,
            MessageAction::none, false, true},
        {"a named contact", u"09121234567"_s, u"Reza"_s, true, true, u"Reza"_s, u"09121234567"_s, u"Phone"_s,
            MessageAction::sms, true, false},
        {"a bare number, no SMS channel", u"09121234567"_s, u"09121234567"_s, false, false, u"09121234567"_s,
            u"Not in your contacts"_s, u"Phone"_s, MessageAction::none, true, false},
        {"an extension-like number takes no SMS", u"2040"_s, u"2040"_s, false, true, u"2040"_s, u"Not in your contacts"_s,
            u"Phone"_s, MessageAction::none, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory and the codes are the same for every row, so a row's result depends on its
        // number, shown name and two flags alone.
        const CallerIdentity id = callerIdentity(c.number, c.shown, c.named, directory, codes, c.sms, available);
        EXPECT_EQ(id.title, c.title);
        EXPECT_EQ(id.line, c.line);
        EXPECT_EQ(id.numberLabel, c.label);
        EXPECT_EQ(id.message, c.message);
        EXPECT_EQ(id.copy, c.copy);
        EXPECT_EQ(id.noCallerId, c.noCallerId);
    }
    // The description comes from the matching phone code, with SMS off here, which shows that it
    // does not hang on the message action.
    EXPECT_EQ(callerIdentity(u"*97"_s, u"*97"_s, false, directory, codes, false, available).codeDescription,
        u"Listen to your messages"_s);
    // The same "105" that matches a colleague in the table finds none when the directory is
    // absent. A missing directory is a different input from an empty one and must not be
    // dereferenced.
    EXPECT_FALSE(callerIdentity(u"105"_s, u"105"_s, false, std::nullopt, codes, false, available).colleague)
        << "while the directory loads the number is only a number";
}

TEST(CallerIdentity, TheWashBehindTheHeader)
{
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    // The named flag is true in each of these calls, so the differences below come from the number
    // and the name themselves and not from the flag.
    auto wash = [](const QString& number, const QString& name) {
        return callerIdentity(number, name, true, std::nullopt, std::nullopt, false, available).wash;
    };
    // The washes are compared with each other and never with fixed colours, so the palette can
    // change without touching this test. A name that is just the number, in the same or another
    // spelling, falls back to this one.
    const auto grey = wash(u"0912"_s, u"0912"_s);
    EXPECT_EQ(grey, wash(u"0912"_s, u"+98 912"_s));
    EXPECT_EQ(grey, wash(u"x"_s, u"Unknown"_s));
    EXPECT_NE(grey, wash(u"*97"_s, u"*97"_s)) << "service codes take the dark pair";
    EXPECT_NE(grey, wash(u"0912"_s, u"Reza"_s)) << "a name takes its own colours";
    // Two numbers under one name give the same wash: the colours follow the name, so a person
    // looks the same whichever phone they call from.
    EXPECT_EQ(wash(u"0912"_s, u"Reza"_s), wash(u"0935"_s, u"Reza"_s));
}

TEST(CallerEntries, ACallEntry)
{
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    EntryContext context;
    // at() counts minutes back from noon: at(30) below reads as 11:30, and a room from at(60) to
    // at(48) lasts 12 minutes.
    context.now = at(0);
    // The ID is far longer than the twelve characters kept, so its shortened form ends in
    // "345678901234".
    api::CallRecord busy = call(u"1765000001.123456789012345678901234"_s, Dir::outbound, u"0912"_s, at(30), false);
    busy.outcome = u"BUSY"_s;
    // A duration on a call that never connected. The entry must not pass it off as talk, which is
    // why talk is expected to stay empty below.
    busy.duration = 40s;
    api::CallRecord taken = call(u"c2"_s, Dir::inbound, u"0912"_s, at(90));
    // Not answered by the user but by a colleague: with answeredByName set the call counts as
    // connected, so its 125 seconds are shown as talk, "2:05", and it is not a missed call.
    taken.answered = false;
    taken.answeredByName = u"Sara"_s;
    taken.duration = 125s;
    taken.recordings = {u"in"_s, u"out"_s};
    taken.ai = u"summary"_s;
    const api::CallRecord lost = missed(u"c3"_s, u"0912"_s, at(200));
    api::Voicemail left;
    left.id = u"v1"_s;
    // The voicemail is tied to the missed call by call ID alone. The entry finds "v1" by looking
    // for "c3" in the context's list.
    left.callId = u"c3"_s;
    context.voicemail = QList<api::Voicemail>{left};
    // Set before the entries are built, since each one compares its own ID with it: the taken call
    // comes out focused, the busy one does not.
    context.focusId = u"c2"_s;

    const QVariantMap b = callEntry(busy, context, false, false);
    EXPECT_EQ(b[u"status"_s].toString(), u"Busy"_s);
    EXPECT_EQ(b[u"talk"_s].toString(), QString()) << "no talk time for a call that did not connect";
    // U+2066 and U+2069 are Unicode's left-to-right isolate and its end. They are part of the text
    // even in English, so code that compares or copies the shown ID gets them along with the
    // ellipsis.
    EXPECT_EQ(b[u"callId"_s].toString(), QChar(0x2066) + u"…"_s + busy.id.right(12) + QChar(0x2069)) << "isolated in Persian text";
    EXPECT_EQ(b[u"time"_s].toString(), u"11:30"_s) << "the clock under a day heading";
    EXPECT_FALSE(b[u"focused"_s].toBool());

    const QVariantMap t = callEntry(taken, context, true, true);
    EXPECT_EQ(t[u"status"_s].toString(), u"Answered by Sara"_s);
    EXPECT_EQ(t[u"talk"_s].toString(), u"2:05"_s);
    EXPECT_EQ(t[u"talkWords"_s].toString(), u"2 min 5 sec"_s);
    EXPECT_TRUE(t[u"focused"_s].toBool());
    EXPECT_TRUE(t[u"open"_s].toBool());
    EXPECT_TRUE(t[u"recorded"_s].toBool());
    // Unpacks the record from the map again, to show that the call's duration survives being
    // carried in the entry.
    EXPECT_EQ(recording::recordingCallOf(t[u"record"_s]).duration, 125s);

    const QVariantMap m = callEntry(lost, context, true, false);
    EXPECT_TRUE(m[u"missed"_s].toBool());
    EXPECT_EQ(m[u"voicemailId"_s].toString(), u"v1"_s);

    // Stacked on the English guard and undone before it when the test ends. The entries are built
    // again below because their texts are made when callEntry runs and do not change with the
    // language later.
    l10n::test::LocaleGuard persian(l10n::AppLanguage::fa);
    EXPECT_EQ(callEntry(taken, context, false, false)[u"status"_s].toString(), u"Sara جواب داد"_s);
    // Talk time takes Persian digits while the call ID next to it keeps its own, so the two must
    // not go through the same digit conversion.
    EXPECT_EQ(callEntry(taken, context, false, false)[u"talk"_s].toString(), u"۲:۰۵"_s);
    EXPECT_EQ(callEntry(busy, context, false, false)[u"callId"_s].toString(),
              QChar(0x2066) + u"…"_s + busy.id.right(12) + QChar(0x2069))
        << "an ID keeps its own digits, isolated in the right-to-left text";
}

// The channel "in" is the side that placed the call: the user's on a call they made (an internal
// call counts as one), the caller's on a call that came in. The entry's record keeps the
// direction and the start, which the voices, the player's sides and the conversation's time need.
TEST(CallerEntries, TheVoicesOfACallsTranscript)
{
    // The expected channel IDs swap between inbound and the other two rows. Getting this mapping
    // backwards would put the caller's words under the user's name.
    const struct {
        const char* name;
        Dir direction;
        QString you, caller;
    } cases[] = {
        {"inbound", Dir::inbound, u"out"_s, u"in"_s},
        {"outbound", Dir::outbound, u"in"_s, u"out"_s},
        {"internal", Dir::internal, u"in"_s, u"out"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        api::CallRecord placed = call(u"c1"_s, c.direction, u"09121234567"_s, at(30));
        placed.recordings = {u"in"_s, u"out"_s};
        // The record is taken out of a finished entry, not passed on directly, so a field lost
        // while the entry is packed shows up here and not first in a wrongly labelled transcript.
        const api::CallRecord record = recording::recordingCallOf(callEntry(placed, {}, false, true)[u"record"_s]);
        EXPECT_EQ(record.direction, c.direction);
        EXPECT_EQ(record.startedAt, placed.startedAt);

        // The user's voice comes first in each direction, even where its channel is "out". Callers
        // can rely on the order, but must take the channel from "id".
        const QVariantList voices = callVoices(record, u"Reza Karimi"_s);
        ASSERT_EQ(voices.size(), 2);
        const QVariantMap you = voices[0].toMap(), caller = voices[1].toMap();
        EXPECT_EQ(you[u"id"_s].toString(), c.you);
        EXPECT_TRUE(you[u"you"_s].toBool());
        // The user's own voice carries no number; the number and the given name belong to the
        // other side only.
        EXPECT_EQ(you[u"number"_s].toString(), QString());
        EXPECT_EQ(caller[u"id"_s].toString(), c.caller);
        EXPECT_FALSE(caller[u"you"_s].toBool());
        EXPECT_EQ(caller[u"name"_s].toString(), u"Reza Karimi"_s);
        EXPECT_EQ(caller[u"number"_s].toString(), u"09121234567"_s);
    }
}

TEST(CallerEntries, AConferenceEntry)
{
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    EntryContext context;
    context.now = at(0);
    // Needed for the title: participants are matched to colleagues by extension to find their
    // display names.
    context.directory = {colleague(u"105"_s, u"ali"_s, u"Ali Rezaei"_s)};
    api::CallRecord through = call(u"r1"_s, Dir::internal, u"r12345678"_s, at(60));
    through.roomId = u"7"_s;
    // Five minutes for the user's own leg, deliberately not the room's length, so the two sources
    // of the line can be told apart.
    through.duration = 300s;

    // Without a room the entry still has to be complete enough to show: a general title, the
    // call's 300 seconds as "5 min", and an empty list of people.
    const QVariantMap loading = roomEntry(through, std::nullopt, context, true);
    EXPECT_EQ(loading[u"title"_s].toString(), u"Conference"_s);
    EXPECT_EQ(loading[u"line"_s].toString(), u"Conference · 5 min"_s) << "the call's length while the room loads";
    EXPECT_TRUE(loading[u"people"_s].toList().isEmpty());

    api::Room room;
    room.id = u"7"_s;
    // The room runs from 60 to 48 minutes before noon. Once it is loaded these 12 minutes replace
    // the call's 5.
    room.startedAt = at(60);
    room.endedAt = at(48);
    api::RoomParticipant me, ali;
    // Marks the participant who is the user. The title leaves them out, which is how a room of two
    // ends up named after the other person.
    me.you = true;
    me.extension = u"101"_s;
    ali.extension = u"105"_s;
    // A poor name from the server on purpose. The title still reads "Ali Rezaei", because the
    // directory's name for extension 105 is preferred over it.
    ali.name = u"ext 105"_s;
    room.participants = {me, ali};
    const QVariantMap loaded = roomEntry(through, room, context, true);
    EXPECT_EQ(loaded[u"title"_s].toString(), u"Ali Rezaei"_s) << "the user and one colleague: the colleague's name";
    EXPECT_EQ(loaded[u"line"_s].toString(), u"Conference · 12 min"_s) << "the room's own length";
    EXPECT_EQ(loaded[u"roomId"_s].toString(), u"7"_s);
}
