// The kit's small rules: control tints, section scrolling, the pick-one row and its pane, the
// segmented control's order, choice answers and the lists that load more.
#include "core/widgets/control_tints.h"
#include "core/widgets/loading_more.h"
#include "core/widgets/section_scroll_rules.h"
#include "core/widgets/segmented_rules.h"
#include "core/widgets/settings_select.h"
#include "core/widgets/sheet_action.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QVariantMap>
#include <gtest/gtest.h>

using namespace kivo::widgets;

// Two conditions decide the match: a hue near the call green's, about 135 degrees, and enough
// saturation. The rows place the hue limit between 35 and 41 degrees away, and the saturation
// limit between 0.2 and 0.5.
TEST(ControlTints, AccentsThatPassForTheCallGreenTurnBlue)
{
    const QColor blueLight = QColor::fromRgba(0xFF007AFF);
    const QColor blueDark = QColor::fromRgba(0xFF0A84FF);
    struct Row {
        const char* label;
        QColor accent;
        bool green;
    };
    const Row rows[] = {
        { "the system's green", QColor::fromRgba(0xFF30D158), true },
        { "the call green itself", QColor::fromRgba(0xFF34C759), true },
        { "saturation 0.5, hue 100: 35 degrees away", QColor::fromHsvF(100 / 360.0, 0.5, 0.8), true },
        { "hue 94: 41 degrees away", QColor::fromHsvF(94 / 360.0, 0.5, 0.8), false },
        { "greyish green, saturation 0.2", QColor::fromHsvF(135 / 360.0, 0.2, 0.7), false },
        { "purple", QColor::fromRgba(0xFF7A5CFF), false },
        { "the brand indigo", QColor::fromRgba(0xFF3B2FD6), false },
        { "grey", QColor(128, 128, 128), false },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(looksLikeCallGreen(r.accent), r.green) << r.label;
        // Black is passed as the colour on the accent so that a swap shows: a replaced accent also
        // brings its own white, while a kept accent keeps the black.
        const TintColors light = tintColors(r.accent, QColor(Qt::black), false);
        const TintColors dark = tintColors(r.accent, QColor(Qt::black), true);
        if (r.green) {
            EXPECT_EQ(light, (TintColors { blueLight, QColor(Qt::white) })) << r.label;
            EXPECT_EQ(dark, (TintColors { blueDark, QColor(Qt::white) })) << r.label;
        } else {
            EXPECT_EQ(light, (TintColors { r.accent, QColor(Qt::black) })) << r.label;
        }
    }
}

// The flag sets above 40 and clears below 8; between the two it keeps its last value, so small
// movements around one limit cannot make it flicker.
TEST(SectionScrollRules, ScrolledWithHysteresis)
{
    struct Step {
        double d;
        bool scrolled;
    };
    // Down to 41, back to 20 (still set), then 7 (cleared), then 30 from the top (still clear).
    const Step steps[] = { { 0, false }, { 40, false }, { 41, true }, { 20, true }, { 8, true }, { 7, false },
        { 30, false }, { 1000, true } };
    bool scrolled = false;
    for (const Step& s : steps) {
        scrolled = sectionScrolled(scrolled, s.d);
        EXPECT_EQ(scrolled, s.scrolled) << "at " << s.d;
    }
}

TEST(SectionScrollRules, ALongWayBackJumpsFirst)
{
    // The start is the smaller of the offset and 1.2 viewports, 1.2 x 600 = 720. A list nearer the
    // top than that starts where it is.
    EXPECT_DOUBLE_EQ(scrollToTopStart(5000, 600), 720);
    EXPECT_DOUBLE_EQ(scrollToTopStart(720, 600), 720);
    EXPECT_DOUBLE_EQ(scrollToTopStart(300, 600), 300);
    EXPECT_DOUBLE_EQ(scrollToTopStart(0, 600), 0);
}

