// The user's own status as the settings show and change it: the table, the end texts in both
// languages, the sheet's chips, what a toggle or chip sends, and applyStatus against the local
// server.
#include "core/data/data_providers.h"
#include "core/l10n/app_language.h"
#include "features/settings/own_status.h"
#include "provider_test_support.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::settings;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Pins the wording and arithmetic of the status functions with fixed clock times, then drives
// applyStatus through a signed-in fixture. The table tests pass "now" in as an argument, so their
// results don't depend on the day they run. In the server tests a change goes out as a POST, its
// answer comes back through a callback, and the new status is then read from ownStatusProvider.
// That provider is kept listened to for the whole of each test, and its first load must settle
// before a change is sent.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second));
}
qint64 epoch(const QDateTime& t) { return t.toSecsSinceEpoch(); }

// Sets the current language for one scope and puts English back on leaving it. The language is
// shared by the whole process, so a case left in Persian would change the texts later tests
// compare.
struct Language {
    explicit Language(l10n::AppLanguage l) { l10n::setCurrentLanguage(l); }
    ~Language() { l10n::setCurrentLanguage(l10n::AppLanguage::en); }
};

TEST(OwnStatusTable, UnknownCodesReadAsAvailableAndChoicesKeepTheTableOrder)
{
    EXPECT_EQ(statusLabel(u"dnd"_s), u"Do not disturb"_s);
    EXPECT_EQ(statusColor(u"busy"_s), QColor(0xFFFF9F0Au));
    // "away" isn't in the table, so it takes the label, colour and description of the available
    // row; the empty code does the same.
    EXPECT_EQ(statusLabel(u"away"_s), u"Available"_s);
    EXPECT_EQ(statusColor(u""_s), QColor(0xFF34C759u));
    EXPECT_EQ(statusRow(u"away"_s).description, u"Calls ring and others see you online."_s);
    QStringList codes;
    for (const StatusChoice& c : statusChoices())
        codes << c.code;
    EXPECT_EQ(codes, (QStringList{u"available"_s, u"busy"_s, u"dnd"_s, u"invisible"_s}));
}

TEST(OwnStatusEnds, ComparesDatesNotDaysOfTheMonth)
{
    // 16 December, 21:00. 00:15 on the 17th is little more than three hours off yet already reads
    // as tomorrow, while 16 January shares the day number 16 and still has to be written as a
    // date.
    const QDateTime now = at(16, 21, 0);
    struct Case {
        const char* name;
        l10n::AppLanguage language;
        api::OwnStatus status;
        // nullopt when there is no end to show: the status is available, or its end is 0. The line
        // then falls back to the description of the status.
        std::optional<QString> ends;
        QString line;
    } cases[] = {
        {"later today", l10n::AppLanguage::en, {u"busy"_s, epoch(at(16, 23, 45))}, u"23:45"_s, u"Until 23:45"_s},
        {"just after midnight", l10n::AppLanguage::en, {u"dnd"_s, epoch(at(17, 0, 15))}, u"tomorrow 00:15"_s,
            u"Until tomorrow 00:15"_s},
        {"tomorrow morning", l10n::AppLanguage::en, {u"dnd"_s, epoch(at(17, 8, 0))}, u"tomorrow 08:00"_s,
            u"Until tomorrow 08:00"_s},
        {"a later day is a date", l10n::AppLanguage::en, {u"busy"_s, epoch(at(19, 8, 0))}, u"19 Dec 08:00"_s,
            u"Until 19 Dec 08:00"_s},
        {"same day of the next month", l10n::AppLanguage::en,
            {u"busy"_s, epoch(QDateTime(QDate(2027, 1, 16), QTime(9, 0)))}, u"16 Jan 09:00"_s, u"Until 16 Jan 09:00"_s},
        {"available never ends", l10n::AppLanguage::en, {u"available"_s, epoch(at(16, 23, 0))}, std::nullopt,
            u"Calls ring and others see you online."_s},
        {"no end", l10n::AppLanguage::en, {u"busy"_s, 0}, std::nullopt, u"Others see you are busy. Calls still ring."_s},
        {"unknown code without end", l10n::AppLanguage::en, {u"away"_s, 0}, std::nullopt,
            u"Calls ring and others see you online."_s},
        {"Persian tomorrow", l10n::AppLanguage::fa, {u"dnd"_s, epoch(at(17, 0, 15))}, u"فردا ۰۰:۱۵"_s, u"تا فردا ۰۰:۱۵"_s},
        {"Persian later day is a Jalali date", l10n::AppLanguage::fa, {u"busy"_s, epoch(at(19, 8, 0))},
            u"۲۸ آذر ۰۸:۰۰"_s, u"تا ۲۸ آذر ۰۸:۰۰"_s},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case starts from English whatever the one before
        // it used.
        Language language(c.language);
        EXPECT_EQ(statusEnds(c.status, now), c.ends) << c.name;
        EXPECT_EQ(statusLine(c.status, now), c.line) << c.name;
    }
}

