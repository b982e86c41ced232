#include "core/l10n/jalali.h"

#include <QCalendar>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace kivo::l10n;

namespace {

// Qt's own Jalali calendar is the reference. Its leap-year rule differs from our 33-year
// arithmetic twice between 1900 and 2100: ours makes 1436 and 1469 leap years, Qt's makes 1437
// and 1470 leap instead. From our leap day (30 Esfand) up to Qt's, our count stays one day
// behind Qt's; everywhere else the two agree.
struct LeapDayApart {
    QDate ours; // our 30 Esfand, which Qt counts as 1 Farvardin of the next year
    QDate qts;  // Qt's 30 Esfand a year later, which we count as 29 Esfand
};
const LeapDayApart kLeapDaysApart[] = {
    {QDate(2058, 3, 20), QDate(2059, 3, 20)},
    {QDate(2091, 3, 20), QDate(2092, 3, 19)},
};

JalaliDate qtJalali(const QCalendar& calendar, const QDate& d)
{
    const QCalendar::YearMonthDay p = calendar.partsFromDate(d);
    return {p.day, p.month, p.year};
}

JalaliDate expected(const QCalendar& calendar, const QDate& d)
{
    for (const LeapDayApart& apart : kLeapDaysApart) {
        if (d == apart.ours)
            return {30, 12, qtJalali(calendar, d).year - 1};
        if (d > apart.ours && d <= apart.qts)
            return qtJalali(calendar, d.addDays(-1));
    }
    return qtJalali(calendar, d);
}

TEST(Jalali, KnownDays)
{
    struct Case {
        QDate gregorian;
        JalaliDate jalali;
    };
    const Case cases[] = {
        {QDate(2024, 3, 20), {1, 1, 1403}},
        {QDate(2024, 3, 19), {29, 12, 1402}},
        {QDate(2025, 3, 20), {30, 12, 1403}}, // 1403 is a leap year
        {QDate(2024, 9, 22), {1, 7, 1403}},
        {QDate(2024, 9, 21), {31, 6, 1403}},
        {QDate(2025, 3, 21), {1, 1, 1404}},
        {QDate(2000, 1, 1), {11, 10, 1378}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toJalali(c.gregorian), c.jalali) << c.gregorian.toString(Qt::ISODate).toStdString();
}

TEST(Jalali, DateTimeUsesItsOwnCalendarDay)
{
    // 23:30 at +03:30 on 19 March is 20 March further east; the value's own day counts.
    const QDateTime late(QDate(2024, 3, 19), QTime(23, 30), QTimeZone(12600));
    EXPECT_EQ(toJalali(late), (JalaliDate{29, 12, 1402}));
    EXPECT_EQ(toJalali(late.toOffsetFromUtc(14 * 3600)), (JalaliDate{1, 1, 1403}));
}

TEST(Jalali, AgreesWithQtsCalendarOnEveryDayFrom1900To2100)
{
    const QCalendar calendar(QCalendar::System::Jalali);
    ASSERT_TRUE(calendar.isValid()) << "this Qt was built without its Jalali calendar";
    int checked = 0;
    for (QDate d(1900, 1, 1); d <= QDate(2100, 12, 31); d = d.addDays(1), ++checked) {
        const JalaliDate want = expected(calendar, d);
        const JalaliDate got = toJalali(d);
        ASSERT_EQ(got, want) << d.toString(Qt::ISODate).toStdString() << " got " << got.day << "/" << got.month << "/"
                             << got.year << " expected " << want.day << "/" << want.month << "/" << want.year;
    }
    EXPECT_EQ(checked, 73414);
}

TEST(Jalali, MonthNames)
{
    EXPECT_EQ(jalaliMonthName(1), QStringLiteral("فروردین"));
    EXPECT_EQ(jalaliMonthName(12), QStringLiteral("اسفند"));
    EXPECT_TRUE(jalaliMonthName(0).isEmpty());
    EXPECT_TRUE(jalaliMonthName(13).isEmpty());
}

} // namespace
