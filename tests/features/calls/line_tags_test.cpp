/*
 * Checks the small coloured tags that show which of the user's own numbers a call belongs to. A
 * profile and a number, a line ID or both go into lineTagFor or ourNumberLabel, and findCallerId
 * is tested for the way it compares numbers. The remaining tests fix the label texts, the colour
 * order and the equality of tags.
 */
#include "features/calls/line_tags.h"
#include "line_fixtures.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::calls;
using namespace kivo::calls::test;

namespace {

// Two lines: the office with a labelled number and an alias, the mobile line with its own.
const api::PhoneProfile twoNumbers = profileOf({
    line(1, "101", {cid("+98 21 1234 5678", "Office"), cid("02112345679", std::nullopt, "+98 21 1234 5678")}),
    line(2, "102", {cid("09121234567")}),
});

// Turns a missing tag into a missing label, so that one comparison covers both the tag and its
// text.
std::optional<QString> labelOf(const std::optional<LineTag>& t) { return t ? std::optional(t->label) : std::nullopt; }
std::optional<int> colourOf(const std::optional<LineTag>& t) { return t ? std::optional(t->colorIndex) : std::nullopt; }

TEST(LineTags, OneNumberNeverGetsATag)
{
    const api::PhoneProfile single = profileOf({line(1, "101", {cid("02112345678")})});
    EXPECT_FALSE(lineTagFor(&single, 1, "02112345678"));
    EXPECT_FALSE(lineTagFor(&single, 1, std::nullopt));
    EXPECT_FALSE(ourNumberLabel(&single, "02112345678", 1));
    // A null profile is accepted and gives no tag and no label.
    EXPECT_FALSE(lineTagFor(nullptr, 1, "02112345678"));
    EXPECT_FALSE(ourNumberLabel(nullptr, std::nullopt, 1));
}

TEST(LineTags, TheSameDigitsCountOnceButTwoLinesStillTagByLine)
{
    const api::PhoneProfile same = profileOf(
        {line(1, "101", {cid("021 1234 5678")}, {}, "Front desk"), line(2, "102", {cid("02112345678")})});
    // Spaces don't count, so both lines share one number and the number alone can't tell them
    // apart. Naming the line still gives a tag, here with the last four digits.
    EXPECT_EQ(distinctNumbers(same.lines).size(), 1);
    EXPECT_FALSE(lineTagFor(&same, std::nullopt, "02112345678"));
    EXPECT_FALSE(ourNumberLabel(&same, "02112345678"));
    EXPECT_EQ(labelOf(lineTagFor(&same, 2, std::nullopt)), QString::fromUtf8("·5678"));
    EXPECT_EQ(ourNumberLabel(&same, std::nullopt, 1), "Front desk");
}

TEST(LineTags, ANumberThatIsNotOursGetsNoTagWhateverTheLine)
{
    EXPECT_FALSE(lineTagFor(&twoNumbers, 1, "09350000000"));
    EXPECT_FALSE(ourNumberLabel(&twoNumbers, "09350000000", 1));
    // An empty number counts as not given, so the line decides and its first caller ID gives
    // Office.
    EXPECT_EQ(labelOf(lineTagFor(&twoNumbers, 1, QString())), "Office");
}

struct FindCase {
    const char* number;
    std::optional<QString> found;
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.number; }

class FindCallerIdTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindCallerIdTest, ReducesBothSides)
{
    const api::PhoneProfile p = profileOf({line(1, "101", {cid("021 1234 5678"), cid("9812345678")}),
        line(2, "102", {cid("0021555"), cid("+1 555 0100")})});
    const auto found = findCallerId(p.lines, QString::fromUtf8(GetParam().number));
    EXPECT_EQ(found ? std::optional(found->number) : std::nullopt, GetParam().found) << GetParam().number;
}

// +98 21, 021 and a bare 21 all reduce to 2112345678. Without a plus, 9812345678 keeps its 98 and
// so doesn't match 12345678. 0021555 keeps its zeros, so 021555 misses it. Persian digits are not
// converted here.
INSTANTIATE_TEST_SUITE_P(Numbers, FindCallerIdTest,
    ::testing::Values(FindCase{"+98 21 1234 5678", "021 1234 5678"}, FindCase{"021 1234 5678", "021 1234 5678"},
        FindCase{"2112345678", "021 1234 5678"}, FindCase{"9812345678", "9812345678"},
        FindCase{"12345678", std::nullopt}, FindCase{"021555", std::nullopt}, FindCase{"0021555", "0021555"},
        FindCase{"+1 (555) 0100", "+1 555 0100"}, FindCase{"abc", std::nullopt},
        FindCase{"۰۲۱۱۲۳۴۵۶۷۸", std::nullopt}));

