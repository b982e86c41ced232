// Runs with TZ=Europe/Berlin (see CMakeLists.txt) so the day of a call is a local date that
// daylight saving can make 23 hours long.
#include "features/history/list/call_filter.h"
#include "features/history/list/recents_entries.h"

#include "../../calls/line_fixtures.h"
#include "../history_fixtures.h"

#include "../../../core/l10n/locale_guard.h"
#include "core/l10n/translation.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace kivo::history::test;
using calls::test::cid;
using calls::test::line;
using calls::test::profileOf;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the name lookup that prepareCalls takes from a plain map. The lambda captures the map by
// value, so it stays usable after this function returns. A number is found only when it is spelled
// exactly as the key; otherwise the result is nullopt, not an empty name.
NameOf namesOf(QMap<QString, QString> names)
{
    return [names](const QString& number) -> std::optional<QString> {
        auto it = names.constFind(number);
        return it == names.constEnd() ? std::nullopt : std::optional(*it);
    };
}

// `at` holds positions in `calls`, not ids, so it must come from a filter or merge over this same
// list. The ids keep the order of `at`, which lets the tests check order as well as membership.
QStringList idsOf(const QList<PreparedCall>& calls, const QList<qsizetype>& at)
{
    QStringList ids;
    for (const qsizetype i : at)
        ids.append(calls[i].call.id);
    return ids;
}

// One line per entry: "id", "id+id" for a group, "room:<id>=id+id" for a room.
QStringList shapeOf(const QList<PreparedCall>& calls, const QList<RecentsEntry>& entries)
{
    QStringList out;
    for (const RecentsEntry& e : entries) {
        const QString ids = idsOf(calls, e.calls).join(u'+');
        // Only a room carries its kind in the text. A single call and a merged group differ just
        // by the plus sign, so a room of one call still reads "room:R2=e".
        out.append(e.kind == RecentsEntry::room ? QStringLiteral("room:") + e.roomId + u'=' + ids : ids);
    }
    return out;
}

// A small history of every kind, newest first.
QList<api::CallRecord> mixedHistory()
{
    // Built by missed(), so it is inbound and unanswered. Setting answeredByName, even without a
    // name in it, is what takes it out of the missed filter while incoming keeps it.
    api::CallRecord colleague = missed(QStringLiteral("colleague"), QStringLiteral("+98 912 345 6789"), at(1));
    colleague.answeredByName = QString();
    // Also inbound and unanswered, but still in progress: the missed filter must skip it and the
    // incoming filter must keep it.
    api::CallRecord active = missed(QStringLiteral("active"), QStringLiteral("105"), at(2));
    active.active = true;
    api::CallRecord recorded = call(QStringLiteral("recorded"), Dir::outbound, QStringLiteral("0912 777 1234"), at(3));
    recorded.recordings = {QStringLiteral("in"), QStringLiteral("out")};
    api::CallRecord named = call(QStringLiteral("named"), Dir::internal, QStringLiteral("104"), at(4));
    named.recordings = {QStringLiteral("mix")}; // no channel the player knows: not recorded
    api::CallRecord origin = missed(QStringLiteral("origin"), QStringLiteral("02144556677"), at(5));
    origin.originName = QStringLiteral("Acme Ltd");
    // The calls start 1 to 6 minutes before noon, so the list is already newest first. The
    // expected ids below follow this order because filtering keeps it.
    return {colleague, active, recorded, named, origin, missed(QStringLiteral("unknown"), QStringLiteral("Unknown"), at(6))};
}

