// The "Go to date" month grid in the Jalali and Gregorian calendars.
#include "core/l10n/jalali.h"
#include "core/widgets/month_grid.h"

#include <gtest/gtest.h>

using namespace kivo::widgets::monthgrid;
using kivo::l10n::DigitsMode;

// Tests the date arithmetic behind a month picker that works in two calendars. Dates go in as
// Gregorian QDate values, and a flag chooses whether months, week starts and labels follow the
// Jalali or the Gregorian calendar. The later tests build whole month views and check which days
// can be picked, given today, the days known to have items and the state of the loader.
TEST(MonthGrid, DayNumbersCountDaysFrom1970)
{
    EXPECT_EQ(dayNumber(QDate(1970, 1, 1)), 0);
    EXPECT_EQ(dayNumber(QDate(1969, 12, 31)), -1);
    // 54 years of 365 days make 19710, the 13 leap days from 1972 to 2020 bring 1 January 2024 to
    // 19723, and 79 more days reach 20 March.
    EXPECT_EQ(dayNumber(QDate(2024, 3, 20)), 19802);
}

TEST(MonthGrid, MonthsStartOnTheFirstOfTheirCalendar)
{
    struct Row {
        const char* label;
        QDate date;
        bool persian;
        QDate start;
        QDate next;
        QDate previous;
    };
    const Row rows[] = {
        { "Gregorian mid-month", QDate(2024, 3, 17), false, QDate(2024, 3, 1), QDate(2024, 4, 1), QDate(2024, 2, 1) },
        { "Gregorian from 31 January", QDate(2024, 1, 31), false, QDate(2024, 1, 1), QDate(2024, 2, 1), QDate(2023, 12, 1) },
        // 1 Farvardin 1403 fell on 20 March 2024; 1 Ordibehesht on 20 April.
        { "Farvardin", QDate(2024, 4, 2), true, QDate(2024, 3, 20), QDate(2024, 4, 20), QDate(2024, 2, 20) },
        // Esfand 1402 began on 20 February 2024 and had 29 days.
        { "Esfand of a common year", QDate(2024, 3, 19), true, QDate(2024, 2, 20), QDate(2024, 3, 20), QDate(2024, 1, 21) },
        // Mehr begins the 30-day months: 1 Mehr 1403 was 22 September 2024.
        { "Mehr", QDate(2024, 10, 21), true, QDate(2024, 9, 22), QDate(2024, 10, 22), QDate(2024, 8, 22) },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(monthStart(r.date, r.persian), r.start) << r.label;
        // The neighbours are taken from the month's first day, not from the row's date. From 1
        // January, the previous month crosses into the year before: 1 December 2023.
        EXPECT_EQ(nextMonth(r.start, r.persian), r.next) << r.label;
        EXPECT_EQ(previousMonth(r.start, r.persian), r.previous) << r.label;
    }
}

TEST(MonthGrid, JalaliMonthLengthsAndEsfandOfLeapYears)
{
    // Later than all the months below, so none of their days lies ahead.
    const QDate today(2030, 1, 1);
    struct Row {
        const char* label;
        QDate start;
        int days;
    };
    const Row rows[] = {
        { "Farvardin 1403: 31", QDate(2024, 3, 20), 31 },
        { "Shahrivar 1403: 31", QDate(2024, 8, 22), 31 },
        { "Mehr 1403: 30", QDate(2024, 9, 22), 30 },
        { "Esfand 1402, common: 29", QDate(2024, 2, 20), 29 },
        { "Esfand 1403, leap: 30", QDate(2025, 2, 19), 30 },
        { "Esfand 1399, leap: 30", QDate(2021, 2, 19), 30 },
        { "February 2024, Gregorian: 29", QDate(2024, 2, 1), 29 },
    };
    for (const Row& r : rows) {
        // One row of the table is Gregorian, and it is recognised by its start date. Another
        // Gregorian row would have to be added to this condition too.
        const bool persian = r.start != QDate(2024, 2, 1);
        const MonthView v = monthView(r.start, persian, today, std::nullopt, false, false);
        // A wrong count stops the test here, because front() and back() must not be called on an
        // empty list.
        ASSERT_EQ(int(v.days.size()), r.days) << r.label;
        EXPECT_EQ(v.days.front().day, 1) << r.label;
        EXPECT_EQ(v.days.back().day, r.days) << r.label;
        // The day after a Jalali month's last day must be day 1 of the next. For the Gregorian row
        // it must not be: 1 March 2024 is 11 Esfand 1402.
        EXPECT_EQ(kivo::l10n::toJalali(v.days.back().date.addDays(1)).day == 1, persian) << r.label;
    }
}

