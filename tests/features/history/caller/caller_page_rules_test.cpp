// The caller page's rules: the same-caller rule, the caller's calls with a focused call, the
// recent selection, the summary and counts, entry status texts, and the activity strip across a
// month boundary and a daylight-saving change.
#include "features/history/caller/caller_page_rules.h"

#include "../../../core/l10n/locale_guard.h"

#include <gtest/gtest.h>
#include <time.h>

using namespace kivo;
using namespace kivo::history;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// An unanswered call also gets the 61 seconds. That makes the totals below meaningful: if a call
// that did not connect were counted, the sum would be more than 61. The outcome follows the
// answered flag, so a test that changes one by hand has to set the other too.
api::CallRecord call(const QString& id, const QString& number, const QDateTime& start,
                     api::CallRecordDirection direction = api::CallRecordDirection::outbound, bool answered = true)
{
    api::CallRecord c;
    c.id = id;
    c.number = number;
    c.startedAt = start;
    c.direction = direction;
    c.answered = answered;
    c.duration = 61s;
    c.outcome = answered ? u"ANSWERED"_s : u"NO ANSWER"_s;
    return c;
}

// Keeps the order, so comparing IDs checks the sorting as well as the selection, and a failure
// prints short IDs instead of whole records.
QStringList ids(const QList<api::CallRecord>& calls)
{
    QStringList out;
    for (const auto& c : calls)
        out << c.id;
    return out;
}

// Local time in a zone with daylight saving (Berlin moves its clocks on 29 March 2026).
class BerlinTime {
public:
    // The old value is read in the initialiser, before the body overwrites it. TZ belongs to the
    // whole process, so without it later tests would run in Berlin time.
    BerlinTime() : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read TZ again; changing the variable alone may leave the zone it has
        // already loaded in use.
        tzset();
    }
    ~BerlinTime()
    {
        // A null array means that TZ was not set at all. It is removed then, since an empty TZ is
        // not the same as none.
        if (m_old.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

// Local time in the zone the process starts with, as it is built before any test runs. The tests
// using it work with offsets from it, so the zone does not matter to them.
const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0));

} // namespace

