/*
 * Turns a Gregorian date into one running day count, then takes off whole 33-year cycles, 4-year
 * blocks and single years until only a day of the year is left, which is split into month and day.
 */
#include "jalali.h"

#include <array>

namespace kivo::l10n {

JalaliDate toJalali(const QDate& date)
{
    // The 33-year arithmetic cycle (12053 days) of the Jalali calendar, counted from a fixed
    // epoch; every operand stays positive for years of the Common Era.
    static constexpr std::array<int, 12> daysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const long long gy = date.year();
    const int gm = date.month();
    const long long gd = date.day();
    // January and February come before a leap day of their own year, so that day is counted only
    // from March on.
    const long long gy2 = gm > 2 ? gy + 1 : gy;
    long long days = 355666 + 365 * gy + (gy2 + 3) / 4 - (gy2 + 99) / 100 + (gy2 + 399) / 400 + gd
        + daysBeforeMonth[size_t(gm - 1)];
    // 2024-03-20 gives 1094997 days: 90 cycles leave 10227, exactly 7 blocks of 1461, so the
    // result is 1403, month 1, day 1.
    long long jy = -1595 + 33 * (days / 12053);
    days %= 12053;
    jy += 4 * (days / 1461);
    days %= 1461;
    // The first year of a 4-year block has 366 days (0 to 365) and the others 365, hence the shift
    // by one.
    if (days > 365) {
        jy += (days - 1) / 365;
        days = (days - 1) % 365;
    }
    JalaliDate j;
    // The first six months have 31 days each, 186 together.
    if (days < 186) {
        j.month = int(1 + days / 31);
        j.day = int(1 + days % 31);
    } else {
        j.month = int(7 + (days - 186) / 30);
        j.day = int(1 + (days - 186) % 30);
    }
    j.year = int(jy);
    return j;
}

JalaliDate toJalali(const QDateTime& dateTime) { return toJalali(dateTime.date()); }

QString jalaliMonthName(int month)
{
    static const std::array<QString, 12> names{QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"),
        QStringLiteral("خرداد"), QStringLiteral("تیر"), QStringLiteral("مرداد"), QStringLiteral("شهریور"),
        QStringLiteral("مهر"), QStringLiteral("آبان"), QStringLiteral("آذر"), QStringLiteral("دی"),
        QStringLiteral("بهمن"), QStringLiteral("اسفند")};
    if (month < 1 || month > 12)
        return {};
    return names[size_t(month - 1)];
}

} // namespace kivo::l10n