TEST(MonthGrid, BlanksBeforeTheFirstDayFollowTheWeek)
{
    struct Row {
        const char* label;
        QDate start;
        bool persian;
        int blanks;
    };
    // The blanks are the weekdays between the week's start and the month's first day. The Persian
    // week starts on Saturday, so a Tuesday has Saturday, Sunday and Monday before it: 3. The
    // English week starts on Monday, so a Friday has 4.
    const Row rows[] = {
        // 1 Dey 1403 (21 December 2024) was a Saturday; 1 Dey 1402 (22 December 2023) a Friday;
        // 1 Khordad 1403 (21 May 2024) a Tuesday.
        { "Persian, month from a Saturday has none", QDate(2024, 12, 21), true, 0 },
        { "Persian, from a Friday: 6", QDate(2023, 12, 22), true, 6 },
        { "Persian, from a Tuesday: 3", QDate(2024, 5, 21), true, 3 },
        { "English, from a Monday: none", QDate(2024, 1, 1), false, 0 },
        { "English, from a Sunday: 6", QDate(2023, 10, 1), false, 6 },
        { "English, from a Friday: 4", QDate(2024, 3, 1), false, 4 },
    };
    for (const Row& r : rows) {
        // Checks the table itself: each start has to be the first of a month in its own calendar
        // for the blanks to mean anything.
        EXPECT_EQ(monthStart(r.start, r.persian), r.start) << r.label << ": a month's first day";
        EXPECT_EQ(leadingBlanks(r.start, r.persian), r.blanks) << r.label;
    }
}

TEST(MonthGrid, LabelsAndWeekdayLetters)
{
    EXPECT_EQ(monthLabel(QDate(2024, 3, 20), true, DigitsMode::all), QStringLiteral("فروردین ۱۴۰۳"));
    EXPECT_EQ(monthLabel(QDate(2024, 3, 20), true, DigitsMode::latin), QStringLiteral("فروردین 1403"));
    EXPECT_EQ(monthLabel(QDate(2024, 2, 20), true, DigitsMode::all), QStringLiteral("اسفند ۱۴۰۲"));
    // The Gregorian label keeps Latin digits even in the mode that turns the Jalali year into
    // Persian ones.
    EXPECT_EQ(monthLabel(QDate(2024, 3, 1), false, DigitsMode::all), QStringLiteral("March 2024"));
    // Joining the letters checks their order as well: Saturday comes first here, and Monday in the
    // English week.
    EXPECT_EQ(weekdayLetters(true).join(QString()), QStringLiteral("شیدسچپج"));
    EXPECT_EQ(weekdayLetters(false).join(QString()), QStringLiteral("MTWTFSS"));
}

TEST(MonthGrid, OnlyPastDaysWithItemsArePickable)
{
    const QDate start(2024, 3, 1);
    const QDate today(2024, 3, 15);
    auto enabledDays = [](const MonthView& v) {
        std::vector<int> out;
        for (const DayCell& c : v.days) {
            if (c.enabled)
                out.push_back(c.day);
        }
        return out;
    };
    // Days with items are held as day numbers from 1970, so the set has to be filled through
    // dayNumber().
    const std::set<qint64> items{ dayNumber(QDate(2024, 3, 2)), dayNumber(QDate(2024, 3, 15)), dayNumber(QDate(2024, 3, 20)) };

    const MonthView known = monthView(start, false, today, items, false, false);
    // Today itself counts as pickable; the limit falls after the 15th.
    EXPECT_EQ(enabledDays(known), (std::vector<int>{ 2, 15 })) << "the 20th has items but lies ahead";
    EXPECT_FALSE(known.busy);
    EXPECT_FALSE(known.canGoForward) << "no month after the current one";

    // No set at all means that it is not known which days have items, unlike an empty set, which
    // says that none has. The days from the 1st to today stay open: 15.
    const MonthView unknown = monthView(start, false, today, std::nullopt, false, false);
    EXPECT_EQ(enabledDays(unknown).size(), 15u) << "a loader that cannot tell leaves every past day";

    // The first of the two flags marks the answer as still awaited: the view is busy and offers no
    // day.
    const MonthView waiting = monthView(start, false, today, std::nullopt, true, false);
    EXPECT_TRUE(waiting.busy);
    EXPECT_TRUE(enabledDays(waiting).empty());

    // With the second flag set as well, the view does not wait and offers the same 15 days as when
    // nothing is known.
    const MonthView eager = monthView(start, false, today, std::nullopt, true, true);
    EXPECT_FALSE(eager.busy);
    EXPECT_EQ(enabledDays(eager).size(), 15u);

    // February lies before today's month, so there is a month to go forward to.
    EXPECT_TRUE(monthView(QDate(2024, 2, 1), false, today, std::nullopt, false, false).canGoForward);
}

TEST(MonthGrid, TodayIsMarkedEvenWhenItCannotBePicked)
{
    const QDate today(2024, 3, 15);
    // The empty set closes every day, which separates the mark for today from being pickable.
    const MonthView v = monthView(QDate(2024, 3, 1), false, today, std::set<qint64>{}, false, false);
    int marked = 0;
    for (const DayCell& c : v.days) {
        if (c.today) {
            ++marked;
            EXPECT_EQ(c.day, 15);
            EXPECT_FALSE(c.enabled);
        }
    }
    // Without this count the test would pass even if no day were marked, since the checks in the
    // loop would not run.
    EXPECT_EQ(marked, 1);
}
