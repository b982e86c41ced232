// The transcript views' rules: the line being played, search marks and matches, the chapter
// bar, copying, the offer's price, the polling of a pending transcript and the preview card's
// text and counts.
#include "features/history/rooms/transcript_rules.h"

#include "../../../core/l10n/locale_guard.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Checks the transcript rules as plain functions: a test builds a transcript or a list of lines in
// memory, passes in the position, query or current time, and compares what comes back. Most tests
// walk a table of cases, and the values on both sides of a limit sit next to each other there.
// Expected texts depend on the language, so a test that needs a certain one holds a locale guard
// while it compares. This helper and the next keep the tables short, one by building a line and
// the other by flattening marked runs into a string.
api::TranscriptLine line(const QString& speaker, milliseconds start, milliseconds end, const QString& text)
{
    return api::TranscriptLine{speaker, start, end, text};
}

// Puts brackets around each matching run and joins the rest as it is, so one string checks the run
// borders, their order and that no letter is lost.
QString marks(const QList<MarkRun>& runs)
{
    QString s;
    for (const MarkRun& r : runs)
        s += r.match ? u"["_s + r.text + u"]"_s : r.text;
    return s;
}

} // namespace

TEST(TranscriptRules, CurrentLineWindowAndOverlap)
{
    // The lines overlap from 11.5 s to 12 s, to show which one wins when both could be current.
    const QList<api::TranscriptLine> lines{line(u"a"_s, 10s, 12s, u"one"_s), line(u"b"_s, 11500ms, 14s, u"two"_s)};
    struct Case {
        milliseconds position;
        std::optional<int> current;
    };
    // A line counts from 150 ms before its start to 300 ms after its end, both included: 10 s −
    // 150 ms = 9850 ms, and 14 s + 300 ms = 14300 ms. At 11350 ms the first line's window is still
    // open, but the second's has just begun (11500 − 150), and the later line wins.
    const Case cases[] = {{9849ms, std::nullopt}, {9850ms, 0}, {11s, 0}, {11350ms, 1}, {14300ms, 1}, {14301ms, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(currentLine(lines, c.position), c.current) << c.position.count();
    // With no later line to take over, the first one stays current up to 12 s + 300 ms.
    EXPECT_EQ(currentLine({line(u"a"_s, 10s, 12s, u"x"_s)}, 12300ms), 0);
}

TEST(TranscriptRules, MarksKeepTheLinesOwnLetters)
{
    struct Case {
        QString text, query, marked;
    };
    // The search goes on after the end of a match, so "AAAA" holds two matches of "aa" and not
    // three. An empty query marks nothing.
    const Case cases[] = {
        {u"AAAA"_s, u"aa"_s, u"[AA][AA]"_s},
        {u"Banana and ANT"_s, u"an"_s, u"B[an][an]a [an]d [AN]T"_s},
        {u"hello"_s, u"xyz"_s, u"hello"_s},
        {u"hello"_s, u""_s, u"hello"_s},
        // The dotted capital I lowers to two characters with the full mapping; the marks stay
        // on the letters they were found at.
        {u"İzmir and İstanbul"_s, u"i"_s, u"[İ]zm[i]r and [İ]stanbul"_s},
        {u"سلام دنیا سلام"_s, u"سلام"_s, u"[سلام] دنیا [سلام]"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marks(markRuns(c.text, c.query)), c.marked) << c.text.toStdString();
    EXPECT_EQ(searchFold(u"  ANd "_s), u"and"_s);
    // Folding has to keep one character for one, or positions found in the folded text would point
    // at the wrong letters of the original.
    EXPECT_EQ(searchFold(u"İ"_s).size(), 1);
}

TEST(TranscriptRules, MatchingLines)
{
    const QList<api::TranscriptLine> lines{line(u"a"_s, 0s, 1s, u"Send the INVOICE"_s), line(u"b"_s, 1s, 2s, u"ok"_s),
                                           line(u"a"_s, 2s, 3s, u"invoice sent"_s)};
    EXPECT_EQ(matchingLines(lines, u"invoice"_s), (QList<int>{0, 2}));
    // An empty query keeps every line, unlike markRuns, which then marks none.
    EXPECT_EQ(matchingLines(lines, u""_s), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(matchingLines(lines, u"nothing"_s).isEmpty());
    // Stepping wraps at both ends: after index 2 of 3 comes 0, and before 0 comes 2. With no
    // matches the result is 0, so the count must not be used as a divisor unchecked.
    EXPECT_EQ(steppedMatch(2, +1, 3), 0);
    EXPECT_EQ(steppedMatch(0, -1, 3), 2);
    EXPECT_EQ(steppedMatch(0, +1, 0), 0);
}

TEST(TranscriptRules, ChapterBar)
{
    const QList<api::TranscriptChapter> chapters{{0s, u"Hello"_s}, {1s, u"Early"_s}, {30s, u"Middle"_s}, {90s, u"End"_s}};
    // Ticks are fractions of the length: 30 s of 100 s is 0.3. The chapter at 1 s falls exactly on
    // 0.01 and gets no tick.
    EXPECT_EQ(chapterTicks(chapters, 100s), (QList<double>{0.3, 0.9})); // the first hundredth has none
    // Without a length there is no fraction to compute, so there are no ticks.
    EXPECT_TRUE(chapterTicks(chapters, 0s).isEmpty());
    // A chapter is current from its exact start until the next one starts; before the first start
    // there is none.
    EXPECT_EQ(currentChapter(chapters, 29s), 1);
    EXPECT_EQ(currentChapter(chapters, 30s), 2);
    EXPECT_EQ(currentChapter({{5s, u"x"_s}}, 1s), std::nullopt);
}

TEST(TranscriptRules, MoneyAndPolling)
{
    EXPECT_EQ(formatMoney(1234567), u"1,234,567"_s);
    EXPECT_EQ(formatMoney(950), u"950"_s);
    EXPECT_EQ(formatMoney(1000), u"1,000"_s);
    EXPECT_EQ(formatMoney(0), u"0"_s);

    struct Case {
        QString status, summaryStatus;
        std::optional<milliseconds> interval;
    };
    // Work in progress is asked for again after 6 s, and a wait for credit after 120 s. Once the
    // transcript is done, the summary's status decides: queued or retry keeps the 6 s polling,
    // while waiting for credit ends it.
    const Case cases[] = {
        {u"queued"_s, {}, 6s},         {u"running"_s, {}, 6s},           {u"retry"_s, {}, 6s},
        {u"waiting_credit"_s, {}, 120s}, {u"done"_s, u"queued"_s, 6s},   {u"done"_s, u"retry"_s, 6s},
        {u"done"_s, u"waiting_credit"_s, std::nullopt}, {u"done"_s, u"done"_s, std::nullopt},
        {u"failed"_s, {}, std::nullopt}, {u"none"_s, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        api::Transcript t;
        t.mode = u"on"_s;
        t.status = c.status;
        t.summaryStatus = c.summaryStatus;
        EXPECT_EQ(transcriptPollInterval(t), c.interval) << c.status.toStdString() << " " << c.summaryStatus.toStdString();
    }
}

TEST(TranscriptRules, CopiedText)
{
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    api::Transcript t;
    t.speakers = {api::TranscriptSpeaker{u"s1"_s, u"0912"_s, u"Sara"_s, {}}};
    // The second line's key has no entry among the speakers, so the callback gets an empty
    // optional for it. Its trailing spaces must not reach the copied text.
    t.lines = {line(u"s1"_s, 5s, 7s, u"Hi there"_s), line(u"me"_s, 65s, 70s, u"Hello  "_s)};
    const VoiceOf voiceOf = [](const QString& key, const std::optional<api::TranscriptSpeaker>& speaker) {
        if (key == u"me"_s)
            return LineVoice{u"Reza"_s, u"101"_s, true};
        return LineVoice{speaker ? speaker->name : key, {}, false};
    };
    // The user's own line says "You" although the voice is named Reza, and 65 s is written as
    // 1:05.
    EXPECT_EQ(transcriptCopyText(t, voiceOf), u"Sara (0:05): Hi there\nYou (1:05): Hello"_s);
    EXPECT_EQ(conversationCopyText(t, voiceOf), transcriptCopyText(t, voiceOf)); // no summary

    t.summary = u"They met."_s;
    t.actions = {{std::nullopt, u"Send notes"_s, u"Sara"_s}, {std::nullopt, u"Book room"_s, {}}};
    // The summary comes first, then one bullet per action, then a blank line and the transcript.
    // An action without a person has no "name:" before its text.
    EXPECT_EQ(conversationCopyText(t, voiceOf),
              u"They met.\n• Sara: Send notes\n• Book room\n\nSara (0:05): Hi there\nYou (1:05): Hello"_s);
}

TEST(TranscriptRules, PanelStates)
{
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    struct Case {
        QString mode, status;
        int lines;
        std::optional<qint64> estimate;
        QString reason;
        // "" for the transcript itself, "hidden" for nothing, else the row's title and action.
        QString title, action, text;
        bool spinner;
    };
    // The mode hides the row when there is nothing to show: "off" with a finished transcript still
    // shows its lines. A failure shows its reason as the text, or no text if none was given.
    const Case cases[] = {
        {u"off"_s, u"none"_s, 0, {}, {}, u"hidden"_s, {}, {}, false},
        {u"off"_s, u"done"_s, 2, {}, {}, {}, {}, {}, false},
        {u"on"_s, u"none"_s, 0, 1234567, {}, u"Transcript"_s, u"Transcribe"_s,
         u"About 1,234,567 toman, from the Kivo AI wallet"_s, false},
        {u"on"_s, u"none"_s, 0, {}, {}, u"Transcript"_s, u"Transcribe"_s, u"Every word, who said it and when."_s, false},
        {u"on"_s, u"queued"_s, 0, {}, {}, u"Transcribing…"_s, {},
         u"Each voice is written down on its own; this takes about as long as the call."_s, true},
        {u"on"_s, u"retry"_s, 0, {}, {}, u"Transcribing…"_s, {}, u"Trying again in a moment."_s, true},
        {u"on"_s, u"waiting_credit"_s, 0, {}, {}, u"Waiting for Kivo AI credit"_s, {},
         u"It starts as soon as the wallet is topped up. Ask your administrator."_s, false},
        {u"on"_s, u"failed"_s, 0, {}, u"Audio was silent"_s, u"Couldn't transcribe this"_s, u"Try again"_s,
         u"Audio was silent"_s, false},
        {u"on"_s, u"failed"_s, 0, {}, {}, u"Couldn't transcribe this"_s, u"Try again"_s, {}, false},
        {u"on"_s, u"done"_s, 0, {}, {}, u"Nothing was said"_s, {}, u"No speech was found in this recording."_s, false},
        {u"on"_s, u"done"_s, 1, {}, {}, {}, {}, {}, false},
        // A status this version does not know shows what it has, like "done".
        {u"on"_s, u"archived"_s, 1, {}, {}, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        api::Transcript t;
        t.mode = c.mode;
        t.status = c.status;
        t.estimate = c.estimate;
        t.reason = c.reason;
        for (int i = 0; i < c.lines; ++i)
            t.lines << line(u"a"_s, 0s, 1s, u"x"_s);
        // An empty result means the transcript itself is shown, so the test must rule that out
        // before it reads any field of the state.
        const auto state = transcriptState(t);
        const std::string what = (c.mode + u" "_s + c.status).toStdString();
        if (c.title.isEmpty()) {
            EXPECT_FALSE(state) << what;
            continue;
        }
        ASSERT_TRUE(state) << what;
        // For a hidden row only the flag is compared; its other fields are not part of the rule.
        if (c.title == u"hidden"_s) {
            EXPECT_TRUE(state->hidden) << what;
            continue;
        }
        EXPECT_FALSE(state->hidden) << what;
        EXPECT_EQ(state->title, c.title) << what;
        EXPECT_EQ(state->action, c.action) << what;
        EXPECT_EQ(state->text, c.text) << what;
        EXPECT_EQ(state->spinner, c.spinner) << what;
    }
}

TEST(TranscriptRules, OfferAndCountsInPersian)
{
    l10n::test::LocaleGuard persian(l10n::AppLanguage::fa);
    const QString offer = transcriptOffer(1234567);
    // The digits are Persian, but the grouping comma stays the Latin one.
    EXPECT_TRUE(offer.contains(u"۱,۲۳۴,۵۶۷"_s)) << offer.toStdString();
    EXPECT_FALSE(offer.contains(u"About"_s));

    // Declared while the Persian guard is still in scope; the counts from here on are expected in
    // English.
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    api::Transcript t;
    t.lines = {line(u"a"_s, 0s, 1s, u"x"_s)};
    EXPECT_EQ(transcriptCounts(t), u"1 line"_s);
    t.lines << line(u"a"_s, 1s, 2s, u"y"_s);
    t.chapters = {{0s, u"Intro"_s}};
    t.actions = {{std::nullopt, u"Call back"_s, {}}, {60s, u"Send"_s, u"Bo"_s}};
    // The order is fixed as actions, chapters, lines, each with its own plural. The check before
    // this one shows that actions and chapters are left out at zero.
    EXPECT_EQ(transcriptCounts(t), u"2 action items · 1 chapter · 2 lines"_s);
    t.chapters << api::TranscriptChapter{30s, u"Plans"_s};
    t.actions.removeLast();
    EXPECT_EQ(transcriptCounts(t), u"1 action item · 2 chapters · 2 lines"_s);
}

TEST(TranscriptRules, LineVoices)
{
    const QList<KnownVoice> known{{u"p1"_s, {u"Ann"_s, u"0912"_s, false}}, {u"me"_s, {u"You"_s, u"101"_s, true}}};
    const api::TranscriptSpeaker named{u"s"_s, u"0935"_s, u"Bo"_s, {}};
    const api::TranscriptSpeaker unnamed{u"s"_s, u"0935"_s, {}, {}};
    struct Case {
        QString key;
        std::optional<api::TranscriptSpeaker> speaker;
        QString name, number;
        bool you;
    };
    // The name is taken from the first source that has one: the known voice, the speaker's name,
    // the speaker's number, then the key itself. The last case has no speaker, so its number stays
    // empty.
    const Case cases[] = {
        {u"p1"_s, named, u"Ann"_s, u"0912"_s, false}, // a known voice wins over the speaker's name
        {u"me"_s, std::nullopt, u"You"_s, u"101"_s, true},
        {u"s"_s, named, u"Bo"_s, u"0935"_s, false},
        {u"s"_s, unnamed, u"0935"_s, u"0935"_s, false},
        {u"x9"_s, std::nullopt, u"x9"_s, {}, false},
    };
    for (const Case& c : cases) {
        const LineVoice v = lineVoice(known, c.key, c.speaker);
        EXPECT_EQ(v.name, c.name) << c.key.toStdString();
        EXPECT_EQ(v.number, c.number) << c.key.toStdString();
        EXPECT_EQ(v.you, c.you) << c.key.toStdString();
    }
}

TEST(TranscriptRules, FollowingThePlayedLine)
{
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    struct Case {
        std::optional<int> current;
        int followed;
        bool playing;
        QString query;
        QDateTime lastScroll;
        bool follows;
    };
    // Following needs all of these: a current line other than the one already followed, playback
    // running, an empty query, and no scroll by hand within the last 5 s. The limit is strict, so
    // exactly 5000 ms ago still blocks and 5001 ms does not. A null time stands for no scroll.
    const Case cases[] = {
        {3, 2, true, {}, {}, true},                       // never scrolled by hand
        {3, 2, true, {}, now.addMSecs(-4000), false},     // scrolled 4 s ago: playback does not pull
        {3, 2, true, {}, now.addMSecs(-5001), true},      // more than 5 s ago
        {3, 2, true, {}, now.addMSecs(-5000), false},
        {3, 3, true, {}, {}, false},                      // already there
        {3, 2, false, {}, {}, false},                     // paused
        {3, 2, true, u"plan"_s, {}, false},               // searching
        {std::nullopt, 2, true, {}, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(followsLine(c.current, c.followed, c.playing, c.query, c.lastScroll, now), c.follows)
            << c.current.value_or(-1) << " " << c.followed << " " << c.playing << " " << c.query.toStdString();
}

TEST(TranscriptPreview, TextAndCounts)
{
    const api::TranscriptLine line{u"a"_s, 0ms, 1000ms, u"Hello there"_s};
    struct Case {
        const char* name;
        QString summary;
        int actions, chapters, lines;
        QString text, counts;
    };
    const Case cases[] = {
        {"one line only", {}, 0, 0, 1, u"Hello there"_s, u"1 line"_s},
        {"a summary first", u"Sum"_s, 1, 2, 3, u"Sum"_s, u"1 action item · 2 chapters · 3 lines"_s},
        {"one chapter", {}, 2, 1, 2, u"Hello there"_s, u"2 action items · 1 chapter · 2 lines"_s},
        {"nothing", {}, 0, 0, 0, {}, u"0 lines"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        api::Transcript t;
        t.summary = k.summary;
        // The list is built as k.actions copies of one action, since just the number of entries
        // matters to the counts.
        t.actions = QList<api::TranscriptAction>(k.actions, api::TranscriptAction{std::nullopt, u"Do"_s, {}});
        t.chapters = QList<api::TranscriptChapter>(k.chapters, api::TranscriptChapter{0s, u"Part"_s});
        t.lines = QList<api::TranscriptLine>(k.lines, line);
        // The summary is preferred; without one the preview is the first line's text, given once
        // even when there are two lines, and empty when there are none.
        EXPECT_EQ(previewText(t), k.text);
        // The line count is kept at zero, giving "0 lines", so the counts are not blank even for
        // an empty transcript.
        EXPECT_EQ(transcriptCounts(t), k.counts);
    }
    api::Transcript t;
    t.lines = {line, line};
    // Set after the loop, because the table above expects English words and digits.
    l10n::test::LocaleGuard persian(l10n::AppLanguage::fa);
    EXPECT_EQ(transcriptCounts(t), u"۲ خط"_s) << "local digits and the translated word";
}
