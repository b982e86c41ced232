// The arithmetic of recordings: channels, fractions and clamps, the rate button, the skips,
// speaker turns and talk shares, and the direction of a text.
#include "core/recording/recording_rules.h"

#include <gtest/gtest.h>

namespace kivo::recording {
namespace {

using namespace std::chrono_literals;

// The tests feed the recording rules with plain values and compare the results, mostly from tables
// with one row per edge. The rules hold no state between calls, but two results are passed on:
// speakerTurns yields the fractions that previousTurn and nextTurn search, and a share like the
// one talkShare returns is what shareSplit turns into percentages and bar widths. This helper
// makes a record where only the channel list matters.
api::CallRecord recorded(QStringList channels)
{
    api::CallRecord c;
    c.id = QStringLiteral("c1");
    c.recordings = std::move(channels);
    return c;
}

TEST(RecordingRules, ChannelsInTheirOrderAndWhatTheWaveformDecodes)
{
    struct Case {
        QStringList recordings, channels, wave;
    };
    // Channels come out as mixed, in, out whatever order they were given in; unknown names are
    // dropped and case counts, so "MIXED" is no channel. The waveform takes both sides when both
    // exist, otherwise mixed, otherwise the single side.
    const Case cases[] = {
        {{"out", "in", "mixed"}, {"mixed", "in", "out"}, {"in", "out"}},
        {{"out", "in"}, {"in", "out"}, {"in", "out"}},
        {{"in", "mixed"}, {"mixed", "in"}, {"mixed"}},
        {{"out"}, {"out"}, {"out"}},
        {{"video", "MIXED"}, {}, {}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordings.join(u',').toStdString());
        EXPECT_EQ(recordedChannels(recorded(c.recordings)), c.channels);
        EXPECT_EQ(waveChannels(recorded(c.recordings)), c.wave);
    }
}

TEST(RecordingRules, FractionsAndClamps)
{
    struct Case {
        milliseconds position, total, clamped;
        double fraction;
    };
    // The fraction is held within 0 to 1 as well: 70000 of 60000 gives 1, and a negative position
    // gives 0.
    const Case cases[] = {
        {0ms, 0ms, 0ms, 0},            // nothing known: no division by zero
        {5000ms, 0ms, 5000ms, 0},      // no length known: no upper bound
        {-5000ms, 60000ms, 0ms, 0},
        {15000ms, 60000ms, 15000ms, 0.25},
        {70000ms, 60000ms, 60000ms, 1},
        {1ms, 3ms, 1ms, 1.0 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.count());
        EXPECT_EQ(clampPosition(c.position, c.total), c.clamped);
        EXPECT_DOUBLE_EQ(fractionOf(c.position, c.total), c.fraction);
    }
}

TEST(RecordingRules, RateButtonCyclesAndLabels)
{
    struct Case {
        double rate, next;
        const char* label;
    };
    // The button goes 1, 1.5, 2 and back to 1. A rate outside that cycle, such as 1.25 or 0.5,
    // returns to 1, and labels carry no trailing zeros.
    const Case cases[] = {{1.0, 1.5, "1"}, {1.5, 2.0, "1.5"}, {2.0, 1.0, "2"}, {1.25, 1.0, "1.25"}, {0.5, 1.0, "0.5"}};
    for (const Case& c : cases) {
        EXPECT_EQ(nextRate(c.rate), c.next) << c.rate;
        EXPECT_EQ(rateLabel(c.rate), QLatin1String(c.label));
    }
}

TEST(RecordingRules, SkipsStayInsideTheRecording)
{
    // A skip is 15s: 40s goes back to 25s, while 10s back stops at zero and 55s forward stops at
    // the 60s end.
    EXPECT_EQ(skipBack(10s, 60s), 0ms);
    EXPECT_EQ(skipBack(40s, 60s), 25s);
    EXPECT_EQ(skipForward(55s, 60s), 60s);
    EXPECT_EQ(skipForward(10s, 60s), 25s);
    // A zero length means it isn't known yet, so there is no end to stop at and 10s still moves to
    // 25s.
    EXPECT_EQ(skipForward(10s, 0s), 25s);
}

TEST(RecordingRules, TalkShareAndItsBar)
{
    struct Case {
        QList<double> in, out;
        std::optional<double> share;
    };
    // The share is in's talking slots over the talking slots of both sides. In the second row in
    // has two (0.9 and 0.31) and out has one (0.8), hence 2/3. With no talking at all there is no
    // share, which is different from a share of 0.
    const Case cases[] = {
        {{0.9, 0.9, 0.1, 0.1}, {0.1, 0.1, 0.9, 0.9}, 0.5},
        {{0.9, 0.31, 0.3, 0.0}, {0.0, 0.0, 0.0, 0.8}, 2.0 / 3},
        {{0.3, 0.1}, {0.2, 0.3}, std::nullopt}, // 0.3 itself is not talking
        {{}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talkShare(c.in, c.out), c.share);

    struct Split {
        double share;
        int inPercent, outPercent, inFlex, outFlex;
    };
    // Halves round up, so 12.5 and 87.5 become 13 and 88. The flex values are the percentages held
    // within 1 to 99, so only the bar, not the printed number, departs from 0 and 100.
    const Split splits[] = {
        {0.125, 13, 88, 13, 88}, // each rounded by itself: they add to 101
        {1.0, 100, 0, 99, 1},    // a sliver of the other colour stays
        {0.0, 0, 100, 1, 99},
        {0.5, 50, 50, 50, 50},
    };
    for (const Split& s : splits) {
        const ShareSplit got = shareSplit(s.share);
        EXPECT_EQ(got.inPercent, s.inPercent) << s.share;
        EXPECT_EQ(got.outPercent, s.outPercent) << s.share;
        EXPECT_EQ(got.inFlex, s.inFlex) << s.share;
        EXPECT_EQ(got.outFlex, s.outFlex) << s.share;
    }
}

TEST(RecordingRules, SpeakerTurnsAndJumpingBetweenThem)
{
    // in talks, a pause, out talks, both at once (neither leads), in again.
    const QList<double> in{0.9, 0.1, 0.1, 0.1, 0.8, 0.9, 0.9, 0.1, 0.1, 0.1};
    const QList<double> out{0.1, 0.1, 0.9, 0.9, 0.8, 0.1, 0.1, 0.1, 0.1, 0.1};
    // Each of the ten slots is 0.1 of the length. Out takes over at slot 2 and in at slot 5,
    // giving 0.2 and 0.5; the opening speaker at slot 0 isn't a turn, and neither the pause nor
    // the overlap makes one.
    const QList<double> turns = speakerTurns(in, out);
    EXPECT_EQ(turns, (QList<double>{0.2, 0.5}));
    EXPECT_TRUE(speakerTurns(in, {}).isEmpty());

    // Before the first turn, going back lands on the start of the recording. Going forward past
    // the last turn has no such fallback and gives nothing.
    EXPECT_EQ(previousTurn(turns, 0.1), 0.0);
    EXPECT_EQ(previousTurn(turns, 0.52), 0.2); // just after a turn: the one before it
    EXPECT_EQ(previousTurn(turns, 0.6), 0.5);
    EXPECT_EQ(nextTurn(turns, 0.0), 0.2);
    // 0.195 is so close to 0.2 that this turn counts as reached, and the jump goes on to 0.5.
    EXPECT_EQ(nextTurn(turns, 0.195), 0.5);
    EXPECT_EQ(nextTurn(turns, 0.5), std::nullopt);
}

TEST(RecordingRules, TextDirection)
{
    struct Case {
        const char16_t* text;
        Qt::LayoutDirection direction;
    };
    // Letters are counted by direction and the larger group wins: two Latin against four Arabic
    // letters reads right to left. Digits, punctuation and emoji don't count, and text without
    // letters falls back to left to right.
    const Case cases[] = {
        {u"", Qt::LeftToRight},
        {u"123, 456! 🙂", Qt::LeftToRight},
        {u"سلام، جلسه‌ی Kivo فردا است", Qt::RightToLeft},
        {u"abسلام", Qt::RightToLeft},
        {u"abسل", Qt::LeftToRight}, // a tie: the first letter decides
        {u"سلab", Qt::RightToLeft},
        {u"Привет", Qt::LeftToRight},
        {u"שלום", Qt::RightToLeft},
        {u"ﻻ", Qt::RightToLeft}, // a presentation form
        {u"漢字", Qt::LeftToRight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textDirectionOf(QString::fromUtf16(c.text)), c.direction) << QString::fromUtf16(c.text).toStdString();
}

} // namespace
} // namespace kivo::recording
