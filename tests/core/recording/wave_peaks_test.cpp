// The WAV reader over files made here: widths, channel counts, odd and lying chunks, too few
// frames, silence; the bars' scale; a file read through its memory map; the placeholder bars.
#include "wav_fixture.h"
#include "core/recording/wave_peaks.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace kivo::recording::test {
namespace {

// Half the frames at 0.5 of full scale, half at 0.25: two bars of 1 and √0.5.
int twoLevels(int frame, int frames) { return frame < frames / 2 ? 16384 : 8192; }

QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray c(id);
    put32(c, quint32(body.size()));
    c.append(body);
    if (body.size() % 2)
        c.append('\0');
    return c;
}

TEST(WavePeaks, ReadsOnlyUsableSixteenBitFiles)
{
    const auto levels = [](int frames) { return [frames](int f) { return twoLevels(f, frames); }; };
    struct Case {
        const char* name;
        WavShape shape;
        int bins;
        std::optional<QList<double>> bars;
    };
    const QList<double> halfAndQuarter{1.0, std::sqrt(0.5)};
    const Case cases[] = {
        {"mono 16-bit", {1, 16, 800, levels(800)}, 2, halfAndQuarter},
        {"stereo 16-bit", {2, 16, 800, levels(800)}, 2, halfAndQuarter},
        {"8-bit", {1, 8, 800, [](int) { return 60; }}, 2, std::nullopt},
        {"24-bit", {1, 24, 800, levels(800)}, 2, std::nullopt},
        {"odd fmt chunk", {1, 16, 800, levels(800), 3}, 2, halfAndQuarter},
        {"odd chunk before the data", {1, 16, 800, levels(800), 0, chunk("LIST", "abcde")}, 2, halfAndQuarter},
        // The size claims twice the frames: the data is cut at the end of the file.
        {"data longer than the file", {1, 16, 800, levels(800), 0, {}, 3200}, 2, halfAndQuarter},
        {"110 frames for 110 bars", {1, 16, 110, [](int) { return 1000; }}, 110, QList<double>(110, 1.0)},
        {"109 frames for 110 bars", {1, 16, 109, [](int) { return 1000; }}, 110, std::nullopt},
        {"silence", {1, 16, 400}, 4, QList<double>(4, 0.0)},
        {"headers only", {1, 16, 0}, 1, std::nullopt},
        // A chunk whose size runs past the end hides the data chunk behind it.
        {"chunk larger than the file", {1, 16, 800, levels(800), 0, QByteArray("JUNK\xf0\xff\xff\xff", 8)}, 2,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = makeWav(c.shape);
        const auto bars = wavePeaks(file, c.bins);
        ASSERT_EQ(bars.has_value(), c.bars.has_value());
        if (!bars)
            continue;
        ASSERT_EQ(bars->size(), c.bars->size());
        for (qsizetype i = 0; i < bars->size(); ++i)
            EXPECT_NEAR(bars->at(i), c.bars->at(i), 1e-9) << "bar " << i;
    }
}

TEST(WavePeaks, RefusesWhatIsNotAWaveFile)
{
    QByteArray notRiff = makeWav({1, 16, 800, [](int) { return 1000; }});
    notRiff.replace(0, 4, "RIFX");
    QByteArray noFmtRoom = makeWav({1, 16, 800, [](int) { return 1000; }});
    noFmtRoom.truncate(40); // shorter than any header
    QByteArray fmtAtTheEnd("RIFF\0\0\0\0WAVE", 12);
    fmtAtTheEnd.append(QByteArray(24, 'x'));
    fmtAtTheEnd.append("fmt ");
    put32(fmtAtTheEnd, 16); // its body lies beyond the end
    for (const QByteArray& file : {notRiff, noFmtRoom, fmtAtTheEnd, QByteArray()})
        EXPECT_FALSE(wavePeaks(file, 2).has_value());
    EXPECT_FALSE(wavePeaks(makeWav({1, 16, 800}), 0).has_value());
}

TEST(WavePeaks, QuietPassagesAreLiftedAndTheLoudestIsOne)
{
    // A bar of 1/16 the loudness shows at a quarter of the height.
    const QByteArray file = makeWav({1, 16, 2, [](int f) { return f == 0 ? 16000 : 1000; }});
    const auto bars = wavePeaks(file, 2);
    ASSERT_TRUE(bars);
    EXPECT_DOUBLE_EQ(bars->at(0), 1.0);
    EXPECT_NEAR(bars->at(1), 0.25, 1e-12);
}

TEST(WavePeaks, ALongBarSamplesFourHundredFramesInRuns)
{
    // A 4 000-frame bar is read in 25 runs of 16 frames, one every 166 frames from its start to
    // its end; the frames between the runs are loud and must not count.
    const auto sampled = [](int f) {
        const int at = f % 4000;
        return at / 166 <= 24 && at % 166 < 16;
    };
    const QByteArray file = makeWav({1, 16, 8000, [&](int f) { return sampled(f) ? (f < 4000 ? 4000 : 2000) : 30000; }});
    const auto bars = wavePeaks(file, 2);
    ASSERT_TRUE(bars);
    EXPECT_DOUBLE_EQ(bars->at(0), 1.0);
    EXPECT_NEAR(bars->at(1), std::sqrt(0.5), 1e-12);
}

TEST(WavePeaks, ReadsAFileThroughItsMap)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(makeWav({2, 16, 800, [](int fr) { return twoLevels(fr, 800); }}));
    f.close();
    const auto bars = wavePeaksOfFile(path, 2);
    ASSERT_TRUE(bars);
    EXPECT_NEAR(bars->at(1), std::sqrt(0.5), 1e-12);
    EXPECT_FALSE(wavePeaksOfFile(dir.filePath(QStringLiteral("missing.wav")), 2).has_value());
}

TEST(PlaceholderBars, SameCallSameBarsWithinTheirRange)
{
    const QList<double> a = placeholderBars(QStringLiteral("call-7"), 110);
    EXPECT_EQ(a, placeholderBars(QStringLiteral("call-7"), 110));
    EXPECT_NE(a, placeholderBars(QStringLiteral("call-8"), 110));
    ASSERT_EQ(a.size(), 110);
    for (double v : a) {
        EXPECT_GE(v, 0.25);
        EXPECT_LT(v, 0.6);
    }
    // The slim player's bars are the full player's first ones.
    EXPECT_EQ(placeholderBars(QStringLiteral("call-7"), 52), a.first(52));
}

} // namespace
} // namespace kivo::recording::test