// Number searches compare digits across spaces. "345" lies in +98 912 345 6789, and the Persian
// 712 spans the gap in 0912 777 1234. "unk" has no digits at all: reduced to digits it would be
// empty and so be contained in every number, which is why text with letters may match only as
// text.
TEST(FilterCalls, KindsAndText)
{
    // Only 104 has an entry in the names map, so the KARIMI case can succeed only through the
    // lookup. "acme" is found through the call's own originName instead.
    const QList<PreparedCall> calls = prepareCalls(mixedHistory(), namesOf({{QStringLiteral("104"), QStringLiteral("Sara Karimi")}}));
    const struct {
        const char* name;
        CallFilter filter;
        const char* text;
        QStringList ids;
    } cases[] = {
        {"all", CallFilter::all, "", {"colleague", "active", "recorded", "named", "origin", "unknown"}},
        {"missed: colleague-answered and in-progress calls are not", CallFilter::missed, "", {"origin", "unknown"}},
        {"incoming keeps colleague-answered", CallFilter::incoming, "", {"colleague", "active", "origin", "unknown"}},
        {"outgoing leaves internal calls out", CallFilter::outgoing, "", {"recorded"}},
        {"recorded", CallFilter::recorded, "", {"recorded"}},
        {"spaces only is no text", CallFilter::all, "   ", {"colleague", "active", "recorded", "named", "origin", "unknown"}},
        {"digits inside a spaced +98 number", CallFilter::all, "345", {"colleague"}},
        {"Persian digits", CallFilter::all, "۷۱۲", {"recorded"}},
        {"names map, any case", CallFilter::all, " KARIMI ", {"named"}},
        {"origin name", CallFilter::all, "acme", {"origin"}},
        {"letters never match through digits", CallFilter::all, "unk", {"unknown"}},
        {"text within the kind", CallFilter::missed, "0214", {"origin"}},
    };
    for (const auto& c : cases) {
        const CallQuery q{c.filter, std::nullopt, QString::fromUtf8(c.text)};
        EXPECT_EQ(idsOf(calls, filterCalls(calls, q, std::nullopt)), c.ids) << c.name;
        // The count has to agree with the filtered list for the same query, so each case checks
        // both.
        EXPECT_EQ(countCalls(calls, q, std::nullopt), c.ids.size()) << c.name;
    }
}

// Line 1 (ext 101) presents 021 8888 0000 or, with *11, 021 7777 0000; line 2 (ext 102) has no
// caller IDs; line 3 shares line 1's main number.
std::optional<api::PhoneProfile> threeLines()
{
    // The fourth line has neither caller IDs nor a main number, which leaves its extension as the
    // only thing to label it with.
    return profileOf({line(1, QStringLiteral("101"),
                          {cid(QStringLiteral("02188880000")),
                              cid(QStringLiteral("02177770000"), std::nullopt, std::nullopt, QStringLiteral("*11"))}),
        line(2, QStringLiteral("102"), {}, QStringLiteral("02155550000")), line(3, QStringLiteral("103"), {cid(QStringLiteral("02188880000"))}),
        line(4, QStringLiteral("104"), {})});
}

TEST(NumberChoices, EachNumberOnceUnderItsFirstLine)
{
    const QList<NumberChoice> choices = numberChoices(threeLines());
    QStringList keys, labels;
    for (const NumberChoice& c : choices) {
        keys.append(c.key());
        labels.append(c.label);
    }
    EXPECT_EQ(keys, QStringList({"1|02188880000", "1|02177770000", "2|", "4|"}));
    EXPECT_EQ(labels, QStringList({"02188880000", "02177770000", "02155550000", "104"}));
    EXPECT_TRUE(numberChoices(std::nullopt).isEmpty());
    EXPECT_TRUE(numberChoices(profileOf({})).isEmpty());
    EXPECT_EQ(choiceWithKey(choices, QStringLiteral("2|"))->lineId, 2);
    // A key that fits no choice gives an empty result rather than a default one, so callers must
    // be ready for a saved key that has gone out of date.
    EXPECT_FALSE(choiceWithKey(choices, QStringLiteral("9|0")));
    EXPECT_FALSE(choiceWithKey(choices, QString()));
}

