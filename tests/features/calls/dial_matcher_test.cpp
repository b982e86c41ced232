/*
 * Checks how text typed on the dial pad becomes ranked suggestions. Most cases go through
 * matchDialed: the table feeds it one candidate at a time through rankOf, and the later tests give
 * it lists or a callback source to check order, merging and the limit. The scores that callScores
 * builds from past calls are keyed by a reduced number, and matchDialed takes such scores to order
 * matches of equal rank. The keypad spelling and digit grouping helpers are tested directly.
 */
#include "features/calls/dial_matcher.h"

#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>

using namespace kivo::calls;

namespace {

DialCandidate person(const QString& name, const QString& number, const QString& detail = {})
{
    return DialCandidate{name, number, detail, std::nullopt};
}

QStringList numbersOf(const QList<DialMatch>& matches)
{
    QStringList out;
    for (const DialMatch& m : matches)
        out << m.number;
    return out;
}

// The list holds one candidate, so order and limit play no part. An empty result means the
// candidate was filtered out, which differs from rank 0, the best rank.
std::optional<int> rankOf(const QString& query, const DialCandidate& c)
{
    const QList<DialMatch> m = matchDialed(query, QList<DialCandidate>{c});
    if (m.isEmpty())
        return std::nullopt;
    return m.first().rank;
}

struct RankCase {
    const char* name;
    QString query;
    DialCandidate candidate;
    std::optional<int> rank;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RankCase; without it a failing case prints as raw bytes.
void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class DialRankTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(DialRankTest, RanksTheCandidate)
{
    const RankCase& c = GetParam();
    EXPECT_EQ(rankOf(c.query, c.candidate), c.rank) << c.name;
}

// Lower ranks win: 0 is the same number, 1 a number prefix, 2 a name or keypad fit, 3 digits
// inside. A leading 0, +98 and 0098 count as the same start, so 0912 fits +98 912. Inside a
// number, 123 is found but 12 is too short. On the keypad 2255 spells CALL, and a further 2 takes
// the C of Center.
INSTANTIATE_TEST_SUITE_P(Ranks, DialRankTest,
    ::testing::Values(
        RankCase{"one digit reaches an extension", "5", person({}, "504"), 1},
        RankCase{"one digit never reaches a long number", "5", person({}, "05123456789"), std::nullopt},
        RankCase{"0 and three digits against +98", "0912", person({}, "+98 912 345 6789"), 1},
        RankCase{"+98 with spaces against the trunk form", "+98 912 345 6789", person({}, "09123456789"), 0},
        RankCase{"0098 against the trunk form", "00989123456789", person({}, "09123456789"), 0},
        RankCase{"name prefix", "ali", person("Alice Brown", "201"), 2},
        RankCase{"word after a dash", "ali", person("Mary-Alice", "202"), 2},
        RankCase{"word after a dot", "smi", person("john.smith", "203"), 2},
        RankCase{"no match inside a word", "ali", person("Natalie", "203"), std::nullopt},
        RankCase{"upper-case query", "ALI", person("alice", "201"), 2},
        RankCase{"letters ignore digits of the query", "ali5", person("Alice", "999"), std::nullopt},
        RankCase{"Persian letters match nothing", QString::fromUtf8("علی"), person(QString::fromUtf8("علی"), "205"), std::nullopt},
        RankCase{"keypad letters", "2255", person("Call Center", "300"), 2},
        RankCase{"keypad letters across words", "22552", person("Call Center", "300"), 2},
        RankCase{"keypad never with 0 or 1", "2250", person("Call Center", "300"), std::nullopt},
        RankCase{"one keypad digit is not enough", "2", person("Call Center", "300999"), std::nullopt},
        RankCase{"Persian names never spell digits", "22", person(QString::fromUtf8("بابک"), "301"), std::nullopt},
        RankCase{"digits inside", "123", person({}, "09001234567"), 3},
        RankCase{"digits at the start win", "1234", person({}, "1234567"), 1},
        RankCase{"two digits do not reach inside", "12", person({}, "09001234567"), std::nullopt},
        RankCase{"symbols alone match nothing", "*#", person({}, "*#"), std::nullopt},
        RankCase{"a plus alone matches nothing", "+", person({}, "+98912"), std::nullopt},
        RankCase{"service code is its own number", "*91", person({}, "*91"), 0}));

TEST(DialMatcher, OrdersByRankThenScoreThenLength)
{
    const QList<DialCandidate> candidates{person("Inside", "09001234567"), person({}, "1239999"),
        person({}, "123"), person({}, "1234"), person("Called often", "1238888")};
    DialScores scores{{QStringLiteral("1238888"), 3.0}};
    // 123 is the same number and comes first. The other three prefixes share a rank: 1238888 leads
    // by its score of 3, then 1234 beats 1239999 by length. The match inside 09001234567 comes
    // last.
    EXPECT_EQ(numbersOf(matchDialed("123", candidates, 5, scores)),
        (QStringList{"123", "1238888", "1234", "1239999", "09001234567"}));
    // The limit applies after sorting: 1238888 is the last candidate given and still takes the
    // second place.
    EXPECT_EQ(numbersOf(matchDialed("123", candidates, 2, scores)), (QStringList{"123", "1238888"}));
}

TEST(DialMatcher, KeepsOneMatchPerNumberWithTheFirstName)
{
    DialCandidate colleague = person("Reza Karimi", "204", "Ext. 204");
    colleague.avatar = DialAvatar{"Reza Karimi", "reza", 3, "204"};
    // 204 and 0204 reduce to the same number, so three candidates give one match, and the first
    // supplies its name, detail and avatar.
    const QList<DialCandidate> candidates{colleague, person({}, "204", "Recent"), person({}, "0204", "Recent")};
    const QList<DialMatch> m = matchDialed("20", candidates);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.first().name, "Reza Karimi");
    EXPECT_EQ(m.first().detail, "Ext. 204");
    EXPECT_TRUE(m.first().avatar.has_value());

}

TEST(DialMatcher, WalksTheCandidatesOnce)
{
    int produced = 0;
    const DialCandidates source = [&produced](const std::function<void(const DialCandidate&)>& each) {
        for (int i = 0; i < 50; ++i) {
            ++produced;
            each(person({}, QString::number(1000 + i)));
        }
    };
    // All 50 candidates fit and the default limit keeps five, yet the source is still walked to
    // its end, since a later candidate could rank higher.
    EXPECT_EQ(matchDialed("10", source).size(), 5);
    EXPECT_EQ(produced, 50);
    // A blank query returns before the source is called, so the counter stays at 50.
    EXPECT_TRUE(matchDialed("   ", source).isEmpty());
    EXPECT_EQ(produced, 50);
}

TEST(CallScores, HalvesEveryFourteenDaysWithinNinetyDays)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC);
    // The call 14 days back counts half and the one 91 days back is dropped. The call three
    // minutes ahead of now keeps its full 0.8 instead of growing. An empty number and a name add
    // no entry.
    const DialScores s = callScores({{now.addDays(-14), "0912 345 6789", 1.0}, {now.addDays(-91), "09123456789", 5.0},
                                        {now.addSecs(180), "204", 0.8}, {now, "", 1.0}, {now, "alice", 1.0}, {now.addDays(-1), "+989123456789", 0.2}},
        now);
    // 0912 345 6789 and +989123456789 share the key 9123456789, so their decayed weights add up.
    EXPECT_DOUBLE_EQ(s.value("9123456789"), 0.5 + 0.2 * std::pow(0.5, 1.0 / 14));
    EXPECT_DOUBLE_EQ(s.value("204"), 0.8);
    EXPECT_EQ(s.size(), 2);
}

