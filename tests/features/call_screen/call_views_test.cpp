// The views of the calls beside the one in front: the answers to a second ringing call with
// two and three calls, the held calls with their actions, and the conference room with its
// people's names and the room's name.
#include "features/call_screen/call_views.h"
#include "core/l10n/app_language.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;
using sip::CallDirection;
using sip::CallInfo;
using sip::CallPhase;

namespace {

// The defaults give a call with no Call-ID and no name. Tests of merging and rooms must pass a
// Call-ID, as both depend on it.
CallInfo call(const char* id, CallDirection d, CallPhase p, bool held = false, const char* number = "1201",
              std::optional<QString> sipId = {}, std::optional<QString> name = {})
{
    CallInfo::Fields f;
    f.id = QString::fromUtf8(id);
    f.direction = d;
    f.phase = p;
    f.held = held;
    f.remoteNumber = QString::fromUtf8(number);
    f.remoteName = name;
    f.sipCallId = sipId;
    return CallInfo(f);
}

// Every operation the views run, written down in order.
struct Recorder {
    QStringList log;
    // Each lambda holds a pointer to this recorder, so it must stay in place and outlive the views
    // built with its operations.
    CallOps ops()
    {
        CallOps o;
        o.answer = [this](const QString& id) { log << "answer " + id; };
        o.hangup = [this](const QString& id) { log << "hangup " + id; };
        o.answerEnding = [this](const QString& id, const QString& e) { log << "answer " + id + " ending " + e; };
        o.swap = [this] { log << QStringLiteral("swap"); };
        // Just the id of the call handed over is logged, which lets a test tell which of the two
        // calls was passed.
        o.merge = [this](const CallInfo& c) { log << "merge " + c.id(); };
        o.roomAdd = [this](const QString& r, const QString& n) { log << "add " + r + " " + n; };
        // The two strings are filled in first and the flag after them; a bool is written as 1 or
        // 0.
        o.roomMute = [this](const QString& r, const QString& p, bool m) { log << QStringLiteral("mute %1 %2 %3").arg(r, p).arg(m); };
        o.roomRemove = [this](const QString& r, const QString& p) { log << "remove " + r + " " + p; };
        o.roomRecord = [this](const QString& r, bool on) { log << QStringLiteral("record %1 %2").arg(r).arg(on); };
        o.roomEnd = [this](const QString& r) { log << "end " + r; };
        return o;
    }
};

// Puts label and colour in one string, such as "Hold & Answer/#34c759", so a whole row of answers
// compares at once. An answer without a colour, like "Decline", gets no slash.
QStringList labels(const WaitingCall& w)
{
    QStringList out;
    for (const WaitingAnswer& a : w.answers)
        out << a.label + (a.colour ? "/" + a.colour->name() : QString());
    return out;
}

} // namespace

TEST(WaitingCall, AnswersWithTwoAndWithThreeCalls)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    struct Case {
        const char* what;
        QList<CallInfo> others;
        QStringList labels;
        QStringList runs; // what each answer does, in order
    };
    // The ids are what the log shows: w is waiting, h held, d dialling and c the call in front.
    const CallInfo ringing = call("w", CallDirection::incoming, CallPhase::ringing, false, "1209");
    const CallInfo held = call("h", CallDirection::outgoing, CallPhase::active, true);
    const CallInfo dialing = call("d", CallDirection::outgoing, CallPhase::dialing);
    // With two calls the plain "answer w" leaves c to be held. With three, one call has to go, so
    // both answers name the call they end. A call still dialling takes the held one's place, label
    // included, and it is d that ends.
    const Case cases[] = {
        {"two calls", {ringing},
         {"Decline", "End & Answer/#ff3b30", "Hold & Answer/#34c759"},
         {"hangup w", "answer w ending c", "answer w"}},
        {"three calls, one held", {held, ringing},
         {"Decline", "End Held & Answer/#34c759", "End Current & Answer/#ff3b30"},
         {"hangup w", "answer w ending h", "answer w ending c"}},
        {"three calls, one still dialling", {dialing, ringing},
         {"Decline", "End Held & Answer/#34c759", "End Current & Answer/#ff3b30"},
         {"hangup w", "answer w ending d", "answer w ending c"}},
    };
    for (const Case& k : cases) {
        Recorder r;
        CallScene s;
        s.current = call("c", CallDirection::outgoing, CallPhase::active);
        s.others = k.others;
        auto w = waitingCallOf(s, r.ops());
        // Stops the test when there is no view, as the next lines dereference it.
        ASSERT_TRUE(w) << k.what;
        EXPECT_EQ(labels(*w), k.labels) << k.what;
        // Running the answers in order gives one log entry each, so a label wired to the wrong
        // operation shows up as a mismatch at its position.
        for (const WaitingAnswer& a : w->answers)
            a.action();
        EXPECT_EQ(r.log, k.runs) << k.what;
    }

    CallScene none;
    none.current = call("c", CallDirection::outgoing, CallPhase::active);
    // One call is held and one is dialling out, and neither is an incoming ring, so having other
    // calls is not enough for a waiting view.
    none.others = {held, dialing};
    EXPECT_FALSE(waitingCallOf(none, {})) << "no call rings in";
}

