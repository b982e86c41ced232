#pragma once
// Gregorian dates in the Jalali (Solar Hijri) calendar.
#include <QDate>
#include <QDateTime>

namespace kivo::l10n {

struct JalaliDate {
    int day = 0;   // 1..31
    int month = 0; // 1..12
    int year = 0;
    friend bool operator==(const JalaliDate&, const JalaliDate&) = default;
};

// The Jalali day of a Gregorian date of the Common Era.
JalaliDate toJalali(const QDate& date);
// The Jalali day of the date-time's own calendar day (no time-zone conversion).
JalaliDate toJalali(const QDateTime& dateTime);

// Persian names of the Jalali months, 1 = Farvardin.
QString jalaliMonthName(int month);

} // namespace kivo::l10n