TEST(NumberChoices, CallOnNumber)
{
    const auto profile = threeLines();
    const NumberChoice main{1, QStringLiteral("02188880000"), {}};
    const NumberChoice sales{1, QStringLiteral("02177770000"), {}};
    // With no number to compare, this choice can match a call only through its line.
    const NumberChoice bare{2, std::nullopt, {}};
    // Leaves ourNumber unset, so the number a call went out from has to be worked out from the
    // profile: extension 101 alone gives the line's first caller ID, 02188880000, while 101 with
    // *11 gives 02177770000.
    auto outFrom = [](const char* ext, std::optional<QString> prefix = std::nullopt) {
        api::CallRecord c = call(QStringLiteral("x"), Dir::outbound, QStringLiteral("0912"));
        c.myExtension = QString::fromUtf8(ext);
        c.serviceCode = std::move(prefix);
        return c;
    };
    // No line has extension 999, so this call can be placed only by ourNumber. The "no sender"
    // case uses the same extension without that number and matches nothing.
    api::CallRecord spelled = outFrom("999");
    spelled.ourNumber = QStringLiteral("021-8888 0000");
    api::CallRecord onDid = call(QStringLiteral("d"), Dir::inbound, QStringLiteral("0912"));
    // Written without the leading zero, so 2177770000 must still be recognised as the profile's
    // 02177770000.
    onDid.inboundDid = QStringLiteral("2177770000");
    const struct {
        const char* name;
        api::CallRecord call;
        NumberChoice choice;
        bool on;
    } cases[] = {
        {"our number with spaces and dashes", spelled, main, true},
        {"our number, other choice", spelled, sales, false},
        {"prefix gives its caller ID", outFrom("101", QStringLiteral("*11")), sales, true},
        {"prefix, the main number", outFrom("101", QStringLiteral("*11")), main, false},
        {"inbound DID", onDid, sales, true},
        {"line's first caller ID", outFrom("101"), main, true},
        {"line without caller IDs, by line", outFrom("102"), bare, true},
        {"line without caller IDs, a number", outFrom("102"), main, false},
        {"no sender", outFrom("999"), main, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(callOnNumber(c.call, profile, c.choice), c.on) << c.name;

    const QList<PreparedCall> calls = prepareCalls({spelled, outFrom("101", QStringLiteral("*11")), onDid}, {});
    // The *11 call and the inbound one are on the sales number, while `spelled` is on the main
    // one, hence 2. The incoming filter then drops the outbound *11 call, hence 1.
    EXPECT_EQ(countCalls(calls, CallQuery{CallFilter::all, sales, {}}, profile), 2);
    EXPECT_EQ(countCalls(calls, CallQuery{CallFilter::incoming, sales, {}}, profile), 1);
}

// Calls merge when they are neighbours, have the same number and fall on the same local date;
// direction and outcome do not matter, as the missed and outbound calls in the first case show. In
// "a day between", at(1) is 11:59 on 16 December and at(13 * 60) is 23:00 on the 15th, so the two
// stay apart.
TEST(RecentsEntries, MergingRepeatedCalls)
{
    // Clocks skip an hour on this date. Days must be compared as dates, not as elapsed hours:
    // 00:30 and 23:30 on this day merge although they are 22 hours apart, while 23:30 the evening
    // before and 00:30 do not, although only one hour lies between them.
    const QDate spring(2026, 3, 29); // 23 hours long in Berlin
    const struct {
        const char* name;
        QList<api::CallRecord> calls;
        bool merge;
        QStringList shape;
    } cases[] = {
        {"trunk zero and +98 on one day",
            {missed("a", "09121234567", at(1)), call("b", Dir::outbound, "+98 912 123 4567", at(2)), missed("c", "0912 123 4567", at(3))},
            true, {"a+b+c"}},
        {"grouping off", {missed("a", "09121234567", at(1)), missed("b", "09121234567", at(2))}, false, {"a", "b"}},
        {"a day between ends the run",
            {missed("a", "09121234567", at(1)), missed("b", "09121234567", at(13 * 60))}, true, {"a", "b"}},
        {"the short day is one day",
            {missed("a", "09121234567", QDateTime(spring, QTime(23, 30))), missed("b", "09121234567", QDateTime(spring, QTime(0, 30)))},
            true, {"a+b"}},
        {"after midnight is another day",
            {missed("a", "09121234567", QDateTime(spring, QTime(0, 30))),
                missed("b", "09121234567", QDateTime(spring.addDays(-1), QTime(23, 30)))},
            true, {"a", "b"}},
        {"service codes", {call("a", Dir::internal, "*97", at(1)), call("b", Dir::internal, "*97", at(2))}, true, {"a+b"}},
        {"unknown callers never merge", {missed("a", "Unknown", at(1)), missed("b", "Anonymous", at(2))}, true, {"a", "b"}},
        {"only consecutive calls",
            {missed("a", "105", at(1)), missed("b", "106", at(2)), missed("c", "105", at(3))}, true, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        const QList<PreparedCall> calls = prepareCalls(c.calls, {});
        // The default query lets each call through, so the shape depends on merging alone.
        const QList<qsizetype> all = filterCalls(calls, {}, std::nullopt);
        EXPECT_EQ(shapeOf(calls, mergeRepeatedCalls(calls, all, c.merge)), c.shape) << c.name;
    }
}

// An answered internal call tied to a room. The room id is what collapseRooms gathers by, whatever
// the numbers are.
api::CallRecord inRoom(const char* id, const char* number, const char* room, int minutesAgo)
{
    api::CallRecord c = call(QString::fromUtf8(id), Dir::internal, QString::fromUtf8(number), at(minutesAgo));
    c.roomId = QString::fromUtf8(room);
    return c;
}

// In the second case all three calls are with 105 on one day and would form a single group. The
// room call is taken out of it, and the calls on either side stay separate instead of joining up
// again around it. In the third case b and d share R1 with another call between them, so d moves
// up to b's place.
TEST(RecentsEntries, CollapsingRooms)
{
    const struct {
        const char* name;
        QList<api::CallRecord> calls;
        QStringList shape;
    } cases[] = {
        {"no rooms", {missed("a", "105", at(1)), missed("b", "105", at(2))}, {"a+b"}},
        {"a room call inside a group",
            {missed("a", "105", at(1)), inRoom("b", "105", "R1", 2), missed("c", "105", at(3))}, {"a", "room:R1=b", "c"}},
        {"one room far apart stands where its newest call stood",
            {missed("a", "106", at(1)), inRoom("b", "107", "R1", 2), missed("c", "108", at(3)), inRoom("d", "109", "R1", 4),
                inRoom("e", "110", "R2", 5)},
            {"a", "room:R1=b+d", "c", "room:R2=e"}},
    };
    for (const auto& c : cases) {
        const QList<PreparedCall> calls = prepareCalls(c.calls, {});
        // collapseRooms works on entries that are already merged, so merging has to run first, and
        // both need the same `calls` because entries hold positions in it.
        const auto merged = mergeRepeatedCalls(calls, filterCalls(calls, {}, std::nullopt), true);
        EXPECT_EQ(shapeOf(calls, collapseRooms(calls, merged)), c.shape) << c.name;
    }
}

// Numbers are listed from the oldest call to the newest, each once, ignoring case and keeping the
// first spelling met. So R12345678 from o1 stands for the newest call's r12345678 too, while the
// shorter r1234567 remains a number of its own.
TEST(RecentsEntries, RoomFacts)
{
    api::CallRecord newest = inRoom("n", "r12345678", "R", 10);
    newest.duration = 60s;
    api::CallRecord middle = inRoom("m", "105", "R", 20);
    middle.duration = 30min; // overlaps the newest and ends last
    // "mixed" counts as a recording, unlike the "mix" used in mixedHistory. One recorded call is
    // enough to mark the whole room as recorded.
    middle.recordings = {QStringLiteral("mixed")};
    const QList<PreparedCall> calls = prepareCalls({newest, middle, inRoom("o1", "R12345678", "R", 30),
        inRoom("o2", "r1234567", "R", 31), inRoom("o3", "105", "R", 32)}, {});
    const RoomFacts facts = roomFacts(calls, RecentsEntry{RecentsEntry::room, {0, 1, 2, 3, 4}, QStringLiteral("R")});
    EXPECT_EQ(facts.numbers, QStringList({"105", "r1234567", "R12345678"}));
    EXPECT_EQ(facts.startedAt, at(32));
    // The room lasts from the earliest start to the latest end, not to the end of the newest call.
    // The oldest call starts at 11:28; the newest ends at 11:51, but the middle one runs from
    // 11:40 to 12:10, which makes 42 minutes.
    EXPECT_EQ(facts.length, 32min - 20min + 30min);
    EXPECT_TRUE(facts.recorded);
}

} // namespace

namespace {

// The bar over the filter menu's options: each number's calls of the kind in its tag's colour,
// the others faded while one is chosen.
TEST(NumberChoices, TheShareBarOfTheFilterMenu)
{
    const auto profile = profileOf({line(1, QStringLiteral("101"), {cid(QStringLiteral("02188880000"))}),
        line(2, QStringLiteral("102"), {cid(QStringLiteral("02177770000"))})});
    // The calls are inbound and unanswered, so they count under both the all and the missed
    // filter, and ourNumber alone decides which share they fall in.
    auto on = [](const char* id, const char* ours) {
        api::CallRecord c = missed(QString::fromLatin1(id), QStringLiteral("09121234567"));
        c.ourNumber = QString::fromLatin1(ours);
        return c;
    };
    const QList<PreparedCall> calls
        = prepareCalls({on("a", "02188880000"), on("b", "021-8888-0000"), on("c", "02177770000")}, {});
    const QList<NumberChoice> choices = numberChoices(profile);
    const std::optional<int> first = numberColorIndex(profile, choices[0]);
    const std::optional<int> second = numberColorIndex(profile, choices[1]);
    // Stops the test here if either colour is absent, since the next line dereferences both.
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);

    EXPECT_EQ(numberShares(calls, CallFilter::all, {}, profile), (QList<NumberShare>{{2, first, false}, {1, second, false}}));
    // Choosing a number fades the other share but does not narrow the counts: they remain 2 and 1,
    // so the bar keeps its proportions whichever number is chosen.
    EXPECT_EQ(numberShares(calls, CallFilter::missed, choices[1].key(), profile),
        (QList<NumberShare>{{2, first, true}, {1, second, false}}));
    EXPECT_EQ(numberShares(calls, CallFilter::all, QStringLiteral("9|0"), profile),
        (QList<NumberShare>{{2, first, false}, {1, second, false}})) << "a key the profile no longer has fades nothing";
    EXPECT_TRUE(numberShares(calls, CallFilter::outgoing, {}, profile).isEmpty()) << "no call of the kind: no bar";

    const auto single = profileOf({line(1, QStringLiteral("101"), {cid(QStringLiteral("02188880000"))})});
    // Two of the calls are still on this number, so the bar is empty because the profile offers a
    // single choice, not for want of calls.
    EXPECT_TRUE(numberShares(calls, CallFilter::all, {}, single).isEmpty()) << "one number: no bar";
    EXPECT_EQ(numberColorIndex(single, numberChoices(single)[0]), std::nullopt) << "nor a colour of its own";
}

TEST(NumberChoices, RolesInTheFilterMenu)
{
    // Stands in for the translator and puts brackets around whatever passes through it. A caller
    // ID's own name, such as Sales, must come out bare.
    auto marked = [](const QString& english) { return u'<' + english + u'>'; };
    const auto oneLine = profileOf({line(1, QStringLiteral("101"),
        {cid(QStringLiteral("02188880000")), cid(QStringLiteral("02177770000"), QStringLiteral("Sales")),
            cid(QStringLiteral("02166660000"), QStringLiteral("02166660000")),
            cid(QStringLiteral("02155550000"), QStringLiteral("Support"), QStringLiteral("021-8888-0000")),
            cid(QStringLiteral("02144440000"))})});
    const QList<NumberChoice> choices = numberChoices(oneLine);
    QStringList roles;
    for (const NumberChoice& c : choices)
        roles.append(choiceRole(oneLine, choices, c, marked));
    // The first number is the default. The third is named after its own number, which says nothing
    // new, so it is treated like the unnamed fifth. For the fourth, being an alias takes
    // precedence over its name Support, and the number it points to is shown without dashes.
    EXPECT_EQ(roles, QStringList({"<Default>", "Sales", "<Extra number>", "<Alias of 02188880000>", "<Extra number>"}));

    const auto twoLines = threeLines();
    const QList<NumberChoice> spread = numberChoices(twoLines);
    // With several lines the extension is added, as a separately translated part, because each
    // line has a default of its own. Without a profile, as in the last of these checks, only the
    // role remains.
    EXPECT_EQ(choiceRole(twoLines, spread, spread[0], marked), QStringLiteral("<Default> · <Ext. 101>"));
    EXPECT_EQ(choiceRole(twoLines, spread, spread[2], marked), QStringLiteral("<Default> · <Ext. 102>"));
    EXPECT_EQ(choiceRole(std::nullopt, spread, spread[0], marked), QStringLiteral("<Default>"));

    // The extension is translated with its number, as the Persian table has it.
    l10n::test::LocaleGuard fa(l10n::AppLanguage::fa);
    const QString persian = choiceRole(twoLines, spread, spread[2], [](const QString& e) { return l10n::tr(e); });
    // The escape is a zero-width non-joiner inside the Persian word. It is invisible on screen,
    // but the comparison fails without it.
    EXPECT_EQ(persian, u"پیش\u200cفرض · داخلی ۱۰۲"_s);
}

} // namespace
