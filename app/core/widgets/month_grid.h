#pragma once
// The "Go to date" month grid: Jalali months with Persian names and a week from Saturday in
// Persian, Gregorian months with a week from Monday in English. Months are named by the
// Gregorian date of their first day.
#include "core/l10n/app_language.h"

#include <QDate>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace kivo::widgets::monthgrid {

// The day's number: days from 1 January 1970 to the day (its calendar date taken as a UTC
// date), the key of the sets the callers give.
qint64 dayNumber(const QDate& date);

struct CalendarDate {
    int day = 0;
    int month = 0;
    int year = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};
// The date in the Jalali calendar (persian) or the Gregorian one.
CalendarDate parts(const QDate& date, bool persian);

// The first day of the month that holds `date`.
QDate monthStart(const QDate& date, bool persian);
// The first day of the following month (32 days on is always in the next month).
QDate nextMonth(const QDate& start, bool persian);
QDate previousMonth(const QDate& start, bool persian);

// Empty cells before the first day: weeks start on Saturday in Persian, Monday in English.
int leadingBlanks(const QDate& start, bool persian);
// One letter per column, from the week's first day.
QStringList weekdayLetters(bool persian);
// "فروردین ۱۴۰۳" or "March 2024", digits as `mode` allows in Persian.
QString monthLabel(const QDate& start, bool persian, l10n::DigitsMode mode);

struct DayCell {
    QDate date;
    int day = 0;            // of its calendar month
    qint64 number = 0;      // dayNumber
    bool today = false;
    bool enabled = false;
};

struct MonthView {
    int blanks = 0;
    std::vector<DayCell> days;
    bool busy = false;          // loading, and days wait for their set
    bool canGoForward = false;  // the next month has begun
};

// The month starting at `start` as the picker shows it on `today`. `days` is the set of day
// numbers that have something (none: the loader could not tell, or nothing asked yet).
MonthView monthView(const QDate& start, bool persian, const QDate& today,
    const std::optional<std::set<qint64>>& days, bool loading, bool enableWhileLoading);

} // namespace kivo::widgets::monthgrid
