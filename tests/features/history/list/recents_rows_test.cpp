/*
 * Checks how one call, or a group of calls shown as one row, turns into the words, marks and menu
 * of that row. Most cases take a record from the fixtures, change a field or two through `with`,
 * and hand it to the row functions together with a RowContext that the test fills with just the
 * colleagues, service codes, profile or voicemails it needs. The row functions that produce words
 * take the translation as an argument, so passing `marked` shows in angle brackets which parts
 * were translated, and only the Persian test uses the real table. No test relies on what another
 * one has set up.
 */
#include "features/history/list/recents_rows.h"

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

namespace {

// Marks every translated part, so the test sees what went through the translation.
QString marked(const QString& english) { return u'<' + english + u'>'; }

// Takes the record by value, so a case can alter a shared one such as `missedCall` without
// changing it for the cases that follow.
api::CallRecord with(api::CallRecord c, const std::function<void(api::CallRecord&)>& change)
{
    change(c);
    return c;
}

// The state of the call comes before its direction: an active call reads "In progress" and an
// unanswered outgoing one with outcome BUSY reads "Busy", not "Outgoing". A row of missed calls
// has no word at all, but one answered call in the group is enough to bring the direction back.
TEST(RecentsRows, SubtitleLine)
{
    RowContext context;
    // Only 105 is a colleague here. 230 still reads "Ext. 230" because it is a short number on an
    // internal call, while the seven digits of 1234567 fall back to "Outgoing".
    context.colleagueExtensions = {QStringLiteral("105")};
    // *97 has a name and *98 has none: the named code shows its digits untranslated as the
    // subtitle, the unnamed one the translated words "Service code".
    context.serviceCodeNames = {{QStringLiteral("*97"), QStringLiteral("Voicemail")}};
    const api::CallRecord outgoing = call("o", Dir::outbound, "09121234567");
    const api::CallRecord missedCall = missed("m", "09121234567");
    const struct {
        const char* name;
        QList<api::CallRecord> calls;
        QString text;
        bool inProgress;
    } cases[] = {
        {"outgoing", {outgoing}, "<Outgoing>", false},
        {"incoming", {call("i", Dir::inbound, "0912")}, "<Incoming>", false},
        {"missed has no direction word", {missedCall}, "", false},
        {"missed group", {missedCall, missedCall, missedCall}, "", false},
        {"group with one answered call", {missedCall, call("i", Dir::inbound, "0912")}, "<Incoming>", false},
        {"in progress", {with(missedCall, [](auto& c) { c.active = true; })}, "<In progress>", true},
        {"answered by a colleague", {with(missedCall, [](auto& c) { c.answeredByName = QString(); })},
            "<Answered by a colleague>", false},
        {"answered by a name", {with(missedCall, [](auto& c) { c.answeredByName = QStringLiteral("Ali"); })},
            "<Answered by Ali>", false},
        {"busy", {with(outgoing, [](auto& c) { c.answered = false; c.outcome = QStringLiteral("BUSY"); })}, "<Busy>", false},
        {"colleague's extension", {call("c", Dir::inbound, "105")}, "<Ext. 105>", false},
        {"extension-like internal", {call("c", Dir::internal, "230")}, "<Ext. 230>", false},
        {"named service code", {call("s", Dir::internal, "*97")}, "*97", false},
        {"unnamed service code", {call("s", Dir::internal, "*98")}, "<Service code>", false},
        {"long internal number", {call("s", Dir::internal, "1234567")}, "<Outgoing>", false},
    };
    for (const auto& c : cases) {
        // The brackets also show what is handed over for translation: "<Ext. 105>" means the
        // number goes through it together with the word, not added afterwards.
        const CallLine line = callLine(c.calls, context, marked);
        EXPECT_EQ(line.text, c.text) << c.name;
        EXPECT_EQ(line.inProgress, c.inProgress) << c.name;
    }
}

TEST(RecentsRows, TagReplacesTheDirectionWord)
{
    RowContext context;
    // Two lines with different outside numbers, of which only the second carries a label. The call
    // below came in on 02177770000, so the tag has to be that line's "Sales".
    context.profile = profileOf({line(1, QStringLiteral("101"), {cid(QStringLiteral("02188880000"))}),
        line(2, QStringLiteral("102"), {cid(QStringLiteral("02177770000"), QStringLiteral("Sales"))})});
    const api::CallRecord in = with(call("i", Dir::inbound, "0912"), [](auto& c) { c.ourNumber = QStringLiteral("02177770000"); });
    const CallLine line = callLine({in}, context, marked);
    // ASSERT rather than EXPECT, because the next line reads through the tag and must not run
    // without one.
    ASSERT_TRUE(line.tag);
    EXPECT_EQ(line.tag->label, QStringLiteral("Sales"));
    EXPECT_EQ(line.text, QString());
    // A colleague's extension never carries a tag.
    const api::CallRecord colleague = with(in, [](auto& c) { c.number = QStringLiteral("105"); c.direction = Dir::internal; });
    // The record keeps the `ourNumber` that earned the tag above and changes only its number and
    // direction, and the context lists no colleagues. The internal call from 105 is thus enough to
    // drop the tag.
    EXPECT_FALSE(callLine({colleague}, context, marked).tag);
}

// The voicemail mark depends on the context, the recording mark on the call record alone. For the
// latter either an AI result or a recording on a known channel is enough.
TEST(RecentsRows, VoicemailAndRecordingMarks)
{
    const api::CallRecord m = missed("m", "09121234567");
    api::Voicemail v;
    // Ties the voicemail to the call made with the id "m" below; the number of the caller plays no
    // part in this setup.
    v.callId = QStringLiteral("m");
    RowContext context;
    context.voicemail = QList<api::Voicemail>{v};
    EXPECT_TRUE(callLine({m}, context, marked).voicemail);
    EXPECT_FALSE(callLine({m, m}, context, marked).voicemail) << "a group never shows a voicemail";
    EXPECT_FALSE(callLine({m}, context, marked).recordingMark);
    EXPECT_TRUE(callLine({with(m, [](auto& c) { c.ai = QStringLiteral("summary"); })}, context, marked).recordingMark);
    EXPECT_TRUE(callLine({with(m, [](auto& c) { c.recordings = {QStringLiteral("in")}; })}, context, marked).recordingMark);
    EXPECT_FALSE(callLine({with(m, [](auto& c) { c.recordings = {QStringLiteral("mix")}; })}, context, marked).recordingMark)
        << "a channel the player does not know is no recording to offer";
}

// The real Persian table: the extension is translated with its number.
TEST(RecentsRows, TheExtensionInPersian)
{
    RowContext context;
    context.colleagueExtensions = {QStringLiteral("105")};
    // Has to live until callLine has returned, since the lambda calls l10n::tr from inside it and
    // gets the table of the language set at that moment.
    l10n::test::LocaleGuard fa(l10n::AppLanguage::fa);
    const QString text = callLine({call("c", Dir::inbound, "105")}, context, [](const QString& e) { return l10n::tr(e); }).text;
    EXPECT_EQ(text, QStringLiteral(u"داخلی ۱۰۵"));
}

// A name passed in is shown as it is; without one the origin's name or the number stands in, also
// untranslated. Only the history's word "Unknown" goes through the translation.
TEST(RecentsRows, TitleAndMissed)
{
    const api::CallRecord unknown = missed("u", "Unknown");
    EXPECT_EQ(rowName(unknown, std::nullopt, marked), QStringLiteral("<Unknown>"));
    EXPECT_EQ(rowName(unknown, QStringLiteral("Sara"), marked), QStringLiteral("Sara"));
    const api::CallRecord origin = with(unknown, [](auto& c) { c.originName = QStringLiteral("Acme"); });
    EXPECT_EQ(rowName(origin, std::nullopt, marked), QStringLiteral("Acme"));
    EXPECT_EQ(rowName(call("o", Dir::outbound, "0912"), std::nullopt, marked), QStringLiteral("0912"));
    EXPECT_TRUE(rowMissed({unknown, unknown}));
    EXPECT_FALSE(rowMissed({unknown, call("i", Dir::inbound, "0912")}));
    // An empty group is not missed, although "every call in it was missed" would hold for no calls
    // at all.
    EXPECT_FALSE(rowMissed({}));
}

// The menu shrinks with what can be done with the number. A service code cannot be edited before
// calling, a caller without a number keeps only the details and the recording, and "Send SMS"
// needs both SMS and a suitable number: 230 does not get it even with SMS on.
TEST(RecentsRows, MenuAndSwipe)
{
    const api::CallRecord mobile = with(call("o", Dir::outbound, "09121234567"), [](auto& c) { c.recordings = {QStringLiteral("in")}; });
    const struct {
        const char* name;
        api::CallRecord call;
        bool sms;
        bool colleague;
        QStringList menu;
        bool message;
    } cases[] = {
        {"mobile with SMS and a recording", mobile, true, false,
            {"Call back", "Edit before calling", "Send SMS", "Copy number", "Call details", "Play recording"}, true},
        {"mobile without SMS", call("o", Dir::outbound, "0912123"), false, false,
            {"Call back", "Edit before calling", "Copy number", "Call details"}, false},
        {"service code", call("s", Dir::internal, "*97"), true, false, {"Call back", "Copy number", "Call details"}, false},
        {"extension of no colleague", call("e", Dir::internal, "230"), true, false,
            {"Call back", "Edit before calling", "Copy number", "Call details"}, false},
        {"colleague", call("e", Dir::internal, "105"), false, true,
            {"Call back", "Edit before calling", "Copy number", "Call details"}, true},
        {"a caller without a number", with(call("a", Dir::inbound, "Anonymous"), [](auto& c) { c.recordings = {QStringLiteral("in")}; }),
            true, false, {"Call details", "Play recording"}, false},
        {"the history's unknown caller", call("u", Dir::inbound, "Unknown"), true, false, {"Call details"}, false},
        {"recorded on a channel the player does not know",
            with(call("o", Dir::outbound, "0912123"), [](auto& c) { c.recordings = {QStringLiteral("mix")}; }), false, false,
            {"Call back", "Edit before calling", "Copy number", "Call details"}, false},
    };
    for (const auto& c : cases) {
        // callMenuEntries is not told about colleagues, offersMessage is. That is why colleague
        // 105 without SMS offers a message but has no "Send SMS" in the menu.
        EXPECT_EQ(callMenuEntries(c.call, c.sms), c.menu) << c.name;
        EXPECT_EQ(offersMessage(c.call, c.sms, c.colleague), c.message) << c.name;
    }
}

} // namespace
