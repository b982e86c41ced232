// The room page's words: shown names, the status line, people rows and the picked numbers.
#include "features/history/rooms/room_page.h"

#include "../../../core/l10n/locale_guard.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace Qt::StringLiterals;

namespace {

// A fixed "now" handed to roomStatusLine, so the expected texts do not depend on the day or hour
// of the run.
const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0));

api::RoomParticipant participant(const QString& name, const QString& number, const QString& extension)
{
    api::RoomParticipant p;
    p.name = name;
    p.number = number;
    p.extension = extension;
    return p;
}

} // namespace

// Walks down the fallbacks: the directory's name for the extension, the name sent with the
// participant, the number, and last the translated "No caller ID".
TEST(RoomPage, ShownNames)
{
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    const QList<api::Colleague> directory{{u"103"_s, u"maryam"_s, u"Maryam Hosseini"_s}};
    struct Case {
        api::RoomParticipant p;
        QString shown;
    };
    const Case cases[] = {
        {participant(u"Server name"_s, u"103"_s, u"103"_s), u"Maryam Hosseini"_s}, // the directory wins
        {participant(u"Guest"_s, u"0912"_s, u"199"_s), u"Guest"_s},
        {participant(u""_s, u"0912"_s, u""_s), u"0912"_s},
        {participant(u""_s, u""_s, u""_s), u"No caller ID"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(participantName(c.p, directory), c.shown);
}

TEST(RoomPage, StatusAndPeopleLines)
{
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    api::Room room;
    // A default room has neither a start nor an end, and the missing end alone makes it live.
    EXPECT_EQ(roomStatusLine(room, noon), u"Live now"_s);
    room.endedAt = noon;
    EXPECT_EQ(roomStatusLine(room, noon), u"Conference"_s); // ended, start unknown
    // 3660 seconds before noon is 10:59, and the same span gives the length of 1 hr 1 min.
    room.startedAt = noon.addSecs(-3660);
    EXPECT_EQ(roomStatusLine(room, noon), u"Conference · 10:59 · 1 hr 1 min"_s);
    EXPECT_FALSE(roomIsLive(room));

    api::RoomParticipant p;
    // Each part appears only when its field is set, so a default participant gives an empty line
    // without separators.
    EXPECT_EQ(participantSubtitle(p), u""_s);
    p.host = true;
    p.joinedAt = QDateTime(QDate(2026, 12, 16), QTime(9, 5));
    p.leftAt = QDateTime(QDate(2026, 12, 16), QTime(9, 30));
    EXPECT_EQ(participantSubtitle(p), u"Host · Joined 09:05 · Left 09:30"_s);

    QList<api::RoomParticipant> candidates{participant(u"a"_s, u"1"_s, {}), participant(u"b"_s, u"2"_s, {}),
                                           participant(u"c"_s, u"3"_s, {})};
    // Picked as 3 then 1 but returned as 1 then 3: the result follows the candidates, not the
    // picks.
    EXPECT_EQ(pickedNumbers(candidates, {u"3"_s, u"1"_s}), (QStringList{u"1"_s, u"3"_s}));
    EXPECT_TRUE(pickedNumbers(candidates, {}).isEmpty());
}