TEST(WaitingCall, NameAndSubtitle)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    struct Case {
        const char* what;
        std::optional<QString> remoteName, colleague, line;
        const char* name;
        const char* subtitle;
    };
    // The subtitle adds the number just when the name isn't already the number, and then the
    // line's label if there is one. The colleague row has all the parts: "Incoming call ·
    // 09121234567 · Support".
    const Case cases[] = {
        {"number only, with a line", {}, {}, QStringLiteral("Sales"), "09121234567", "Incoming call · Sales"},
        {"number only, one line", {}, {}, {}, "09121234567", "Incoming call"},
        {"remote name", QStringLiteral("Ali"), {}, {}, "Ali", "Incoming call · 09121234567"},
        {"colleague", QStringLiteral("Ali"), QStringLiteral("Ali Rezaei"), QStringLiteral("Support"), "Ali Rezaei",
         "Incoming call · 09121234567 · Support"},
    };
    for (const Case& k : cases) {
        CallScene s;
        s.current = call("c", CallDirection::outgoing, CallPhase::active);
        s.others = {call("w", CallDirection::incoming, CallPhase::ringing, false, "09121234567", {}, k.remoteName)};
        // The lookups capture the case by reference, which is fine because the scene lives no
        // longer than this pass of the loop.
        s.callerName = [&k](const CallInfo&) { return k.colleague; };
        s.lineLabel = [&k](const CallInfo&) { return k.line; };
        // No operations are needed, since this test reads texts and runs no action.
        auto w = waitingCallOf(s, {});
        ASSERT_TRUE(w);
        EXPECT_EQ(w->name, QString::fromUtf8(k.name)) << k.what;
        EXPECT_EQ(w->subtitle, QString::fromUtf8(k.subtitle)) << k.what;
        // The plain number is kept apart from the name, so it is there even when a colleague's
        // name is shown.
        EXPECT_EQ(w->number, QStringLiteral("09121234567"));
    }
}

TEST(HeldCalls, StatusAndTheActionsOffered)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    struct Case {
        const char* what;
        CallInfo current, other;
        const char* status;
        bool swap, merge;
    };
    const auto sipA = std::optional<QString>(QStringLiteral("a@x")), sipB = std::optional<QString>(QStringLiteral("b@x"));
    const CallInfo current = call("c", CallDirection::outgoing, CallPhase::active, false, "1", sipA);
    // Swap goes with the other call being held, whatever the state of the one in front. Merge
    // needs a Call-ID on the other call and both calls to be active, held or not; a call still
    // connecting or ringing rules it out.
    const Case cases[] = {
        {"held, both with Call-IDs", current, call("h", CallDirection::incoming, CallPhase::active, true, "2", sipB),
         "On hold", true, true},
        {"held, no Call-ID", current, call("h", CallDirection::incoming, CallPhase::active, true, "2"), "On hold", true,
         false},
        {"on the line", current, call("h", CallDirection::outgoing, CallPhase::active, false, "2", sipB), "On the line",
         false, true},
        {"still ringing out", current, call("h", CallDirection::outgoing, CallPhase::ringing, false, "2", sipB),
         "Calling…", false, false},
        {"current still connecting", call("c", CallDirection::outgoing, CallPhase::connecting, false, "1", sipA),
         call("h", CallDirection::incoming, CallPhase::active, true, "2", sipB), "On hold", true, false},
        {"current held too", call("c", CallDirection::outgoing, CallPhase::active, true, "1", sipA),
         call("h", CallDirection::incoming, CallPhase::active, true, "2", sipB), "On hold", true, true},
    };
    for (const Case& k : cases) {
        Recorder r;
        CallScene s;
        s.current = k.current;
        // A ringing call is added to each scene to check that it is left out of the held list.
        s.others = {k.other, call("w", CallDirection::incoming, CallPhase::ringing)};
        const QList<OtherCall> held = heldCallsOf(s, r.ops());
        // Stops the test on a wrong count, because the lines below index the list.
        ASSERT_EQ(held.size(), 1) << k.what << ": a ringing call is never a held call";
        EXPECT_EQ(held[0].status, QString::fromUtf8(k.status)) << k.what;
        // An action that isn't offered is an empty function, so its truth value says whether the
        // view can show the button. Calling an empty one would throw, hence the checks before swap
        // and merge below.
        EXPECT_EQ(bool(held[0].swap), k.swap) << k.what;
        EXPECT_EQ(bool(held[0].merge), k.merge) << k.what;
        // Called without a check: ending the other call must be possible in every row, even while
        // it is still ringing out.
        held[0].end();
        if (held[0].swap)
            held[0].swap();
        if (held[0].merge)
            held[0].merge();
        // Built in the order the actions ran above. Ending names the other call h, swapping takes
        // no id, and merging is handed the call in front, so it logs "merge c" and not "merge h".
        QStringList expected{"hangup h"};
        if (k.swap)
            expected << "swap";
        if (k.merge)
            expected << "merge c";
        EXPECT_EQ(r.log, expected) << k.what;
    }
}

