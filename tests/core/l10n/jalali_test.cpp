#include "core/l10n/jalali.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace kivo::l10n;

namespace {

// A second, independent conversion for reference: Borkowski's algorithm over the table of
// break years, through Julian day numbers (as published with the arithmetic of the Jalali
// calendar). It shares nothing with the 33-year arithmetic under test.
namespace reference {

long long div(long long a, long long b) { return a / b; } // truncating, as in the original
long long mod(long long a, long long b) { return a - div(a, b) * b; }

struct Cal {
    long long leap, gy, march;
};

Cal jalCal(long long jy)
{
    static const long long breaks[] = {-61, 9, 38, 199, 426, 686, 756, 818, 1111, 1181, 1210, 1635, 2060, 2097, 2192,
        2262, 2324, 2394, 2456, 3178};
    const long long gy = jy + 621;
    long long leapJ = -14;
    long long jp = breaks[0];
    long long jump = 0;
    for (size_t i = 1; i < std::size(breaks); ++i) {
        const long long jm = breaks[i];
        jump = jm - jp;
        if (jy < jm)
            break;
        leapJ = leapJ + div(jump, 33) * 8 + div(mod(jump, 33), 4);
        jp = jm;
    }
    long long n = jy - jp;
    leapJ = leapJ + div(n, 33) * 8 + div(mod(n, 33) + 3, 4);
    if (mod(jump, 33) == 4 && jump - n == 4)
        leapJ += 1;
    const long long leapG = div(gy, 4) - div((div(gy, 100) + 1) * 3, 4) - 150;
    const long long march = 20 + leapJ - leapG;
    if (jump - n < 6)
        n = n - jump + div(jump + 4, 33) * 33;
    long long leap = mod(mod(n + 1, 33) - 1, 4);
    if (leap == -1)
        leap = 4;
    return {leap, gy, march};
}

long long g2d(long long gy, long long gm, long long gd)
{
    long long d = div((gy + div(gm - 8, 6) + 100100) * 1461, 4) + div(153 * mod(gm + 9, 12) + 2, 5) + gd - 34840408;
    d = d - div(div(gy + 100100 + div(gm - 8, 6), 100) * 3, 4) + 752;
    return d;
}

JalaliDate fromJulianDay(long long jdn, long long gy)
{
    long long jy = gy - 621;
    const Cal r = jalCal(jy);
    const long long jdn1f = g2d(gy, 3, r.march);
    long long k = jdn - jdn1f;
    if (k >= 0) {
        if (k <= 185)
            return {int(mod(k, 31) + 1), int(1 + div(k, 31)), int(jy)};
        k -= 186;
    } else {
        jy -= 1;
        k += 179;
        if (r.leap == 1)
            k += 1;
    }
    return {int(mod(k, 30) + 1), int(7 + div(k, 30)), int(jy)};
}

JalaliDate toJalali(const QDate& d)
{
    return fromJulianDay(g2d(d.year(), d.month(), d.day()), d.year());
}

} // namespace reference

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

TEST(Jalali, AgreesWithTheReferenceOnEveryDayFrom1900To2100)
{
    int checked = 0;
    for (QDate d(1900, 1, 1); d <= QDate(2100, 12, 31); d = d.addDays(1), ++checked) {
        const JalaliDate expected = reference::toJalali(d);
        const JalaliDate got = toJalali(d);
        ASSERT_EQ(got, expected) << d.toString(Qt::ISODate).toStdString() << " got " << got.day << "/" << got.month
                                 << "/" << got.year << " expected " << expected.day << "/" << expected.month << "/"
                                 << expected.year;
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
