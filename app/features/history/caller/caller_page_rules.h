#pragma once
// The caller page's rules: which calls are the caller's, the recent calls it lists, the summary
// under the activity strip, each entry's status text, and the 28-day activity strip itself.
#include "core/api/call_record.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <chrono>
#include <optional>

namespace kivo::history {

using std::chrono::milliseconds;

// Two numbers are one caller when they are equal, or when their number keys (data::numberKey)
// are equal and at least seven long: "0912 345 6789" and "+98 912 345 6789" are one caller, two
// six-digit extensions only when written the same.
bool sameCaller(const QString& callNumber, const QString& pageNumber);

// Whether the loaded history reaches back past `call`: no further page, or the oldest loaded
// call started before it. False for an empty page.
bool reachedPast(const QList<api::CallRecord>& loaded, bool more, const api::CallRecord& call);

// The caller's calls among the loaded history, newest first: one per conference room, the
// others by sameCaller; the focused call joins once the history reaches past it.
QList<api::CallRecord> callerCalls(const QList<api::CallRecord>& loaded, bool more, const QString& number,
                                   const std::optional<api::CallRecord>& focused);

// The first three calls; a focused call that is not among them comes first, before two.
QList<api::CallRecord> recentSelection(const QList<api::CallRecord>& calls, const std::optional<api::CallRecord>& focused);

// The calls grouped by the local calendar day of their start, in list order.
struct CallerDay {
    QDate day;
    QList<api::CallRecord> calls;
};
QList<CallerDay> callerDays(const QList<api::CallRecord>& calls);

// What the caller and the user talked: every call but those active, missed or not connected.
milliseconds talkedTotal(const QList<api::CallRecord>& calls);
// "12 calls · 3 missed · 1 hr 4 min talked", "1+ calls" while older pages remain; translated.
QString callerSummary(const QList<api::CallRecord>& calls, bool more);
// "Call history" row's count: "12", or "12+" while older pages remain.
QString callerCount(int calls, bool more);

// An entry's status, English ("Answered by Sara" included; the view translates).
QString callStatusText(const api::CallRecord& call);
// How long they talked, when the call connected and lasted.
std::optional<milliseconds> talkTime(const api::CallRecord& call);
// A long call ID shortened to "…" and its last 12 characters.
QString shortCallId(const QString& id);

// The activity strip: the 28 local calendar days up to today, oldest first, with their counts.
struct StripDay {
    QDate date;
    int calls = 0;
    int missed = 0;
};
QList<StripDay> activityStrip(const QList<CallerDay>& days, const QDate& today);
int tallestDay(const QList<StripDay>& strip); // at least 1
// A bar's height for a day: n × 36 / tallest + 8.
double barHeight(const StripDay& day, int tallest);
// The day under a pointer at x of a strip `width` wide (right to left: today at the left).
int stripDayAt(double x, double width, bool rightToLeft);
// "Today · 4 calls · 1 missed"; translated.
QString stripDayLabel(const StripDay& day, const QDateTime& now);
// A date mark under the strip: "5 Mar", or in Persian the Jalali day and month.
QString stripMark(const QDate& date, bool persian);

// The days (since 1970-01-01, local calendar) of the caller's loaded calls, for the day picker.
QSet<qint64> callerDayMarks(const QList<api::CallRecord>& loaded, const QString& number);
// The heading day nearest to `day` (the more recent one on a tie); none without headings.
std::optional<QDate> nearestDay(const QList<QDate>& headings, const QDate& day);

} // namespace kivo::history
