/*
 * Checks the choices offered for the outgoing line and number, and the text that describes them.
 * Lines built by the fixtures go through lineChoices; the resulting list decides whether the
 * picker shows and which row is active. The line's connection state and the text of the pill are
 * worked out separately from the sender.
 */
#include "features/calls/line_picker_rules.h"
#include "line_fixtures.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::calls;
using namespace kivo::calls::test;

namespace {

QStringList rows(const QList<LineChoice>& choices)
{
    QStringList out;
    for (const LineChoice& c : choices)
        out << choiceRowParts(c).join(QStringLiteral(" · "));
    return out;
}

session::Sender sender(const api::PhoneLine& l, std::optional<api::CallerId> c)
{
    return session::Sender{l, std::move(c)};
}

TEST(LinePicker, OneLineWithOneCallerIdOffersNothing)
{
    const auto lines = states({line(1, "101", {cid("02112345678")})});
    const auto choices = lineChoices(lines);
    EXPECT_EQ(choices.size(), 1);
    EXPECT_FALSE(pickerShown(choices, sender(lines[0].line, lines[0].line.callerIds[0])));
}

TEST(LinePicker, ListsEntriesThenExtrasOnceByNumber)
{
    const auto lines = states({
        line(1, "101", {cid("02112345678"), cid("02112345679", "Sales"), cid("09120000000")}),
        line(2, "102", {}, "02155550000"),
        line(3, "103", {cid("02133330000"), cid("09120000000"), cid("02112345678", "02112345678")}, {}, {}),
    }, {true, false, true});
    const auto choices = lineChoices(lines);
    EXPECT_EQ(rows(choices), (QStringList{
        "02112345678 · Ext. 101",
        "02155550000 · Ext. 102 · Offline",
        "02133330000 · Ext. 103",
        "02112345679 · Sales · Ext. 101",
        "09120000000 · Alias of 02112345678",
        // The same number as another line's own entry is still an extra choice.
        "02112345678 · Ext. 103",
    }));
    EXPECT_TRUE(pickerShown(choices, sender(lines[0].line, std::nullopt)));
    // Without a sender the picker stays hidden, however many choices there are.
    EXPECT_FALSE(pickerShown(choices, std::nullopt));
}

TEST(LinePicker, DescribesAliasesAndLinesWithoutCallerIds)
{
    const auto lines = states({line(1, "101", {cid("021111"), cid("021222", "Desk", "021999"), cid("021333", "")}),
        line(2, "102", {})});
    EXPECT_EQ(rows(lineChoices(lines)), (QStringList{"021111 · Ext. 101", "102 · Ext. 102", "021222 · Alias of 021999",
                                            "021333 · Alias of 021111"}));
}

TEST(LinePicker, MarksOnlyTheRowOfBothLineAndCallerId)
{
    const auto lines = states({line(1, "101", {cid("021111"), cid("021222")}), line(2, "102", {cid("021222")})});
    const auto choices = lineChoices(lines); // 021111 (1), 021222 (2), 021222 extra (1)
    ASSERT_EQ(choices.size(), 3);
    // 021222 is offered on both lines, so the number alone can't pick the row. A sender without a
    // caller ID selects its line's own entry.
    EXPECT_EQ(activeChoiceIndex(choices, sender(lines[1].line, cid("021222"))), 1);
    EXPECT_EQ(activeChoiceIndex(choices, sender(lines[0].line, cid("021222"))), 2);
    EXPECT_EQ(activeChoiceIndex(choices, sender(lines[0].line, std::nullopt)), 0);
    EXPECT_EQ(activeChoiceIndex(choices, sender(lines[0].line, cid("021111"))), 0);
    EXPECT_EQ(activeChoiceIndex(choices, std::nullopt), -1);
}

TEST(LinePicker, TheActiveLinesState)
{
    using R = sip::RegistrationStatus;
    const auto lines = states({line(1, "101", {}), line(2, "102", {})}, {false, true});
    const auto first = sender(lines[0].line, std::nullopt);
    sip::SipStatus failed{sip::TransportStatus::connected, R::registered, std::nullopt, {{1, R::failed}, {2, R::registered}}};
    // With no state per line, the combined registration decides, and here it has failed.
    sip::SipStatus combinedFailed{sip::TransportStatus::connected, R::failed, QStringLiteral("403"), {}};
    sip::SipStatus registering{sip::TransportStatus::connecting, R::registering, std::nullopt, {{1, R::registering}}};
    EXPECT_EQ(activeLineState(lines, first, failed), PickerLineState::offline);
    EXPECT_EQ(activeLineState(lines, first, combinedFailed), PickerLineState::offline);
    EXPECT_EQ(activeLineState(lines, first, registering), PickerLineState::connecting);
    // No status yet reads as connecting, not as offline.
    EXPECT_EQ(activeLineState(lines, first, std::nullopt), PickerLineState::connecting);
    EXPECT_EQ(activeLineState(lines, sender(lines[1].line, std::nullopt), failed), PickerLineState::registered);
}

TEST(LinePicker, PillShowsTheExtensionOnlyWithTwoLines)
{
    const auto l = line(1, "101", {cid("02112345678")}, "02199999999");
    EXPECT_EQ(pickerTextParts(sender(l, l.callerIds[0]), 1), QStringList{"02112345678"});
    // The second argument is the number of lines, and the extension appears from two on. Without a
    // caller ID the line's own number is shown.
    EXPECT_EQ(pickerTextParts(sender(l, std::nullopt), 2), (QStringList{"02199999999", "Ext. 101"}));
}

} // namespace