TEST(SettingsSelectRules, EntriesAndTheValueShown)
{
    const std::vector<SelectOption> options = { { 1, "Built-in microphone" }, { 2, "Headset" } };
    const auto withNone = selectEntries(options, QStringLiteral("Default"));
    ASSERT_EQ(withNone.size(), 3u);
    // An invalid QVariant stands for "no value", which keeps the none entry apart from options
    // whose value is 0 or empty.
    EXPECT_FALSE(withNone[0].value.isValid()) << "the none entry comes first";
    EXPECT_EQ(withNone[0].label, "Default");
    EXPECT_EQ(selectEntries(options, std::nullopt).size(), 2u);

    struct Row {
        const char* label;
        QVariant value;
        std::optional<QString> none;
        QString shown;
    };
    // The order of choice is the matching option's label, then the none label, then the
    // placeholder. A value that is no longer among the options, such as 9, is shown as if nothing
    // were chosen.
    const Row rows[] = {
        { "a matching value", 2, std::nullopt, "Headset" },
        { "no match, none label", 9, QStringLiteral("Default"), "Default" },
        { "no match, placeholder", 9, std::nullopt, "Select" },
        { "no value, none label", QVariant(), QStringLiteral("Default"), "Default" },
        { "no value, placeholder", QVariant(), std::nullopt, "Select" },
    };
    for (const Row& r : rows)
        EXPECT_EQ(selectValueText(options, r.value, r.none, "Select"), r.shown) << r.label;
    EXPECT_EQ(selectValueText({}, QVariant(), std::nullopt, "None found"), "None found");
    EXPECT_EQ(selectValueText({ { 1, "A" }, { 1, "B" } }, 1, std::nullopt, ""), "A") << "the first match";
}