TEST(OwnStatusSheet, ToggleAndChipsSendTheRightMinutes)
{
    const QDateTime now = at(16, 14, 0);
    // Without minutes, dnd and invisible get 60, while busy may stay open-ended with 0. A running
    // end is carried over, rounded up: 25:10 left is 1510 seconds, so 26 minutes. An end 30
    // seconds past still sends 1, because 0 would mean no end. Two years are 731 days, 1052640
    // minutes, and are cut to 1048576.
    struct Case {
        const char* name;
        api::OwnStatus current;
        QString code;
        int minutes; // as the toggle or chip gives it; -2: the toggle's own choice
        QDateTime when;
        int sent;
    } cases[] = {
        {"menu: dnd without minutes", {}, u"dnd"_s, 0, now, 60},
        {"menu: busy without minutes", {}, u"busy"_s, 0, now, 0},
        {"toggle busy without end to invisible", {u"busy"_s, 0}, u"invisible"_s, -2, now, 60},
        {"toggle busy with 25:10 left to dnd", {u"busy"_s, epoch(now.addSecs(25 * 60 + 10))}, u"dnd"_s, -2, now, 26},
        {"toggle available from a running limit", {u"dnd"_s, epoch(now.addSecs(3000))}, u"available"_s, -2, now, 0},
        {"toggle with an end already past", {u"busy"_s, epoch(now.addSecs(-30))}, u"dnd"_s, -2, now, 1},
        {"toggle with a two-year end", {u"busy"_s, epoch(now.addYears(2))}, u"busy"_s, -2, now, 1048576},
        {"chip until tomorrow morning at 23:30", {u"busy"_s, 0}, u"busy"_s, -1, at(16, 23, 30), 510},
        {"chip until tomorrow morning at 00:30", {u"dnd"_s, 0}, u"dnd"_s, -1, at(17, 0, 30), 1890},
        {"chip for 4 hours", {u"invisible"_s, 0}, u"invisible"_s, 240, now, 240},
    };
    for (const Case& c : cases) {
        // A chip's value goes straight on; only -2 asks toggleMinutes, which works from what is
        // left of the current status.
        const int given = c.minutes == -2 ? toggleMinutes(c.code, c.current, c.when) : c.minutes;
        // -1 becomes the minutes to 08:00 on the next calendar day. From 23:30 that is 8.5 hours,
        // 510; from 00:30 on the 17th it is 08:00 on the 18th, 31.5 hours, 1890, not the morning
        // 7.5 hours away.
        EXPECT_EQ(minutesToSend(c.code, given, c.when), c.sent) << c.name;
    }
}