TEST(KeypadLetters, SpellsLettersAndBlanksTheRest)
{
    EXPECT_EQ(t9Of("John Smith"), "5646 76484");
    // Each character gives exactly one, so positions still line up with the name; the digit 9
    // turns into a blank too.
    EXPECT_EQ(t9Of("A.b-9"), "2 2  ");
    // The blank between words is skipped: 5646 covers John and 76 begins Smith. A match may also
    // start at a later word, but 5647 fails at the N.
    EXPECT_TRUE(t9Matches("John Smith", "564676"));
    EXPECT_TRUE(t9Matches("John Smith", "76"));
    EXPECT_FALSE(t9Matches("John Smith", "5647"));
}

struct GapCase {
    QString text;
    QList<int> gaps;
};
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.text.toStdString(); }

class NumberGapsTest : public ::testing::TestWithParam<GapCase> {};

TEST_P(NumberGapsTest, CutsIntoGroups)
{
    // The set has no fixed order, so it is sorted before the comparison.
    const QSet<int> gaps = numberGaps(GetParam().text);
    QList<int> sorted(gaps.begin(), gaps.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, GetParam().gaps) << GetParam().text.toStdString();
}

// A gap is the index of the last character in a group: {3, 6} cuts 09123456789 into 0912 345 6789.
// Text that already has spaces or dashes, or starts with a star, gets no gaps.
INSTANTIATE_TEST_SUITE_P(Groups, NumberGapsTest,
    ::testing::Values(GapCase{"09123456789", {3, 6}}, GapCase{"+989123456789", {2, 5, 8}},
        GapCase{"00989123456789", {3, 6, 9}}, GapCase{"02188881234", {2, 6}}, GapCase{"12345678", {3}},
        GapCase{"1234567", {}}, GapCase{"+1 2025550123", {}}, GapCase{"0912-345-6789", {}},
        GapCase{"*9112345678", {}}, GapCase{"+12025550123456789", {2, 5, 8, 12, 16}},
        GapCase{"1234567890123456", {3, 7, 11}}));

} // namespace