TEST(SettingsSelectRules, SearchFromSevenOptionsAndTheQueryIsTrimmedAndFolded)
{
    EXPECT_FALSE(selectSearchable(6));
    EXPECT_TRUE(selectSearchable(7));
    const QStringList labels = { "Default", "Built-in Microphone", "USB Headset", "Webcam microphone" };
    // The matches are indices into the full list of labels, so a pick from the filtered list still
    // points at the right entry.
    EXPECT_EQ(selectMatches(labels, ""), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(selectMatches(labels, "   "), (std::vector<int> { 0, 1, 2, 3 }));
    // Trimmed and folded to "micro", the query matches anywhere in a label: inside "Built-in
    // Microphone" and "Webcam microphone".
    EXPECT_EQ(selectMatches(labels, "  MICRO "), (std::vector<int> { 1, 3 }));
    EXPECT_EQ(selectMatches(labels, "def"), (std::vector<int> { 0 })) << "the none entry is searched too";
    EXPECT_TRUE(selectMatches(labels, "speaker").empty());
    EXPECT_EQ(selectMatches({ QStringLiteral("میکروفون داخلی"), QStringLiteral("هدست") }, QStringLiteral(" هدست")),
        (std::vector<int> { 1 }));
}

TEST(SettingsSelectRules, PaneHeightAndPlace)
{
    EXPECT_DOUBLE_EQ(selectPaneMaxHeight(800, 700), 120) << "100 px left: at least 120";
    EXPECT_DOUBLE_EQ(selectPaneMaxHeight(800, 300), 360) << "500 px left: at most 360";
    // The space below, 800 - 550 = 250, less a margin of 24 gives 226. The same sum gives 76 and
    // 476 in the two cases above, which the limits turn into 120 and 360.
    EXPECT_DOUBLE_EQ(selectPaneMaxHeight(800, 550), 226);

    // The pane is 240 wide, starts 4 below the 44 high row and keeps 8 from the row's end edge,
    // which is the left one in right to left.
    EXPECT_EQ(selectPaneBox(400, 44, 200, false), QRectF(400 - 8 - 240, 48, 240, 200));
    EXPECT_EQ(selectPaneBox(400, 44, 200, true), QRectF(8, 48, 240, 200));
    EXPECT_EQ(selectPaneBox(150, 44, 100, false), QRectF(8, 48, 134, 100)) << "narrow rows: the row less 16";
    // 10 - 16 would be negative, so the width stops at 0.
    EXPECT_EQ(selectPaneBox(10, 44, 100, false).width(), 0);
}

TEST(SegmentedRules, RightToLeftReversesTheBarAndMapsBack)
{
    const QStringList labels = { "A", "B", "C" };
    // The last field of a tab is its index in the caller's order. The badge list may be shorter
    // than the labels; segments without an entry count 0.
    const auto ltr = segmentTabs(labels, { 3 }, false);
    ASSERT_EQ(ltr.size(), 3u);
    EXPECT_EQ(ltr[0], (SegmentTab { "A", 3, 0 })) << "badges [3]: the first segment shows 3";
    EXPECT_EQ(ltr[1], (SegmentTab { "B", 0, 1 }));
    EXPECT_EQ(ltr[2], (SegmentTab { "C", 0, 2 }));

    const auto rtl = segmentTabs(labels, { 3 }, true);
    // Reversing moves whole tabs, so each badge and original index stays with its label.
    EXPECT_EQ(rtl[0], (SegmentTab { "C", 0, 2 }));
    EXPECT_EQ(rtl[2], (SegmentTab { "A", 3, 0 }));
    // Position and index convert with the same sum in right to left, count - 1 - i, so 3 segments
    // turn 0 into 2 both ways.
    EXPECT_EQ(segmentPosition(0, 3, true), 2) << "the loupe sits on A, at the right";
    EXPECT_EQ(segmentIndexAt(0, 3, true), 2) << "a tap on the leftmost segment reports C";
    EXPECT_EQ(segmentIndexAt(0, 3, false), 0);
}

// The badge and the name a screen reader gives a segment are the same in both looks.
TEST(SegmentedRules, BadgesAndSpokenNamesCarryTheCount)
{
    const struct {
        int count;
        const char* badge;
        const char* spoken;
    } cases[] = {
        { 0, "", "Voicemail" },
        { -2, "", "Voicemail" },
        { 1, "1", "Voicemail, 1" },
        { 99, "99", "Voicemail, 99" },
        { 100, "99+", "Voicemail, 100" },
    };
    // The badge stops at "99+" to stay short, but the spoken name keeps the exact number. Zero and
    // negative counts leave both without a number.
    for (const auto& c : cases) {
        EXPECT_EQ(segmentBadgeText(c.count), QString::fromUtf8(c.badge)) << c.count;
        EXPECT_EQ(segmentSpokenName(QStringLiteral("Voicemail"), c.count), QString::fromUtf8(c.spoken)) << c.count;
    }
}

TEST(SegmentedRules, OnlyANewSegmentIsReported)
{
    // The arguments are the picked segment, the current one and the number of segments. With three
    // segments the valid picks are 0 to 2, so 3 and -1 are refused along with the current one.
    EXPECT_FALSE(segmentPickReported(1, 1, 3));
    EXPECT_TRUE(segmentPickReported(2, 1, 3));
    EXPECT_FALSE(segmentPickReported(3, 1, 3));
    EXPECT_FALSE(segmentPickReported(-1, 1, 3));
}

TEST(SheetActions, ReadFromQmlObjects)
{
    const auto actions = sheetActions({ QVariantMap { { "label", "Delete" }, { "value", 3 }, { "destructive", true },
                                            { "selected", true }, { "icon", "trash" } },
        QVariantMap { { "label", "Keep" } } });
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].label, "Delete");
    EXPECT_EQ(actions[0].value, QVariant(3));
    EXPECT_TRUE(actions[0].destructive);
    EXPECT_TRUE(actions[0].selected) << "destructive and selected together";
    EXPECT_EQ(actions[0].icon, "trash");
    EXPECT_FALSE(actions[1].destructive);
    // A key missing from the QML object reads as false for a flag and as an invalid QVariant for
    // the value.
    EXPECT_FALSE(actions[1].value.isValid());

    // The views get every flag, spelled out, and never the values.
    const QVariantList shown = sheetEntries(actions);
    ASSERT_EQ(shown.size(), 2);
    const QVariantMap keep = shown[1].toMap();
    // A missing key would give an invalid QVariant, which does not equal QVariant(false), so this
    // also proves that the key is written out.
    EXPECT_EQ(keep.value("selected"), QVariant(false));
    EXPECT_EQ(keep.value("destructive"), QVariant(false));
    EXPECT_EQ(keep.value("icon"), QVariant(QString()));
    EXPECT_FALSE(shown[0].toMap().contains("value"));
}

