// The transcript views' rules: the line being played, search marks and matches, the chapter
// bar, copying, the offer's price and the polling of a pending transcript.
#include "features/recents/transcript_rules.h"

#include "../../core/l10n/locale_guard.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::recents;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Checks the transcript views' rules on small transcripts built by hand, with no player, server or
// view. The line helper builds the spoken lines, and marks folds a list of search runs into one
// string so that a whole result can be compared at once. Positions and durations are chrono
// values, and an empty optional stands for no current line, no current chapter or no further
// polling. The copying test also depends on the interface language, which it sets to English for
// its own length.
api::TranscriptLine line(const QString& speaker, milliseconds start, milliseconds end, const QString& text)
{
    return api::TranscriptLine{speaker, start, end, text};
}

// Matched runs go in brackets and the rest stays bare, so two matches side by side show as
// [AA][AA] and not as one long match.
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
    const QList<api::TranscriptLine> lines{line(u"a"_s, 10s, 12s, u"one"_s), line(u"b"_s, 11500ms, 14s, u"two"_s)};
    struct Case {
        milliseconds position;
        std::optional<int> current;
    };
    // A line counts as current from 150 ms before its start to 300 ms after its end, both ends
    // included: 10 s - 150 ms = 9850 ms and 14 s + 300 ms = 14300 ms. Where two windows overlap
    // the later line wins: from 11350 ms the second is current although the first runs to 12 s.
    const Case cases[] = {{9849ms, std::nullopt}, {9850ms, 0}, {11s, 0}, {11350ms, 1}, {14300ms, 1}, {14301ms, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(currentLine(lines, c.position), c.current) << c.position.count();
    // With no later line to take over, the first keeps its full tail: 12 s + 300 ms.
    EXPECT_EQ(currentLine({line(u"a"_s, 10s, 12s, u"x"_s)}, 12300ms), 0);
}

TEST(TranscriptRules, MarksKeepTheLinesOwnLetters)
{
    struct Case {
        QString text, query, marked;
    };
    // Letter case is ignored, and the search goes on after a match and not inside it: AAAA holds
    // aa at three positions but gives two marks. An empty query marks nothing.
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
    // Folding must keep one character as one character; a longer result would shift the place of
    // every match after it.
    EXPECT_EQ(searchFold(u"İ"_s).size(), 1);
}

TEST(TranscriptRules, MatchingLines)
{
    const QList<api::TranscriptLine> lines{line(u"a"_s, 0s, 1s, u"Send the INVOICE"_s), line(u"b"_s, 1s, 2s, u"ok"_s),
                                           line(u"a"_s, 2s, 3s, u"invoice sent"_s)};
    EXPECT_EQ(matchingLines(lines, u"invoice"_s), (QList<int>{0, 2}));
    // An empty query keeps all lines, unlike a query that is found nowhere.
    EXPECT_EQ(matchingLines(lines, u""_s), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(matchingLines(lines, u"nothing"_s).isEmpty());
    // Stepping wraps at both ends: 2 + 1 of 3 comes to 0, and 0 - 1 comes to 2, where the plain
    // C++ remainder would be -1. With no matches the answer is 0, so nothing may be divided by the
    // count.
    EXPECT_EQ(steppedMatch(2, +1, 3), 0);
    EXPECT_EQ(steppedMatch(0, -1, 3), 2);
    EXPECT_EQ(steppedMatch(0, +1, 0), 0);
}

TEST(TranscriptRules, ChapterBar)
{
    const QList<api::TranscriptChapter> chapters{{0s, u"Hello"_s}, {1s, u"Early"_s}, {30s, u"Middle"_s}, {90s, u"End"_s}};
    // A tick is the chapter's start as a share of the duration: 30 of 100 s is 0.3. The starts at
    // 0 and 0.01 are left out.
    EXPECT_EQ(chapterTicks(chapters, 100s), (QList<double>{0.3, 0.9})); // the first hundredth has none
    // A duration of zero gives no ticks, as there is nothing to divide by.
    EXPECT_TRUE(chapterTicks(chapters, 0s).isEmpty());
    // The current chapter is the last one that has started, its own first moment included. Before
    // the first start there is none.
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
    // Work in progress is asked for every 6 s and a wait for credit every 120 s. Once the
    // transcript is done, the summary's status decides alone, and there a wait for credit ends the
    // polling instead of slowing it.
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
    t.lines = {line(u"s1"_s, 5s, 7s, u"Hi there"_s), line(u"me"_s, 65s, 70s, u"Hello  "_s)};
    // The key me has no entry among the speakers, so it is recognised by the key itself. Any other
    // key takes its speaker's name, or shows as the key when there is no speaker.
    const VoiceOf voiceOf = [](const QString& key, const std::optional<api::TranscriptSpeaker>& speaker) {
        if (key == u"me"_s)
            return LineVoice{u"Reza"_s, u"101"_s, true};
        return LineVoice{speaker ? speaker->name : key, {}, false};
    };
    // The line marked as the user's own is headed You and not Reza. 65 s is written 1:05, and the
    // spaces after Hello are dropped.
    EXPECT_EQ(transcriptCopyText(t, voiceOf), u"Sara (0:05): Hi there\nYou (1:05): Hello"_s);
    EXPECT_EQ(conversationCopyText(t, voiceOf), transcriptCopyText(t, voiceOf)); // no summary

    t.summary = u"They met."_s;
    // An action with a person is written with the name in front, one without as its text alone.
    t.actions = {{std::nullopt, u"Send notes"_s, u"Sara"_s}, {std::nullopt, u"Book room"_s, {}}};
    EXPECT_EQ(conversationCopyText(t, voiceOf),
              u"They met.\n• Sara: Send notes\n• Book room\n\nSara (0:05): Hi there\nYou (1:05): Hello"_s);
}