TEST(HeldCalls, NameFromColleagueThenRemoteNameThenNumber)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::fa);
    CallScene s;
    s.current = call("c", CallDirection::outgoing, CallPhase::active);
    // The third call has a remote name that is present but empty. That must count as no name and
    // fall through to the number, just as a missing one does.
    s.others = {call("a", CallDirection::outgoing, CallPhase::active, true, "1203"),
                call("b", CallDirection::outgoing, CallPhase::active, true, "1204", {}, QStringLiteral("Reza")),
                call("d", CallDirection::outgoing, CallPhase::active, true, "1205", {}, QString())};
    s.callerName = [](const CallInfo& c) -> std::optional<QString> {
        if (c.remoteNumber() == QStringLiteral("1203"))
            return QStringLiteral("Sara");
        return std::nullopt;
    };
    // Empty operations will do here, as just names and statuses are read.
    const auto held = heldCallsOf(s, {});
    ASSERT_EQ(held.size(), 3);
    EXPECT_EQ(held[0].name, QStringLiteral("Sara"));
    EXPECT_EQ(held[1].name, QStringLiteral("Reza"));
    EXPECT_EQ(held[2].name, QStringLiteral("۱۲۰۵")) << "digits localised";
    EXPECT_EQ(held[0].status, QStringLiteral("در انتظار"));
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
}

namespace {

// The flags for the user, muted and talking stay at their defaults; a test sets those it needs on
// the result.
api::RoomParticipant person(const char* id, const char* name, const char* number = "", const char* ext = "")
{
    api::RoomParticipant p;
    p.id = QString::fromUtf8(id);
    p.name = QString::fromUtf8(name);
    p.number = QString::fromUtf8(number);
    p.extension = QString::fromUtf8(ext);
    return p;
}

} // namespace

TEST(Room, NamesForNoneOneTwoAndFivePeople)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    // In English the name holds at most two people and a count of the rest: five people give "A,
    // B" and 5 - 2 = 3, so "+3". A name the room has of its own wins over its people.
    EXPECT_EQ(roomName({}, {}), QStringLiteral("Conference"));
    EXPECT_EQ(roomName({}, {"Ali"}), QStringLiteral("Ali"));
    EXPECT_EQ(roomName({}, {"Ali", "Sara"}), QStringLiteral("Ali & Sara"));
    EXPECT_EQ(roomName({}, {"Ali", "Sara", "Reza"}), QStringLiteral("Ali, Sara +1"));
    EXPECT_EQ(roomName({}, {"A", "B", "C", "D", "E"}), QStringLiteral("A, B +3"));
    EXPECT_EQ(roomName(QStringLiteral("Weekly"), {"A", "B"}), QStringLiteral("Weekly"));
    l10n::setCurrentLanguage(l10n::AppLanguage::fa);
    EXPECT_EQ(roomName({}, {}), QStringLiteral("کنفرانس"));
    // Right to left from the start, each name isolated, "+N" one left-to-right run.
    EXPECT_EQ(roomName({}, {"Sara", "۰۹۱۲", "C", "D", "E"}),
        QStringLiteral("\u200F\u2068Sara\u2069، \u2068۰۹۱۲\u2069 \u2066+۳\u2069"));
    // Two people are joined by "&" without a count, and both names are isolated even when one is
    // already right to left.
    EXPECT_EQ(roomName({}, {"سارا", "Reza"}), QStringLiteral("\u200F\u2068سارا\u2069 & \u2068Reza\u2069"));
    // Three Latin names on their own would make the line left to right; the mark at the start is
    // what turns it.
    EXPECT_TRUE(roomName({}, {"Sara", "Reza", "Ali"}).isRightToLeft());
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
}