TEST(OwnStatusSheet, ChipsFollowTheStatus)
{
    // Writes the chips as plain texts with a star after the selected one, so one comparison covers
    // labels, order and selection.
    auto labels = [](const QList<StatusChip>& chips) {
        QStringList out;
        for (const StatusChip& c : chips)
            out << c.label + (c.selected ? u"*"_s : u""_s);
        return out;
    };
    const QStringList timed{u"For 30 minutes"_s, u"For 1 hour"_s, u"For 4 hours"_s, u"Until tomorrow morning"_s};
    EXPECT_EQ(labels(statusChips({u"available"_s, 0})), QStringList());
    EXPECT_EQ(labels(statusChips({u"busy"_s, 0})), QStringList{u"Until I change it*"_s} + timed);
    // With an end set no chip is selected: the end is a moment, and doesn't tell which duration
    // was picked.
    EXPECT_EQ(labels(statusChips({u"busy"_s, 1800000000})), QStringList{u"Until I change it"_s} + timed);
    // dnd and invisible aren't offered the open-ended chip, even when the status comes with an end
    // of 0, as in the next check.
    EXPECT_EQ(labels(statusChips({u"dnd"_s, 1800000000})), timed);
    EXPECT_EQ(labels(statusChips({u"invisible"_s, 0})), timed);
    EXPECT_EQ(labels(statusChips({u"away"_s, 0})), QStringList{u"Until I change it*"_s} + timed)
        << "a code outside the table is not time-limited";
}

class ApplyStatus : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        f.signIn(server().address(), server().signIn());
        // Waits for the first load, so that a later read of the status can't be confused with it.
        f.settled(data::ownStatusProvider);
        // Drops what signing in and loading sent, so the tests look only at their own requests.
        server().clearRequests();
    }
    // Turns the callback into a return value by running the event loop for up to five seconds. An
    // empty string means no error; "no answer" marks a callback that never came, which would
    // otherwise look like success.
    QString apply(const QString& code, int minutes)
    {
        std::optional<QString> result;
        applyStatus(f.c, code, minutes, [&](const QString& error) { result = error; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        return result.value_or(u"no answer"_s);
    }
    // Only the POST bodies, since the status is read back from the same path.
    QList<QJsonObject> posted()
    {
        QList<QJsonObject> out;
        for (const auto& r : server().requests(u"/api/phone/status"_s))
            if (r[u"method"_s] == u"POST"_s)
                out << QJsonDocument::fromJson(r[u"body"_s].toString().toUtf8()).object();
        return out;
    }

    ProviderFixture f;
    // Declared after f because it is made from f.c; it is also destroyed first, while the
    // container still exists.
    state::Subscription sub = f.c.listen(data::ownStatusProvider, [](const auto&) {});
};

TEST_F(ApplyStatus, PostsOnceAndReadsTheStatusBack)
{
    EXPECT_EQ(apply(u"dnd"_s, 0), QString());
    EXPECT_EQ(posted(), (QList<QJsonObject>{{{"status", "dnd"}, {"minutes", 60}}}));
    // The answer to the POST can arrive before the status has been read again, so the new value is
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.c.read(data::ownStatusProvider).settled()->status == u"dnd"_s; }, 5000));
    EXPECT_GT(f.c.read(data::ownStatusProvider).settled()->until, 0);
    EXPECT_EQ(posted().count(), 1) << "a status with an end is not re-sent";
}

TEST_F(ApplyStatus, ARejectedChangeReportsTheMessageAndKeepsTheStatus)
{
    // The scripted 400 stands in for the server's own answer; its "error" text is what the
    // callback must receive.
    server().script({{"path", "/api/phone/status"}, {"method", "POST"}, {"status", 400},
        {"json", QJsonObject{{"error", "Not now."}}}});
    EXPECT_EQ(apply(u"busy"_s, 30), u"Not now."_s);
    EXPECT_EQ(f.settled(data::ownStatusProvider).settled()->status, u"available"_s);
}

TEST_F(ApplyStatus, SignedOutSendsNothing)
{
    f.signOut();
    // The callback still runs, with no error, so a caller waiting for it isn't left hanging.
    EXPECT_EQ(apply(u"busy"_s, 0), QString());
    EXPECT_TRUE(posted().isEmpty());
}

} // namespace
