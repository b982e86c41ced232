/*
 * Small tables and hand-built lists pin the rules behind the dial pad: whether the chosen line can
 * place a call, which numbers are suggested for what is typed, and what a call id resolves to.
 * Suggestions take two steps: candidates are first built from colleagues and loaded calls, then
 * typed text or recently dialled numbers are matched against them. No engine, container or server
 * takes part, so each test hands over its whole input as arguments.
 */
#include "features/calls/phone_rules.h"
#include "line_fixtures.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::calls;
using namespace kivo::calls::test;

namespace {

using R = sip::RegistrationStatus;

// The transport is connected in each status built here, so rows differ only in registration. An
// empty `lines` leaves the combined state as the sole source for the answer.
sip::SipStatus status(R combined, QMap<int, R> lines = {}, std::optional<QString> error = std::nullopt)
{
    return sip::SipStatus{sip::TransportStatus::connected, combined, std::move(error), std::move(lines)};
}

TEST(DialReadiness, FollowsTheChosenLine)
{
    const auto one = states({line(1, "101", {})}, {false});
    const auto two = states({line(1, "101", {}), line(2, "102", {})}, {false, true});
    const session::Sender first{two[0].line, std::nullopt};
    struct Row {
        const char* name;
        QList<session::LineState> lines;
        std::optional<session::Sender> sender;
        std::optional<sip::SipStatus> status;
        DialReadiness expected;
    };
    const QString connectingText = QString::fromUtf8("Connecting to your phone system…");
    const Row rows[] = {
        {"not known yet", one, std::nullopt, std::nullopt, {false, true, connectingText}},
        {"one line registered", one, std::nullopt, status(R::registered), {true, true, connectingText}},
        {"one line failed with a reason", one, std::nullopt, status(R::failed, {}, QStringLiteral("403 Forbidden")),
            {false, false, "Not registered (403 Forbidden)"}},
        {"failed without a reason", one, std::nullopt, status(R::failed), {false, false, "Not registered"}},
        {"another registered line does not help", two, first, status(R::registered, {{1, R::registering}, {2, R::registered}}),
            {false, true, connectingText}},
        {"the chosen line failed", two, first, status(R::registered, {{1, R::failed}, {2, R::registered}}),
            {false, false, connectingText}},
        {"the chosen line is registered", two, session::Sender{two[1].line, std::nullopt},
            status(R::registered, {{1, R::failed}, {2, R::registered}}), {true, true, connectingText}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(dialReadiness(r.lines, r.sender, r.status), r.expected) << r.name;
}

api::CallRecord record(const QString& id, const QString& number, api::CallRecordDirection direction, bool answered,
    const QDateTime& at = {}, std::optional<QString> originName = std::nullopt)
{
    api::CallRecord c;
    c.id = id;
    c.number = number;
    c.direction = direction;
    c.answered = answered;
    c.startedAt = at;
    c.originName = std::move(originName);
    return c;
}

TEST(PhoneSuggestions, WeightsByDirectionAndAnswer)
{
    using D = api::CallRecordDirection;
    // An outbound call counts in full even when nobody answered, because the user chose that
    // number. The comparison is exact, so a weight reached by arithmetic could fail on a rounding
    // bit.
    EXPECT_EQ(callWeight(record("a", "1", D::outbound, false)), 1.0);
    EXPECT_EQ(callWeight(record("a", "1", D::inbound, false)), 0.2);
    EXPECT_EQ(callWeight(record("a", "1", D::internal, false)), 0.2);
    EXPECT_EQ(callWeight(record("a", "1", D::internal, true)), 0.8);
    EXPECT_EQ(callWeight(record("a", "1", D::inbound, true)), 0.6);
}

TEST(PhoneSuggestions, ColleaguesThenLoadedCallsWithOneChipPerNumber)
{
    using D = api::CallRecordDirection;
    api::Colleague reza;
    reza.extension = "204";
    reza.displayName = "Reza Karimi";
    reza.username = "reza";
    // Call "1" went to Reza's own extension and must fold into the colleague instead of adding a
    // second chip for 204. Calls "2" and "4" carry no diallable number and must drop out here.
    const DialCandidates candidates = dialCandidates({reza},
        {record("1", "204", D::internal, true, {}, "Reza"), record("2", "", D::inbound, false),
            record("3", "02188881234", D::inbound, true, {}, "Not internal"), record("4", "Anonymous", D::inbound, false)});
    const QList<DialMatch> m = matchDialed("20", candidates);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].name, "Reza Karimi");
    EXPECT_EQ(m[0].detail, "Ext. 204");
    const QList<DialMatch> outside = matchDialed("8888", candidates);
    ASSERT_EQ(outside.size(), 1);
    // The match is found in the middle of 02188881234. The record has an origin name, but for this
    // inbound call it must not be shown as the suggestion's name.
    EXPECT_EQ(outside[0].name, QString());
    EXPECT_EQ(outside[0].detail, "Recent");
    // A caller without a number is never suggested, typed by name or spelt on the keypad.
    EXPECT_TRUE(matchDialed("Anon", candidates).isEmpty());
    // On a keypad A, n and o sit on 2, 6 and 6, so 266 would spell the start of "Anonymous".
    EXPECT_TRUE(matchDialed("266", candidates).isEmpty());
}

TEST(PhoneSuggestions, RecentNumbersOncePerKeyNamedByColleagues)
{
    api::Colleague reza;
    reza.extension = "204";
    reza.displayName = "Reza Karimi";
    const DialCandidates candidates = dialCandidates({reza}, {});
    // The first, second and fourth entries are one number in three spellings, and the first
    // spelling is the one kept. That leaves four different numbers, and the limit of three drops
    // 02166660000.
    const QList<DialMatch> m = recentMatches(
        {"09121234567", "+98 912 123 4567", "204", "0098 912 123 4567", "02155550000", "02166660000"}, candidates);
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0].number, "09121234567");
    EXPECT_EQ(m[0].name, QString());
    EXPECT_EQ(m[1].number, "204");
    EXPECT_EQ(m[1].name, "Reza Karimi");
    EXPECT_EQ(m[2].number, "02155550000");
    for (const DialMatch& r : m) {
        EXPECT_EQ(r.rank, DialMatch::recent);
        EXPECT_EQ(r.detail, "Recent");
    }
    // User names have no digits: an empty key merges nothing.
    const QList<DialMatch> names = recentMatches({"alice", "bob", "alice"}, candidates);
    // The repeated "alice" is still dropped, so names without digits are compared by their text.
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[1].number, "bob");
    // A caller without a number, dialled before such calls were refused, is never offered.
    const QList<DialMatch> withoutNumber = recentMatches({"Anonymous", "204", "Unknown"}, candidates);
    ASSERT_EQ(withoutNumber.size(), 1);
    EXPECT_EQ(withoutNumber[0].number, "204");
}

TEST(CallIdLookup, AnswersFromTheLoadedHistory)
{
    using D = api::CallRecordDirection;
    const QList<api::CallRecord> calls{record("1700000000.1", "09121234567", D::inbound, true),
        record("1700000000.2", "Unknown", D::inbound, false)};
    EXPECT_EQ(lookupInHistory(calls, "1700000000.1"), (CallLookup{CallLookup::number, "09121234567"}));
    EXPECT_EQ(lookupInHistory(calls, "1700000000.2"), (CallLookup{CallLookup::noNumber, {}}));
    // An id outside the loaded calls gives an empty optional, which keeps "not in this history"
    // apart from the definite answers noNumber and notFound.
    EXPECT_FALSE(lookupInHistory(calls, "1700000000.3"));
    EXPECT_EQ(lookupAnswer(std::nullopt), (CallLookup{CallLookup::notFound, {}}));
}

} // namespace