TEST(LineTags, LabelsFollowTheCallerIdsNames)
{
    // Eight digits are shown whole, while eleven shrink to the last four. A label is passed over
    // when the caller ID is an alias, as with Sales, or when it only repeats the number. Tags trim
    // the label's spaces.
    const api::PhoneProfile p = profileOf({line(1, "101",
        {cid("12345678"), cid("09121234567"), cid("02188880000", "Sales", "09121234567"),
            cid("02177770000", "02177770000"), cid("02166660000", "  Support  ")})});
    EXPECT_EQ(labelOf(lineTagFor(&p, std::nullopt, "12345678")), "12345678");
    EXPECT_EQ(labelOf(lineTagFor(&p, std::nullopt, "09121234567")), QString::fromUtf8("·4567"));
    EXPECT_EQ(labelOf(lineTagFor(&p, std::nullopt, "02188880000")), QString::fromUtf8("·0000"));
    EXPECT_EQ(labelOf(lineTagFor(&p, std::nullopt, "02177770000")), QString::fromUtf8("·0000"));
    EXPECT_EQ(labelOf(lineTagFor(&p, std::nullopt, "02166660000")), "Support");
    // The plain label keeps the label as stored and never shortens a number.
    EXPECT_EQ(ourNumberLabel(&p, "02166660000"), "  Support  ");
    EXPECT_EQ(ourNumberLabel(&p, "02188880000"), "02188880000");
    EXPECT_EQ(ourNumberLabel(&p, "+98 912 123 4567"), "09121234567");
}

TEST(LineTags, ColoursFollowTheNumberAndWrapAfterSeven)
{
    QList<api::PhoneLine> lines;
    for (int i = 0; i < 8; ++i)
        lines.append(line(i + 1, QString::number(101 + i), {}, QStringLiteral("0219000000%1").arg(i)));
    lines[0].callerIds = {cid("02110000000")};
    lines[1].callerIds = {cid("02120000000"), cid("021 1000 0000")};
    const api::PhoneProfile p = profileOf(lines);
    EXPECT_EQ(colourOf(lineTagFor(&p, std::nullopt, "02120000000")), 1);
    EXPECT_EQ(colourOf(lineTagFor(&p, 2, std::nullopt)), 1);
    // A number repeated on another line keeps the colour of its first place.
    EXPECT_EQ(colourOf(lineTagFor(&p, std::nullopt, "021 1000 0000")), 0);
    EXPECT_EQ(colourOf(lineTagFor(&p, 1, std::nullopt)), 0);
    // A line without caller IDs is coloured by its own place: the eighth wraps to row 0.
    const auto eighth = lineTagFor(&p, 8, std::nullopt);
    // The eighth line sits at index 7, and 7 modulo the seven colours is 0; the seventh line still
    // gets 6.
    EXPECT_EQ(colourOf(eighth), 0);
    EXPECT_EQ(eighth->number, "02190000007");
    EXPECT_EQ(colourOf(lineTagFor(&p, 7, std::nullopt)), 6);
}

TEST(LineTags, EqualByLabelAndColourAlone)
{
    const LineTag a{"Office", 2, "021"};
    const LineTag b{"Office", 2, "022"};
    // The number is left out of the comparison, and the hash has to leave it out as well, or a
    // QSet could keep both tags.
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(QSet<LineTag>({a, b}).size(), 1);
    EXPECT_NE(a, (LineTag{"Office", 3, "021"}));
}

TEST(LineTags, PaletteHasSevenRowsPerTheme)
{
    EXPECT_EQ(lineTagColor(0, true), QColor::fromRgba(0xFF409CFF));
    EXPECT_EQ(lineTagColor(6, false), QColor::fromRgba(0xFF7F6545));
    // An index past the last row wraps round, so 7 gives the colour of row 0.
    EXPECT_EQ(lineTagColor(7, true), lineTagColor(0, true));
}

} // namespace
