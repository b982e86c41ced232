/*
 * Turns times and durations into short texts. Times are moved to the local zone and compared by
 * calendar date, and the distance in days picks the form: clock or today, yesterday, weekday, or
 * day and month, with a Jalali date when the language is fa. formatDuration and formatClock
 * localise their digits themselves and formatDurationWords goes through tr, while the other texts
 * leave here with ASCII digits.
 */
#include "formatters.h"

#include "app_language.h"
#include "digits.h"
#include "jalali.h"
#include "translation.h"

#include <array>

namespace kivo::l10n {
namespace {

// QDate numbers the days from 1 for Monday to 7 for Sunday, hence the minus one; the date must be
// valid, since an invalid one has day 0.
QString weekdayShort(const QDate& d)
{
    static const std::array<const char*, 7> names{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return QString::fromLatin1(names[size_t(d.dayOfWeek() - 1)]);
}

QString weekdayLong(const QDate& d)
{
    static const std::array<const char*, 7> names{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return QString::fromLatin1(names[size_t(d.dayOfWeek() - 1)]);
}

QString monthShort(const QDate& d)
{
    static const std::array<const char*, 12> names{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(names[size_t(d.month() - 1)]);
}

QString clockText(const QDateTime& time)
{
    const QTime t = time.toLocalTime().time();
    return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Whole seconds; a negative span (a clock that ran backwards) counts as none.
qint64 wholeSeconds(std::chrono::milliseconds d)
{
    // The cast drops the fraction, so 1999 ms counts as 1 second.
    return std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(d).count());
}

} // namespace

qint64 dayDistance(const QDateTime& time, const QDateTime& now)
{
    return time.toLocalTime().date().daysTo(now.toLocalTime().date());
}

QString formatWhen(const QDateTime& time, const QDateTime& now)
{
    const qint64 d = dayDistance(time, now);
    const QString c = clockText(time);
    const QDate date = time.toLocalTime().date();
    if (d == 0)
        return c;
    if (d == 1)
        return joinParts({QStringLiteral("Yesterday"), c});
    // Six days back is the limit: at seven the weekday would be the same as today's.
    if (d < 7)
        return joinParts({weekdayShort(date), c});
    if (currentLanguage == AppLanguage::fa) {
        const JalaliDate j = toJalali(date);
        return joinParts({QString::number(j.day) + u' ' + jalaliMonthName(j.month), c});
    }
    return joinParts({QString::number(date.day()) + u' ' + monthShort(date), c});
}

QString formatDuration(std::chrono::milliseconds duration)
{
    const qint64 s = wholeSeconds(duration);
    // m is the total of minutes, not the rest within the hour: 3661 s gives m = 61 and h = 1, so
    // the parts are 1, 61 - 60 = 1 and 3661 - 3660 = 1, written "1:01:01".
    const qint64 m = s / 60;
    const qint64 h = s / 3600;
    QString text;
    if (h < 1)
        text = QString::number(m) + u':' + twoDigits(s - 60 * m);
    else
        text = QString::number(h) + u':' + twoDigits(m - 60 * h) + u':' + twoDigits(s - 60 * m);
    return localDigits(text);
}

QString formatClock(const QDateTime& time) { return localDigits(clockText(time)); }

QString durationWords(std::chrono::milliseconds duration)
{
    const qint64 total = wholeSeconds(duration);
    const qint64 h = total / 3600;
    const qint64 m = total / 60;
    const qint64 s = total - 60 * m;
    if (h > 0) {
        // Seconds are dropped from an hour up: 3630 s has m = 60 and reads "1 hr", and 3661 s
        // reads "1 hr 1 min".
        if (m == 60 * h)
            return QStringLiteral("%1 hr").arg(h);
        return QStringLiteral("%1 hr %2 min").arg(h).arg(m - 60 * h);
    }
    if (m < 1)
        return QStringLiteral("%1 sec").arg(s);
    if (s == 0)
        return QStringLiteral("%1 min").arg(m);
    return QStringLiteral("%1 min %2 sec").arg(m).arg(s);
}

QString formatDurationWords(std::chrono::milliseconds duration) { return tr(durationWords(duration)); }

QString dayHeading(const QDateTime& time, const QDateTime& now)
{
    const qint64 d = dayDistance(time, now);
    const QDate date = time.toLocalTime().date();
    if (d == 0)
        return QStringLiteral("Today");
    if (d == 1)
        return QStringLiteral("Yesterday");
    if (d < 7)
        return weekdayLong(date);
    if (currentLanguage == AppLanguage::fa) {
        const JalaliDate j = toJalali(date);
        return QStringLiteral("%1 %2 %3").arg(j.day).arg(jalaliMonthName(j.month)).arg(j.year);
    }
    QString text = QString::number(date.day()) + u' ' + monthShort(date);
    // The calendar years decide, not the distance: on 10 Jan 2025 a time of 28 Dec 2024 is 13 days
    // back but still shows its year.
    if (date.year() != now.toLocalTime().date().year())
        text += u' ' + QString::number(date.year());
    return text;
}

} // namespace kivo::l10n
