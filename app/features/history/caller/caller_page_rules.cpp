/*
 * Turns the loaded page of call records into what the caller page shows, as free functions that
 * keep no state between calls. callerCalls picks and sorts one caller's calls. Its newest-first
 * list suits recentSelection, which takes entries from the front, and callerDays, which keeps the
 * order it is given. The day groups then feed activityStrip, whose result tallestDay and barHeight
 * scale into bars. The summary and label functions return translated text, while callStatusText
 * stays in English.
 */
#include "caller_page_rules.h"

#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/jalali.h"
#include "core/l10n/translation.h"
#include "core/data/number_key.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace kivo::history {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Days follow the user's clock, not UTC: at UTC+3:30 a call started at 22:00 UTC belongs to the
// next day.
QDate localDay(const api::CallRecord& call)
{
    return call.startedAt.toLocalTime().date();
}

bool missed(const api::CallRecord& call)
{
    return call.isMissed();
}

// The suffix is joined before the digits are localised, so "12+" is converted as one piece. The
// word is the English translation key.
QString counted(int n, const QString& suffix, const QString& word)
{
    return l10n::localDigits(QString::number(n) + suffix) + u" "_s + l10n::tr(word);
}

} // namespace

bool sameCaller(const QString& callNumber, const QString& pageNumber)
{
    // Equality comes first so that short extensions still match themselves; two empty numbers
    // match here too.
    if (callNumber == pageNumber)
        return true;
    const QString key = data::numberKey(callNumber);
    // Equal keys have equal length, so checking the size of one is enough.
    return key.size() >= 7 && key == data::numberKey(pageNumber);
}

bool reachedPast(const QList<api::CallRecord>& loaded, bool more, const api::CallRecord& call)
{
    if (loaded.isEmpty())
        return false;
    if (!more)
        return true;
    // Searches for the minimum, so the result doesn't depend on the order of the loaded calls.
    const auto oldest = std::min_element(loaded.begin(), loaded.end(), [](const auto& a, const auto& b) {
        return a.startedAt < b.startedAt;
    });
    // Strictly earlier: when the oldest loaded call started at the same moment, the call may still
    // be on the next page.
    return oldest->startedAt < call.startedAt;
}

QList<api::CallRecord> callerCalls(const QList<api::CallRecord>& loaded, bool more, const QString& number,
                                   const std::optional<api::CallRecord>& focused)
{
    QList<api::CallRecord> calls;
    QSet<QString> rooms;
    bool focusLoaded = false;
    for (const api::CallRecord& call : loaded) {
        // Noted before the room check, so a focused call skipped because its room is already
        // listed isn't appended as a second row for that room.
        if (focused && call.id == focused->id)
            focusLoaded = true;
        if (call.roomId) {
            if (rooms.contains(*call.roomId))
                continue;
            rooms.insert(*call.roomId);
            calls << call;
        } else if (sameCaller(call.number, number)) {
            calls << call;
        }
    }
    // A history with nothing of this number at all (a caller without a number, searched for by
    // digits, finds none) still has the call the page was opened on.
    const bool complete = loaded.isEmpty() && !more;
    // Until the history reaches past the focused call it stays out; otherwise it would sit below a
    // gap that later pages have yet to fill.
    if (focused && !focusLoaded && (complete || reachedPast(loaded, more, *focused)))
        calls << *focused;
    // Stable, so calls with the same start keep their loaded order.
    std::stable_sort(calls.begin(), calls.end(), [](const auto& a, const auto& b) { return a.startedAt > b.startedAt; });
    return calls;
}

QList<api::CallRecord> recentSelection(const QList<api::CallRecord>& calls, const std::optional<api::CallRecord>& focused)
{
    const QList<api::CallRecord> first = calls.mid(0, 3);
    if (!focused || std::any_of(first.begin(), first.end(), [&](const auto& c) { return c.id == focused->id; }))
        return first;
    const auto listed = std::find_if(calls.begin(), calls.end(), [&](const auto& c) { return c.id == focused->id; });
    // Prefers the listed record over the one passed in. With calls A to E and E focused, the
    // result is E, A, B; a focused call not listed at all still leads.
    return QList<api::CallRecord>{listed != calls.end() ? *listed : *focused} + calls.mid(0, 2);
}

QList<CallerDay> callerDays(const QList<api::CallRecord>& calls)
{
    QList<CallerDay> days;
    // Holds indexes into days rather than pointers, since appending may move the elements.
    QHash<QDate, qsizetype> at;
    for (const api::CallRecord& call : calls) {
        const QDate day = localDay(call);
        auto it = at.find(day);
        if (it == at.end()) {
            it = at.insert(day, days.size());
            days.append({day, {}});
        }
        days[*it].calls << call;
    }
    return days;
}

milliseconds talkedTotal(const QList<api::CallRecord>& calls)
{
    milliseconds total{0};
    for (const api::CallRecord& call : calls) {
        const bool unanswered = call.direction == api::CallRecordDirection::inbound && !call.answered && !call.answeredByName;
        if (!call.active && !unanswered && !call.notConnected())
            total += call.duration;
    }
    return total;
}

QString callerCount(int calls, bool more)
{
    return l10n::localDigits(QString::number(calls) + (more ? u"+"_s : QString()));
}