// Each row plays its events in order on a fresh ModalAnswer. Answering and closing are separate
// steps: give() stores only the first answer, and the first close() fixes the result.
TEST(ModalAnswers, FirstAnswerBeforeTheCloseWins)
{
    struct Row {
        const char* label;
        std::vector<std::pair<char, QVariant>> events; // 'a'nswer or 'c'lose
        QVariant refusal;
        QVariant result;
    };
    const Row rows[] = {
        { "confirmed", { { 'a', true }, { 'c', {} } }, false, true },
        { "closed by the barrier", { { 'c', {} } }, false, false },
        { "a second answer is ignored", { { 'a', 2 }, { 'a', 5 }, { 'c', {} } }, {}, 2 },
        { "an answer after the close is ignored", { { 'c', {} }, { 'a', 2 } }, {}, {} },
    };
    for (const Row& r : rows) {
        // The refusal is the result when the dialog closes unanswered: false for a confirmation,
        // an empty value for a choice.
        ModalAnswer answer(r.refusal);
        int closes = 0;
        for (const auto& [kind, value] : r.events) {
            if (kind == 'a')
                answer.give(value);
            else if (answer.close())
                ++closes;
        }
        EXPECT_EQ(closes, 1) << r.label;
        EXPECT_FALSE(answer.close()) << r.label << ": closes once";
        // Read after the extra close() above, which therefore must not alter the result.
        EXPECT_EQ(answer.result(), r.result) << r.label;
    }
}

TEST(LoadingMoreLists, JoinAtOnceLeaveAfterTheFrame)
{
    // The instance is shared by the whole process, so the test has to take out every list it
    // enters; the size of 0 at the end relies on that.
    LoadingMoreLists& lists = LoadingMoreLists::instance();
    QObject listA, listB;
    QSignalSpy changes(&lists, &LoadingMoreLists::changed);
    lists.enter(&listA);
    EXPECT_TRUE(lists.contains(&listA)) << "a row that joins a list adds it at once";
    EXPECT_EQ(changes.count(), 1);

    // leave() only schedules the removal. The list goes, and changed fires the second time, once
    // the event loop runs.
    lists.leave(&listA);
    EXPECT_TRUE(lists.contains(&listA)) << "still there in the frame the row left";
    QCoreApplication::processEvents();
    EXPECT_FALSE(lists.contains(&listA));
    EXPECT_EQ(changes.count(), 2);

    // A row rebuilt in place (leave, then a new row joins in the same frame) keeps the list.
    lists.enter(&listB);
    lists.leave(&listB);
    // Joining again before the event loop runs must cancel the pending removal, or the list would
    // drop out although it has a row.
    lists.enter(&listB);
    QCoreApplication::processEvents();
    EXPECT_TRUE(lists.contains(&listB));
    // A leave with no new row behind it must still take effect after an earlier one was cancelled.
    lists.leave(&listB);
    QCoreApplication::processEvents();
    EXPECT_FALSE(lists.contains(&listB));

    {
        QObject gone;
        lists.enter(&gone);
    }
    // No events are processed between the destruction and this check, so the removal has to happen
    // at once. Left to the event loop, it would keep a pointer to a dead object in the meantime.
    EXPECT_EQ(lists.size(), 0) << "a list that is destroyed leaves with it";
}
