/*
 * Builds the cells of a month picker for either calendar while keeping every date as a QDate.
 * parts() converts a date, and the month steps and monthView() find the borders of a month by
 * asking it, so no table of month lengths is needed. dayNumber() gives the key by which
 * monthView() looks a cell up in the caller's set.
 */
#include "month_grid.h"

#include "core/l10n/digits.h"
#include "core/l10n/jalali.h"

#include <array>

namespace kivo::widgets::monthgrid {

namespace {
constexpr qint64 kJulianDayOf1970 = 2440588;
}

// 1 January 1970 gives 0 and the day before it -1.
qint64 dayNumber(const QDate& date) { return date.toJulianDay() - kJulianDayOf1970; }

CalendarDate parts(const QDate& date, bool persian)
{
    if (persian) {
        const l10n::JalaliDate j = l10n::toJalali(date);
        return { j.day, j.month, j.year };
    }
    return { date.day(), date.month(), date.year() };
}

// On day 10 this adds -9 days, which lands on day 1.
QDate monthStart(const QDate& date, bool persian) { return date.addDays(1 - parts(date, persian).day); }

// Needs the first day of a month: from there 32 days on is day 2 after a month of 31 days and day
// 5 after one of 28. From 31 January it would land in March.
QDate nextMonth(const QDate& start, bool persian) { return monthStart(start.addDays(32), persian); }

QDate previousMonth(const QDate& start, bool persian) { return monthStart(start.addDays(-1), persian); }

int leadingBlanks(const QDate& start, bool persian)
{
    const int weekday = start.dayOfWeek(); // Monday 1 ... Sunday 7
    // In Persian, Saturday (6) gives 0 and Friday (5) gives 6; in English, Monday gives 0 and
    // Sunday 6.
    return persian ? (weekday + 1) % 7 : weekday - 1;
}

QStringList weekdayLetters(bool persian)
{
    if (persian)
        return { QStringLiteral("ش"), QStringLiteral("ی"), QStringLiteral("د"), QStringLiteral("س"),
            QStringLiteral("چ"), QStringLiteral("پ"), QStringLiteral("ج") };
    return { QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"), QStringLiteral("T"), QStringLiteral("F"),
        QStringLiteral("S"), QStringLiteral("S") };
}

QString monthLabel(const QDate& start, bool persian, l10n::DigitsMode mode)
{
    static const std::array<const char*, 12> english{ "January", "February", "March", "April", "May", "June", "July",
        "August", "September", "October", "November", "December" };
    const CalendarDate p = parts(start, persian);
    const QString name = persian ? l10n::jalaliMonthName(p.month) : QString::fromLatin1(english[size_t(p.month - 1)]);
    const QString text = name + QLatin1Char(' ') + QString::number(p.year);
    return l10n::localizeDigits(text, persian ? l10n::AppLanguage::fa : l10n::AppLanguage::en, mode);
}

MonthView monthView(const QDate& start, bool persian, const QDate& today,
    const std::optional<std::set<qint64>>& days, bool loading, bool enableWhileLoading)
{
    MonthView view;
    view.blanks = leadingBlanks(start, persian);
    view.busy = loading && !enableWhileLoading;
    view.canGoForward = nextMonth(start, persian) <= today;
    const int month = parts(start, persian).month;
    // Runs until the month number changes, so the month's length comes out by itself; days before
    // `start` would be left out.
    for (QDate d = start; parts(d, persian).month == month; d = d.addDays(1)) {
        DayCell cell;
        cell.date = d;
        cell.day = parts(d, persian).day;
        cell.number = dayNumber(d);
        cell.today = d == today;
        // Without a set every day up to today can be picked, unless the view is busy; an empty set
        // disables them all.
        cell.enabled = d <= today && !view.busy && (!days || days->count(cell.number) > 0);
        view.days.push_back(cell);
    }
    return view;
}

} // namespace kivo::widgets::monthgrid
