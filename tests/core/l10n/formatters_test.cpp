// Runs with TZ=Europe/Berlin (see CMakeLists.txt) so daylight-saving changes are real.
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "locale_guard.h"

#include <gtest/gtest.h>

using namespace kivo::l10n;
using kivo::l10n::test::LocaleGuard;
using namespace std::chrono_literals;

namespace {

// Takes no zone, so the result is in the local zone the tests run with. The noon default keeps
// date-only values well away from midnight and from the clock changes.
QDateTime local(int y, int mo, int d, int h = 12, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }

TEST(FormatDuration, ClockForm)
{
    LocaleGuard guard(AppLanguage::en);
    // Parts of a second are dropped, not rounded (1999 ms gives 0:01), and a negative duration
    // counts as zero. Minutes are padded only once there are hours: 90 s is 1:30, while 12 h 3 min
    // 9 s is 12:03:09.
    const std::pair<std::chrono::milliseconds, const char*> cases[] = {
        {0s, "0:00"}, {7s, "0:07"}, {90s, "1:30"}, {59min + 59s, "59:59"}, {3600s, "1:00:00"},
        {12h + 3min + 9s, "12:03:09"}, {1999ms, "0:01"}, {-5s, "0:00"}};
    for (const auto& [d, expected] : cases)
        EXPECT_EQ(formatDuration(d), QString::fromLatin1(expected)) << expected;
}

TEST(FormatDuration, DigitsFollowTheMode)
{
    {
        // Each guard has its own block, so the first is gone before the second sets its mode.
        LocaleGuard guard(AppLanguage::fa, DigitsMode::all);
        EXPECT_EQ(formatDuration(3600s), QStringLiteral("۱:۰۰:۰۰"));
        EXPECT_EQ(formatClock(local(2024, 3, 5, 9, 5)), QStringLiteral("۰۹:۰۵"));
    }
    {
        LocaleGuard guard(AppLanguage::fa, DigitsMode::latin);
        EXPECT_EQ(formatDuration(90s), QStringLiteral("1:30"));
    }
}

// Every call, recording and playback time of the app is this one text: a duration reads as a
// clock, so each Persian digit mode but Latin writes it in Persian digits, and a text that is
// already localised stays as it is when localised again.
TEST(FormatDuration, EachLanguageAndDigitMode)
{
    const struct {
        AppLanguage language;
        DigitsMode mode;
        std::chrono::milliseconds duration;
        const char* expected;
    } cases[] = {
        {AppLanguage::en, DigitsMode::all, 7s, "0:07"},
        {AppLanguage::fa, DigitsMode::all, 7s, "۰:۰۷"},
        {AppLanguage::fa, DigitsMode::prose, 59min + 59s, "۵۹:۵۹"},
        {AppLanguage::fa, DigitsMode::dates, 12h + 3min + 9s, "۱۲:۰۳:۰۹"},
        {AppLanguage::fa, DigitsMode::latin, 12h + 3min + 9s, "12:03:09"},
        {AppLanguage::fa, DigitsMode::all, -5s, "۰:۰۰"},
    };
    for (const auto& c : cases) {
        LocaleGuard guard(c.language, c.mode);
        const QString text = formatDuration(c.duration);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.expected;
        EXPECT_EQ(localDigits(text), text) << c.expected;
    }
}

TEST(DurationWords, Forms)
{
    // Zero parts are left out unless the whole is zero, and seconds disappear once there is an
    // hour: 3659 s is 1 h 0 min 59 s and reads "1 hr", and 2 h 5 min 30 s reads "2 hr 5 min".
    const std::pair<std::chrono::milliseconds, const char*> cases[] = {
        {45s, "45 sec"}, {60s, "1 min"}, {61s, "1 min 1 sec"}, {3600s, "1 hr"}, {3660s, "1 hr 1 min"},
        {3659s, "1 hr"}, {0s, "0 sec"}, {2h + 5min + 30s, "2 hr 5 min"}};
    for (const auto& [d, expected] : cases)
        EXPECT_EQ(durationWords(d), QString::fromLatin1(expected)) << expected;
}

TEST(DurationWords, PersianThroughTr)
{
    // formatDurationWords gives the finished text in the current language, so the guard is needed
    // here. Two parts are joined with the Persian word for "and", which the English form does not
    // have.
    LocaleGuard guard(AppLanguage::fa, DigitsMode::all);
    EXPECT_EQ(formatDurationWords(3660s), QStringLiteral("۱ ساعت و ۱ دقیقه"));
    EXPECT_EQ(formatDurationWords(3600s), QStringLiteral("۱ ساعت"));
    EXPECT_EQ(formatDurationWords(45s), QStringLiteral("۴۵ ثانیه"));
    EXPECT_EQ(formatDurationWords(61s), QStringLiteral("۱ دقیقه و ۱ ثانیه"));
    EXPECT_EQ(formatDurationWords(120s), QStringLiteral("۲ دقیقه"));
}

// The present time is part of the row, so the expected wording does not depend on the day the
// tests run.
struct WhenCase {
    const char* name;
    AppLanguage language;
    QDateTime time;
    QDateTime now;
    QString expected;
};
void PrintTo(const WhenCase& c, std::ostream* os) { *os << c.name; }

class FormatWhen : public ::testing::TestWithParam<WhenCase> {};

TEST_P(FormatWhen, RelativeToToday)
{
    const WhenCase& c = GetParam();
    // Only the language is set here. The Persian rows still expect Latin digits and an English
    // "Yesterday", because formatWhen picks the calendar and leaves day words and digits to tr.
    LocaleGuard guard(c.language);
    EXPECT_EQ(formatWhen(c.time, c.now), c.expected) << formatWhen(c.time, c.now).toStdString();
}

// 2024-03-13 is a Wednesday.
INSTANTIATE_TEST_SUITE_P(Table, FormatWhen,
    ::testing::Values(WhenCase{"today", AppLanguage::en, local(2024, 3, 13, 9, 5), local(2024, 3, 13, 18), "09:05"},
        WhenCase{"yesterday_just_before_midnight", AppLanguage::en, local(2024, 3, 12, 23, 50), local(2024, 3, 13, 0, 30),
            "Yesterday · 23:50"},
        WhenCase{"weekday", AppLanguage::en, local(2024, 3, 11, 14, 30), local(2024, 3, 13), "Mon · 14:30"},
        WhenCase{"six_days", AppLanguage::en, local(2024, 3, 7, 8, 0), local(2024, 3, 13), "Thu · 08:00"},
        WhenCase{"seven_days_dated", AppLanguage::en, local(2024, 3, 6, 8, 0), local(2024, 3, 13), "6 Mar · 08:00"},
        WhenCase{"later_date_weekday", AppLanguage::en, local(2024, 3, 20, 8, 0), local(2024, 3, 13), "Wed · 08:00"},
        WhenCase{"old_year_no_year", AppLanguage::en, local(2023, 12, 28, 8, 0), local(2024, 3, 13), "28 Dec · 08:00"},
        WhenCase{"persian_jalali", AppLanguage::fa, local(2024, 3, 5, 14, 30), local(2024, 3, 20), "15 اسفند · 14:30"},
        WhenCase{"persian_weekday_stays_english_until_tr", AppLanguage::fa, local(2024, 3, 19, 14, 30),
            local(2024, 3, 20), "Yesterday · 14:30"},
        WhenCase{"dst_yesterday", AppLanguage::en, local(2024, 3, 30, 23, 30), local(2024, 3, 31, 23, 0),
            "Yesterday · 23:30"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatWhen, PersianShownThroughTr)
{
    LocaleGuard guard(AppLanguage::fa, DigitsMode::all);
    // tr is the second step: it translates the day word or weekday and converts the digits. The
    // month name in the last case is already Persian when it leaves formatWhen, so just its digits
    // change.
    EXPECT_EQ(tr(formatWhen(local(2024, 3, 19, 14, 30), local(2024, 3, 20))), QStringLiteral("دیروز · ۱۴:۳۰"));
    EXPECT_EQ(tr(formatWhen(local(2024, 3, 17, 9, 5), local(2024, 3, 20))), QStringLiteral("یک\u200cشنبه · ۰۹:۰۵"));
    EXPECT_EQ(tr(formatWhen(local(2024, 3, 5, 14, 30), local(2024, 3, 20))), QStringLiteral("۱۵ اسفند · ۱۴:۳۰"));
}

TEST(DayHeading, Rules)
{
    LocaleGuard guard(AppLanguage::en);
    const QDateTime now = local(2024, 3, 13, 10);
    EXPECT_EQ(dayHeading(local(2024, 3, 13, 0, 0), now), QStringLiteral("Today"));
    EXPECT_EQ(dayHeading(local(2024, 3, 12, 23, 59), now), QStringLiteral("Yesterday"));
    EXPECT_EQ(dayHeading(local(2024, 3, 10), now), QStringLiteral("Sunday"));
    EXPECT_EQ(dayHeading(local(2024, 3, 15), now), QStringLiteral("Friday")); // a clock that runs ahead
    // Exactly seven days back would repeat today's weekday name, so a date takes its place.
    EXPECT_EQ(dayHeading(local(2024, 3, 6), now), QStringLiteral("6 Mar"));
    // A date from another year carries that year, which formatWhen leaves out.
    EXPECT_EQ(dayHeading(local(2023, 12, 28), now), QStringLiteral("28 Dec 2023"));
}

TEST(DayHeading, PersianAlwaysHasTheJalaliYear)
{
    LocaleGuard guard(AppLanguage::fa, DigitsMode::all);
    // Both days fall in 2024, where an English heading would have no year, but 5 March is in
    // Jalali 1402 and 20 March is the first day of 1403.
    EXPECT_EQ(dayHeading(local(2024, 3, 5), local(2024, 3, 20)), QStringLiteral("15 اسفند 1402"));
    EXPECT_EQ(tr(dayHeading(local(2024, 3, 5), local(2024, 3, 20))), QStringLiteral("۱۵ اسفند ۱۴۰۲"));
    EXPECT_EQ(tr(dayHeading(local(2024, 3, 20, 8), local(2024, 3, 20, 9))), QStringLiteral("امروز"));
}

TEST(DayHeading, DaylightSavingChangeCountsCalendarDays)
{
    LocaleGuard guard(AppLanguage::en);
    // Berlin moves its clocks forward on 31 March 2024: that day has 23 hours. 00:30 on the
    // 31st is 22.5 hours before 23:00 but still the day before 1 April 00:10.
    EXPECT_EQ(dayHeading(local(2024, 3, 31, 0, 30), local(2024, 4, 1, 0, 10)), QStringLiteral("Yesterday"));
    // From 23:30 to 23:00 the next evening looks like 23.5 hours and is really 22.5, less than a
    // day either way, yet the calendar date has moved on by one.
    EXPECT_EQ(dayHeading(local(2024, 3, 30, 23, 30), local(2024, 3, 31, 23, 0)), QStringLiteral("Yesterday"));
    // Clocks go back on 27 October: a 25-hour day.
    EXPECT_EQ(dayHeading(local(2024, 10, 27, 0, 10), local(2024, 10, 27, 23, 50)), QStringLiteral("Today"));
    // With the lost hour, noon to noon is 743 hours; dividing by 24 and cutting the fraction would
    // give 30 days, not 31.
    EXPECT_EQ(dayDistance(local(2024, 3, 1), local(2024, 4, 1)), 31);
}

struct Item {
    int id;
    QDateTime at;
    // Comparing the expected lists compares variants, which needs an == for each type they can
    // hold.
    friend bool operator==(const Item&, const Item&) = default;
};

TEST(GroupByDay, HeadingsBeforeEachRunOfADay)
{
    LocaleGuard guard(AppLanguage::en);
    const auto timeOf = std::function<QDateTime(const Item&)>([](const Item& i) { return i.at; });
    // groupByDay takes the present time as a function, so a fixed one keeps "Today" at 13 March.
    const auto clock = [] { return local(2024, 3, 13, 10); };
    using Entry = std::variant<DayHeading, Item>;

    EXPECT_TRUE(groupByDay<Item>({}, timeOf, clock).isEmpty());

    const Item a1{1, local(2024, 3, 13, 9)}, a2{2, local(2024, 3, 13, 8)}, b{3, local(2024, 3, 12, 8)},
        a3{4, local(2024, 3, 13, 7)};
    EXPECT_EQ(groupByDay<Item>({a1, a2}, timeOf, clock), (QList<Entry>{DayHeading{"Today"}, a1, a2}));
    // Headings follow the order of the list, and nothing is sorted or merged: a3 returns to 13
    // March after b, so "Today" appears a second time. A caller who wants one heading a day has to
    // pass the items ordered by time.
    EXPECT_EQ(groupByDay<Item>({a1, b, a3}, timeOf, clock),
        (QList<Entry>{DayHeading{"Today"}, a1, DayHeading{"Yesterday"}, b, DayHeading{"Today"}, a3}));
}

} // namespace