TEST(CallerPage, SameCallerRule)
{
    // The rows come in pairs around each limit. Six digits match only as written, while seven
    // match across punctuation. "021 8888 1234" and "031 8888 1234" both end in 188881234, so the
    // tail alone cannot decide: the city code before it has to agree, once 0098, +98 or the trunk
    // zero is set aside. A text without digits matches no other text.
    struct Case {
        QString call, page;
        bool same;
    };
    const Case cases[] = {
        {u"0912 345 6789"_s, u"+98 912 345 6789"_s, true}, // the last nine digits
        {u"09123456789"_s, u"۰۹۱۲۳۴۵۶۷۸۹"_s, true},
        {u"105"_s, u"105"_s, true},
        {u"123456"_s, u"123456"_s, true},  // written the same
        {u"123456"_s, u"12-34-56"_s, false}, // six digits are too few to match otherwise
        {u"1234567"_s, u"123-4567"_s, true},
        {u"*97"_s, u"*97"_s, true},
        {u"Unknown"_s, u"anonymous"_s, false},
        {u"09123456789"_s, u"09123456780"_s, false},
        {u"00989123456789"_s, u"0912 345 6789"_s, true},     // 0098 and the trunk zero
        {u"+98 21 8888 1234"_s, u"(021) 8888-1234"_s, true}, // a landline with its area code
        {u"021 8888 1234"_s, u"031 8888 1234"_s, false},      // two cities, the same last nine digits
        {u"+1 912 345 6789"_s, u"0912 345 6789"_s, false},    // another country, the same last nine digits
        {u"0105"_s, u"105"_s, false},                         // short extensions only as written
        {u""_s, u"09123456789"_s, false},
        {u"Unknown"_s, u""_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameCaller(c.call, c.page), c.same) << c.call.toStdString() << " / " << c.page.toStdString();
}

TEST(CallerPage, CallerCallsAndTheFocusedCall)
{
    // Newest first, a minute apart, with "4" written the international way and "3" from a
    // different number. The offsets matter below, where a call 200 seconds back has to fall
    // between "2" and "1".
    QList<api::CallRecord> loaded{call(u"5"_s, u"09123456789"_s, noon), call(u"4"_s, u"+989123456789"_s, noon.addSecs(-60)),
                                  call(u"3"_s, u"0999"_s, noon.addSecs(-120)), call(u"2"_s, u"09123456789"_s, noon.addSecs(-180)),
                                  call(u"1"_s, u"09123456789"_s, noon.addSecs(-240))};
    loaded[2].roomId = u"room-1"_s; // a conference: kept whatever its number, once per room
    // The same room again, older and under another number. It is dropped in favour of "3", which
    // is why "0" is missing from the expected list.
    api::CallRecord sameRoom = call(u"0"_s, u"r12345678"_s, noon.addSecs(-300));
    sameRoom.roomId = u"room-1"_s;
    loaded << sameRoom;

    EXPECT_EQ(ids(callerCalls(loaded, false, u"09123456789"_s, std::nullopt)), (QStringList{u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}));

    // A focused call not loaded joins only once the history reaches past it.
    const api::CallRecord older = call(u"old"_s, u"09123456789"_s, noon.addDays(-40));
    // The flag says that older pages remain. The loaded calls reach back five minutes and this one
    // is 40 days old, so adding it now would hide the gap between them.
    EXPECT_FALSE(ids(callerCalls(loaded, true, u"09123456789"_s, older)).contains(u"old"_s));
    // With no pages left there can be no gap, and the call goes to the end as the oldest.
    EXPECT_EQ(ids(callerCalls(loaded, false, u"09123456789"_s, older)).last(), u"old"_s);
    // Lies 200 seconds back, inside the loaded range, so it joins even while more pages remain.
    // Its place is index 4, after "5", "4", "3" and "2".
    const api::CallRecord newer = call(u"new"_s, u"09123456789"_s, noon.addSecs(-200));
    EXPECT_EQ(ids(callerCalls(loaded, true, u"09123456789"_s, newer)).indexOf(u"new"_s), 4); // sorted in
    // With nothing loaded the answer is no, even when no pages remain: there is no call to measure
    // the reach by.
    EXPECT_FALSE(reachedPast({}, false, newer));

    // The recent card: the focused call first when it is not among the three newest.
    const auto calls = callerCalls(loaded, false, u"09123456789"_s, std::nullopt);
    EXPECT_EQ(ids(recentSelection(calls, std::nullopt)), (QStringList{u"5"_s, u"4"_s, u"3"_s}));
    EXPECT_EQ(ids(recentSelection(calls, calls[1])), (QStringList{u"5"_s, u"4"_s, u"3"_s}));
    // The focused call takes one of the three places instead of adding a fourth, so "3" drops out
    // when "1" moves to the front. In the line above, "4" is already among the newest and the
    // order stays as it is.
    EXPECT_EQ(ids(recentSelection(calls, calls[4])), (QStringList{u"1"_s, u"5"_s, u"4"_s}));
    // The focused call need not be in the list at all: it leads the card while the history has not
    // reached it yet.
    EXPECT_EQ(ids(recentSelection(calls, older)), (QStringList{u"old"_s, u"5"_s, u"4"_s}));
}

TEST(CallerPage, SummaryAndCounts)
{
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    const api::CallRecord one = call(u"1"_s, u"105"_s, noon);
    EXPECT_EQ(callerSummary({one}, false), u"1 call · 1 min 1 sec talked"_s);
    // The plus sign makes the noun plural even at one, since more calls may follow.
    EXPECT_EQ(callerSummary({one}, true), u"1+ calls · 1 min 1 sec talked"_s);
    EXPECT_EQ(callerCount(1, false), u"1"_s);
    EXPECT_EQ(callerCount(1, true), u"1+"_s);

    // Both calls are unanswered, but just the inbound one counts as missed; the busy one was
    // placed by the user. Both carry 61 seconds that the total has to leave out.
    api::CallRecord missed = call(u"2"_s, u"105"_s, noon, api::CallRecordDirection::inbound, false);
    api::CallRecord busy = call(u"3"_s, u"105"_s, noon);
    busy.answered = false;
    busy.outcome = u"BUSY"_s;
    EXPECT_EQ(talkedTotal({one, missed, busy}), 61s);
    EXPECT_EQ(callerSummary({one, missed, busy}, false), u"3 calls · 1 missed · 1 min 1 sec talked"_s);
    // With no talk at all the last part is left out, not shown as zero.
    EXPECT_EQ(callerSummary({missed}, false), u"1 call · 1 missed"_s);

    l10n::test::LocaleGuard persian(l10n::AppLanguage::fa);
    EXPECT_EQ(callerCount(12, true), u"۱۲+"_s);
}

TEST(CallerPage, EntryStatusTexts)
{
    // Each row changes an answered outbound call of 61 seconds, so what a row does not set keeps
    // those values.
    struct Case {
        std::function<void(api::CallRecord&)> set;
        QString status;
        bool talked;
    };
    using D = api::CallRecordDirection;
    // The same outcome reads differently by direction: "NO ANSWER" is "Missed" inbound and "No
    // answer" outbound. An active call has no talk time although it is answered, and a star code
    // outranks the direction, giving "Service code" where an internal call would say "Outgoing".
    const Case cases[] = {
        {[](auto& c) { c.active = true; }, u"In progress"_s, false},
        {[](auto& c) { c.direction = D::inbound; c.answered = false; c.outcome = u"NO ANSWER"_s; }, u"Missed"_s, false},
        {[](auto& c) { c.answered = false; c.outcome = u"BUSY"_s; }, u"Busy"_s, false},
        {[](auto& c) { c.answered = false; c.outcome = u"CANCELLED"_s; }, u"Cancelled"_s, false},
        {[](auto& c) { c.answered = false; c.outcome = u"NO ANSWER"_s; }, u"No answer"_s, false},
        {[](auto& c) { c.answered = false; c.outcome = u"FAILED"_s; }, u"Call failed"_s, false},
        {[](auto& c) { c.direction = D::inbound; c.answered = false; c.answeredByName = u"Sara"_s; }, u"Answered by Sara"_s, true},
        {[](auto& c) { c.direction = D::inbound; c.answered = false; c.answeredByName = u""_s; }, u"Answered by a colleague"_s, true},
        {[](auto& c) { c.direction = D::internal; c.number = u"*97"_s; }, u"Service code"_s, true},
        {[](auto& c) { c.direction = D::internal; }, u"Outgoing"_s, true},
        {[](auto& c) { c.direction = D::inbound; }, u"Incoming"_s, true},
    };
    for (const Case& k : cases) {
        // Built anew for each row, so one row's changes cannot leak into the next.
        api::CallRecord c = call(u"x"_s, u"105"_s, noon);
        k.set(c);
        EXPECT_EQ(callStatusText(c), k.status) << k.status.toStdString() << " (" << c.notConnected().value_or(u"-"_s).toStdString() << ")";
        EXPECT_EQ(talkTime(c).has_value(), k.talked) << k.status.toStdString();
    }
    // Keeps the last twelve characters after the ellipsis. The second ID has 13, exactly the
    // length of a shortened one, so cutting it would gain nothing and it stays whole.
    EXPECT_EQ(shortCallId(u"0123456789abcdefghijklmnopqrstuvwxyz"_s), u"…opqrstuvwxyz"_s);
    EXPECT_EQ(shortCallId(u"1765000001.11"_s), u"1765000001.11"_s);
}

TEST(CallerPage, ActivityStripAcrossAMonthAndAClockChange)
{
    // Has to come before the date-times below: they are local times, and their meaning depends on
    // the zone in force.
    BerlinTime berlin;
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    // The 28 days ending here start on 9 March: 23 days in March and 5 in April. The clock change
    // on the 29th makes one of them 23 hours long, so stepping by seconds instead of dates could
    // skip or repeat a day.
    const QDate today(2026, 4, 5);
    const QList<api::CallRecord> calls{
        call(u"a"_s, u"105"_s, QDateTime(QDate(2026, 3, 30), QTime(0, 30))),   // after the change
        call(u"b"_s, u"105"_s, QDateTime(QDate(2026, 3, 28), QTime(23, 30))),  // before it
        call(u"c"_s, u"105"_s, QDateTime(QDate(2026, 3, 28), QTime(8, 0)), api::CallRecordDirection::inbound, false),
        call(u"d"_s, u"105"_s, QDateTime(QDate(2026, 3, 9), QTime(0, 10))),    // the oldest day shown
        call(u"e"_s, u"105"_s, QDateTime(QDate(2026, 3, 8), QTime(23, 50))),   // one day too old
    };
    const auto strip = activityStrip(callerDays(calls), today);
    ASSERT_EQ(strip.size(), 28);
    EXPECT_EQ(strip.first().date, QDate(2026, 3, 9));
    EXPECT_EQ(strip.last().date, today);
    // Holds just the days with calls. The call of 8 March must not appear, though it is only 20
    // minutes older than the one on the 9th.
    QHash<QDate, std::pair<int, int>> counts;
    for (const StripDay& d : strip)
        if (d.calls)
            counts.insert(d.date, {d.calls, d.missed});
    EXPECT_EQ(counts.size(), 3);
    EXPECT_EQ(counts.value(QDate(2026, 3, 28)), std::make_pair(2, 1));
    EXPECT_EQ(counts.value(QDate(2026, 3, 30)), std::make_pair(1, 0));
    EXPECT_EQ(counts.value(QDate(2026, 3, 9)), std::make_pair(1, 0));

    const int tallest = tallestDay(strip);
    EXPECT_EQ(tallest, 2);
    // The index counts from 9 March, so 19 is the 28th and 21 the 30th. One call against the
    // tallest day's two gives 26 of 44, more than half, so the height is not plainly proportional
    // to the count.
    EXPECT_DOUBLE_EQ(barHeight(strip[19], tallest), 44.0); // 28 March: the tallest bar
    EXPECT_DOUBLE_EQ(barHeight(strip[21], tallest), 26.0);
    EXPECT_EQ(stripDayLabel(strip[19], QDateTime(today, QTime(12, 0))), u"28 Mar · 2 calls · 1 missed"_s);
    EXPECT_EQ(stripDayLabel(strip[27], QDateTime(today, QTime(12, 0))), u"Today · No calls"_s);

    // At a width of 280 each day takes 10. The right edge would give index 28, one past the end,
    // and is held at 27. Mirrored for right-to-left, 15 lies in the second slot from the left,
    // which is day 26.
    EXPECT_EQ(stripDayAt(0, 280, false), 0);
    EXPECT_EQ(stripDayAt(280, 280, false), 27); // the far end is today
    EXPECT_EQ(stripDayAt(280, 280, true), 0);
    EXPECT_EQ(stripDayAt(15, 280, true), 26);

    EXPECT_EQ(stripMark(QDate(2026, 3, 9), false), u"9 Mar"_s);
    // The flag selects the Persian calendar and its wording, even under the English guard: 21
    // March 2026 is 1 Farvardin.
    EXPECT_EQ(stripMark(QDate(2026, 3, 21), true), u"۱ فروردین"_s);

    // Not limited to the strip's 28 days: 8 March counts here, and the two calls of the 28th share
    // one mark, so five calls give four.
    EXPECT_EQ(callerDayMarks(calls, u"105"_s).size(), 4);
    EXPECT_EQ(nearestDay({QDate(2026, 3, 30), QDate(2026, 3, 28)}, QDate(2026, 3, 29)), QDate(2026, 3, 30)); // tie: the newer
    // 12 March is 3 days from the 9th and 18 from the 30th, so the older day wins; the newer one
    // is preferred on a tie only.
    EXPECT_EQ(nearestDay({QDate(2026, 3, 30), QDate(2026, 3, 9)}, QDate(2026, 3, 12)), QDate(2026, 3, 9));
    EXPECT_FALSE(nearestDay({}, today));
}
