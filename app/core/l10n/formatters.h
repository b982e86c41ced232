#pragma once
// Short texts of times and durations for lists, players and call views, on the device's local
// time. Functions that return English are shown through tr (or the text view) by their callers.
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <variant>

namespace kivo::l10n {

// Calendar days from the local date of `time` to the local date of `now`: 0 today, 1 yesterday,
// negative for a later date. Counts dates, not 24-hour spans, so daylight-saving changes do not
// shift it.
qint64 dayDistance(const QDateTime& time, const QDateTime& now);

// "14:30", "Yesterday · 14:30", "Mon · 14:30", "5 Mar · 14:30" or, in Persian, the Jalali date;
// ASCII digits, English words.
QString formatWhen(const QDateTime& time, const QDateTime& now = QDateTime::currentDateTime());
// "0:07", "59:59", "1:00:00"; digits localised.
QString formatDuration(std::chrono::milliseconds duration);
// "09:05"; digits localised.
QString formatClock(const QDateTime& time);
// "45 sec", "1 min 1 sec", "1 hr", "1 hr 1 min"; English.
QString durationWords(std::chrono::milliseconds duration);
// tr of durationWords.
QString formatDurationWords(std::chrono::milliseconds duration);
// "Today", "Yesterday", "Monday", "5 Mar", "28 Dec 2024", or the Jalali date in Persian; English.
QString dayHeading(const QDateTime& time, const QDateTime& now = QDateTime::currentDateTime());

// A marker between the items of a day-grouped list.
struct DayHeading {
    QString label; // English, as dayHeading produced it
    friend bool operator==(const DayHeading&, const DayHeading&) = default;
};

// The items in their order with a DayHeading before each run of items of one day. The items
// are not sorted, so a day that comes back after another day gets a second heading.
template <typename T>
QList<std::variant<DayHeading, T>> groupByDay(const QList<T>& items, const std::function<QDateTime(const T&)>& timeOf,
    const std::function<QDateTime()>& clock = &QDateTime::currentDateTime)
{
    QList<std::variant<DayHeading, T>> out;
    QString previous;
    bool first = true;
    for (const T& item : items) {
        const QString label = dayHeading(timeOf(item), clock());
        if (first || label != previous) {
            out.append(DayHeading{label});
            previous = label;
            first = false;
        }
        out.append(item);
    }
    return out;
}

} // namespace kivo::l10n
