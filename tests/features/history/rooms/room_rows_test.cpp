// A room row's faces, live state and second line, and the lines of the call-again sheet.
#include "features/history/rooms/room_rows.h"

#include "../../../core/l10n/locale_guard.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Feeds hand-built rooms, people and times to the functions behind a room's history row and its
// call-again sheet, and compares whole results. The functions that build text take a text function
// as an argument, and the tests pass one of two. This one returns the text unchanged; the other
// puts it in angle brackets, so an expected string shows which parts went through it.
QString english(const QString& s) { return s; }
QString marked(const QString& s) { return u"<"_s + s + u">"_s; }

api::RoomParticipant person(const QString& name, const QString& number, const QString& extension = {}, bool you = false)
{
    api::RoomParticipant p;
    p.id = name + number;
    p.name = name;
    p.number = number;
    p.extension = extension;
    p.you = you;
    return p;
}

// Device contacts are empty, so a name can come from these two entries or from the participant.
platform::ContactNames names()
{
    return platform::ContactNames({{u"105"_s, u"Sara"_s}, {u"09121234567"_s, u"Dr. Amini"_s}},
                                  platform::DeviceContacts::empty());
}

} // namespace

TEST(RoomRowFaces, FromTheCallsNumbersElseTheRoomsPeople)
{
    api::Room room;
    // One person per rule: the user is left out, Guest keeps the given name, 105 is named from the
    // contacts, and the last, with neither name nor number, becomes "No caller ID".
    room.participants = {person(u"Me"_s, u"100"_s, u"100"_s, true), person(u"Guest"_s, u"09350000000"_s),
                         person({}, u"105"_s), person({}, {})};
    struct Case {
        const char* what;
        QStringList numbers;
        const api::Room* room;
        QList<RoomFace> faces;
    };
    const Case cases[] = {
        {"known and unknown numbers, in the calls' order", {u"09121234567"_s, u"09359999999"_s}, &room,
         {{u"Dr. Amini"_s, u"09121234567"_s}, {u"09359999999"_s, u"09359999999"_s}}},
        {"only room numbers, the room not loaded yet: nobody", {}, nullptr, {}},
        {"only room numbers: the room's people but the user",
         {}, &room,
         {{u"Guest"_s, u"09350000000"_s}, {u"Sara"_s, u"105"_s}, {u"<No caller ID>"_s, {}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roomRowFaces(c.numbers, names(), c.room, marked), c.faces) << c.what;
}

TEST(RoomRowLine, LiveWhileTheRoomRunsElseItsLength)
{
    api::Room running;
    running.id = u"r1"_s;
    EXPECT_TRUE(roomLive({running}, u"r1"_s));
    EXPECT_FALSE(roomLive({running}, u"r2"_s)) << "a room no longer in the list has ended";
    EXPECT_FALSE(roomLive({}, u"r1"_s));
    // The set end time is the one difference from the running copy, so it alone turns the answer
    // to false.
    api::Room ended = running;
    ended.endedAt = QDateTime::fromSecsSinceEpoch(1765000000);
    EXPECT_FALSE(roomLive({ended}, u"r1"_s)) << "a listed room that has ended is not live";

    l10n::test::LocaleGuard en(l10n::AppLanguage::en);
    EXPECT_EQ(roomRowLine(true, 754s, marked), u"<Live> · <Conference>"_s);
    // 754 s is 12 × 60 + 34, and 3723 s is 3600 + 2 × 60 + 3; minutes are padded once there are
    // hours.
    EXPECT_EQ(roomRowLine(false, 754s, marked), u"<Conference> · 12:34"_s);
    EXPECT_EQ(roomRowLine(false, 3723s, english), u"Conference · 1:02:03"_s);
}

TEST(CallAgainSheet, SubtitlesAndTheLastTime)
{
    // An extension is shown in place of the number; a plain number is returned without passing
    // through the text function.
    EXPECT_EQ(callAgainSubtitle(person(u"Sara"_s, u"105"_s, u"105"_s), marked), u"<Ext. 105>"_s);
    EXPECT_EQ(callAgainSubtitle(person(u"Guest"_s, u"09350000000"_s), marked), u"09350000000"_s);

    l10n::test::LocaleGuard en(l10n::AppLanguage::en);
    const QDateTime now(QDate(2026, 3, 20), QTime(15, 0));
    api::Room room;
    EXPECT_EQ(callAgainLastTime(room, now, english), QString()) << "a room that never started";
    room.startedAt = QDateTime(QDate(2026, 3, 20), QTime(9, 5));
    EXPECT_EQ(callAgainLastTime(room, now, english), u"Last time · 09:05"_s);
    // 61 × 60 s gives "1 hr 1 min"; the length part appears once the room has an end.
    room.endedAt = room.startedAt->addSecs(61 * 60);
    EXPECT_EQ(callAgainLastTime(room, now, marked), u"<Last time> · <09:05> · <1 hr 1 min>"_s);
}