QString callerSummary(const QList<api::CallRecord>& calls, bool more)
{
    const int n = int(calls.size());
    QStringList parts{counted(n, more ? u"+"_s : QString(), n == 1 && !more ? u"call"_s : u"calls"_s)};
    const int m = int(std::count_if(calls.begin(), calls.end(), missed));
    if (m > 0)
        parts << counted(m, {}, u"missed"_s);
    if (const milliseconds talked = talkedTotal(calls); talked > 0ms)
        parts << l10n::formatDurationWords(talked) + u" "_s + l10n::tr(u"talked"_s);
    return parts.join(l10n::partsSeparator);
}

// The order of the checks decides the text: an active call reads "In progress" whatever else is
// set, and the direction matters only when nothing before it applies. Not-connected reasons other
// than the three named read "Call failed".
QString callStatusText(const api::CallRecord& call)
{
    if (call.active)
        return u"In progress"_s;
    if (call.isMissed())
        return u"Missed"_s;
    if (const auto why = call.notConnected()) {
        if (*why == u"cancelled"_s)
            return u"Cancelled"_s;
        if (*why == u"busy"_s)
            return u"Busy"_s;
        if (*why == u"noAnswer"_s)
            return u"No answer"_s;
        return u"Call failed"_s;
    }
    if (call.answeredByName)
        return call.answeredByName->isEmpty() ? u"Answered by a colleague"_s : u"Answered by "_s + *call.answeredByName;
    if (call.direction == api::CallRecordDirection::internal && (call.number.contains(u'*') || call.number.contains(u'#')))
        return u"Service code"_s;
    return call.direction == api::CallRecordDirection::inbound ? u"Incoming"_s : u"Outgoing"_s;
}

std::optional<milliseconds> talkTime(const api::CallRecord& call)
{
    if (call.isMissed() || call.active || call.notConnected() || call.duration <= 0s)
        return std::nullopt;
    return call.duration;
}

QString shortCallId(const QString& id)
{
    // Ids of up to 14 characters stay whole; one of 15 becomes 13, the ellipsis included.
    return id.size() > 14 ? u"…"_s + id.right(12) : id;
}

QList<StripDay> activityStrip(const QList<CallerDay>& days, const QDate& today)
{
    // The pointers refer into the days argument, which must stay unchanged while the map is in
    // use.
    QHash<QDate, const CallerDay*> byDay;
    for (const CallerDay& d : days)
        byDay.insert(d.day, &d);
    QList<StripDay> strip;
    // Quiet days get an entry too, so there are always 28 and index 27 is today, as stripDayAt
    // expects. Groups outside that range are ignored.
    for (int n = 27; n >= 0; --n) {
        StripDay day{today.addDays(-n)};
        if (const CallerDay* d = byDay.value(day.date)) {
            day.calls = int(d->calls.size());
            day.missed = int(std::count_if(d->calls.begin(), d->calls.end(), missed));
        }
        strip << day;
    }
    return strip;
}

int tallestDay(const QList<StripDay>& strip)
{
    int tallest = 1;
    for (const StripDay& d : strip)
        tallest = std::max(tallest, d.calls);
    return tallest;
}

double barHeight(const StripDay& day, int tallest)
{
    // With a tallest day of 4 calls, a day with 2 gets 2 × 36 / 4 + 8 = 26, the tallest 44 and an
    // empty day 8.
    return day.calls * 36.0 / std::max(1, tallest) + 8.0;
}

int stripDayAt(double x, double width, bool rightToLeft)
{
    // At x 95 of width 280 the index is floor(9.5) = 9, or 18 from right to left. The clamp keeps
    // x equal to the width, which gives 28, on the last day.
    const int i = width > 0 ? std::clamp(int(std::floor(x / width * 28)), 0, 27) : 27;
    return rightToLeft ? 27 - i : i;
}

QString stripDayLabel(const StripDay& day, const QDateTime& now)
{
    QStringList parts{l10n::tr(l10n::dayHeading(QDateTime(day.date, QTime(0, 0)), now))};
    if (day.calls == 0)
        parts << l10n::tr(u"No calls"_s);
    else
        parts << counted(day.calls, {}, day.calls == 1 ? u"call"_s : u"calls"_s);
    if (day.missed > 0)
        parts << counted(day.missed, {}, u"missed"_s);
    return parts.join(l10n::partsSeparator);
}

QString stripMark(const QDate& date, bool persian)
{
    if (persian) {
        const l10n::JalaliDate j = l10n::toJalali(date);
        return l10n::toPersianDigits(QString::number(j.day)) + u" "_s + l10n::jalaliMonthName(j.month);
    }
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The date must be valid: month() is 0 for an invalid one, which would index before the table.
    return QString::number(date.day()) + u" "_s + QLatin1String(months[date.month() - 1]);
}

QSet<qint64> callerDayMarks(const QList<api::CallRecord>& loaded, const QString& number)
{
    static const QDate epoch(1970, 1, 1);
    QSet<qint64> marks;
    for (const api::CallRecord& call : loaded) {
        // Several calls on one day leave a single mark; a call on 2 January 1970 gives 1.
        if (sameCaller(call.number, number))
            marks.insert(epoch.daysTo(localDay(call)));
    }
    return marks;
}

std::optional<QDate> nearestDay(const QList<QDate>& headings, const QDate& day)
{
    std::optional<QDate> best;
    for (const QDate& h : headings) {
        if (h == day)
            return h;
        const qint64 distance = std::abs(h.daysTo(day));
        const qint64 bestDistance = best ? std::abs(best->daysTo(day)) : 0;
        // For 7 March with headings on 4 and 10 March, both are 3 days away and the 10th wins,
        // whichever is listed first.
        if (!best || distance < bestDistance || (distance == bestDistance && h > *best))
            best = h;
    }
    return best;
}

} // namespace kivo::history