TEST(Room, PersonNames)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    // Filled by position: extension, user name, shown name.
    const QList<api::Colleague> people{{QStringLiteral("1201"), QStringLiteral("sara"), QStringLiteral("Sara Ahmadi")}};
    EXPECT_EQ(personName(person("1", "Caller", "1201", "1201"), people), QStringLiteral("Sara Ahmadi"));
    // The number equals the colleague's extension here, but the extension field is empty, so the
    // participant's own name stands.
    EXPECT_EQ(personName(person("1", "Caller", "1201", ""), people), QStringLiteral("Caller"))
        << "only an extension finds a colleague";
    EXPECT_EQ(personName(person("1", "", "0912"), people), QStringLiteral("0912"));
    // With no name, number or extension there must still be something to show.
    EXPECT_EQ(personName(person("1", "", ""), people), QStringLiteral("No caller ID"));
}

TEST(Room, OfTheCurrentCallWithItsPeopleFlagsAndActions)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    api::Room room;
    room.id = QStringLiteral("r1");
    // This is the link between call and room: a room belongs to the call in front when its list
    // holds that call's Call-ID.
    room.callIds = {QStringLiteral("a@x")};
    room.host = true;
    room.canRecord = true;
    api::RoomParticipant me = person("p0", "Me");
    // Marks the user's own entry, which has to be left out of both the people and the room's name:
    // three participants give "Ali & Sara".
    me.you = true;
    api::RoomParticipant ali = person("p1", "Ali", "1203");
    ali.muted = true;
    api::RoomParticipant sara = person("p2", "Sara", "1204");
    sara.talking = true;
    room.participants = {me, ali, sara};
    api::Room other;
    other.id = QStringLiteral("r0");
    other.callIds = {QStringLiteral("z@x")};

    Recorder r;
    CallScene s;
    s.current = call("c", CallDirection::outgoing, CallPhase::active, false, "1", QStringLiteral("a@x"));
    // The unrelated room comes first, so taking the first room without matching its Call-IDs would
    // fail the id check.
    s.rooms = {other, room};
    auto v = roomOf(s, r.ops());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->id, QStringLiteral("r1"));
    EXPECT_EQ(v->name, QStringLiteral("Ali & Sara"));
    ASSERT_EQ(v->people.size(), 2) << "the user is never among the people";
    EXPECT_TRUE(v->people[0].muted);
    EXPECT_TRUE(v->people[1].talking);
    EXPECT_FALSE(v->people[1].you);
    EXPECT_TRUE(v->host);
    EXPECT_TRUE(v->canRecord);
    // The callers pass just a number, a person or a flag; each action supplies the room id itself,
    // which is why r1 appears in all five log entries.
    v->add(QStringLiteral("1300"));
    v->mute(QStringLiteral("p1"), false);
    v->remove(QStringLiteral("p2"));
    v->record(true);
    v->end();
    // The flags show as digits: unmuting p1 logs 0 and starting the recording logs 1.
    EXPECT_EQ(r.log, (QStringList{"add r1 1300", "mute r1 p1 0", "remove r1 p2", "record r1 1", "end r1"}));

    s.current = call("c", CallDirection::outgoing, CallPhase::active);
    EXPECT_FALSE(roomOf(s, {})) << "a call without a Call-ID has no room";
    // This call has a Call-ID, but neither room lists it, so there is no room either.
    s.current = call("c", CallDirection::outgoing, CallPhase::active, false, "1", QStringLiteral("q@x"));
    EXPECT_FALSE(roomOf(s, {}));
}

namespace {

TEST(Room, FacesOfPeopleShownByNumberKeepTheirOwnDigits)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::fa);
    api::Room room;
    room.id = QStringLiteral("r1");
    room.callIds = {QStringLiteral("a@x")};
    // The first person has no name and is shown by number, the second by name, so both sources of
    // a face are covered.
    room.participants = {person("p1", "", "09121234567"), person("p2", "Sara", "1204")};
    CallScene s;
    s.current = call("c", CallDirection::outgoing, CallPhase::active, false, "1", QStringLiteral("a@x"));
    s.rooms = {room};
    // The view is built while Persian is set and keeps finished strings, so its names stay Persian
    // after the switch back.
    const auto v = roomOf(s, {});
    // Restored before the assertions, because a failed ASSERT leaves the function at once and
    // would leave Persian set for the tests that follow.
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->people.size(), 2);
    EXPECT_EQ(v->people[0].name, QStringLiteral("۰۹۱۲۱۲۳۴۵۶۷"));
    EXPECT_EQ(v->people[0].faceName, QStringLiteral("09121234567")) << "a Persian digit would be drawn as a monogram";
    EXPECT_EQ(v->people[1].faceName, QStringLiteral("Sara"));
}

} // namespace
