/*
 * Writes 16-bit PCM to WAV files and reads it back, then pushes a sine through the upsampler in
 * buffers of several sizes. Results are judged by sample count, loudness and dominant frequency,
 * so the tests do not depend on exact sample values.
 */
#include "audio_probe.h"
#include "core/sip/media/wav_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace kivo::media;

TEST(WavFile, WrittenAudioReadsBackAndMeasures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    QByteArray pcm;
    // One second of 700 Hz at half of full scale, which is where the expected RMS of 0.5/√2, about
    // 0.354, comes from.
    for (int i = 0; i < 48000; ++i) {
        const qint16 v = qint16(16384 * std::sin(2 * M_PI * 700 * i / 48000.0));
        pcm.append(reinterpret_cast<const char*>(&v), 2);
    }
    {
        // The inner scope destroys the writer before the file is read.
        WavWriter w(path, 48000, 1);
        ASSERT_TRUE(w.isOpen());
        w.append(pcm.left(48000));
        w.append(pcm.mid(48000));
        EXPECT_EQ(w.dataBytes(), pcm.size());
    }
    const PcmAudio a = readWav(path);
    ASSERT_TRUE(a.error.isEmpty()) << a.error.toStdString();
    EXPECT_EQ(a.rate, 48000);
    EXPECT_EQ(a.channels, 1);
    ASSERT_EQ(a.samples.size(), 48000);
    EXPECT_NEAR(test::rms(a.samples), 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(test::dominantFrequency(a.samples, a.rate), 700, 5);
}

TEST(WavFile, UnfinishedDataSizeIsReadToTheEndAndBadFilesAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.wav");
    {
        WavWriter w(path, 8000, 1);
        w.append(QByteArray(800, '\1'));
    }
    QFile f(path);
    // ReadWrite keeps the contents; WriteOnly alone would truncate the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(40);
    f.write(QByteArray(4, '\0')); // a writer that died before the size was written
    f.close();
    // The 800 bytes written are 400 mono samples, found although the header says zero.
    EXPECT_EQ(readWav(path).samples.size(), 400);

    const QString junk = dir.filePath("junk.wav");
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write("not audio at all");
    j.close();
    EXPECT_FALSE(readWav(junk).error.isEmpty());
    EXPECT_FALSE(readWav(dir.filePath("missing.wav")).error.isEmpty());
}

namespace {

// from is the index of the first sample in the whole tone, so consecutive buffers join without a
// phase jump.
QByteArray sineAt(int rate, double hz, int samples, int from = 0)
{
    QByteArray pcm;
    for (int i = from; i < from + samples; ++i) {
        const qint16 v = qint16(12000 * std::sin(2 * M_PI * hz * i / rate));
        pcm.append(reinterpret_cast<const char*>(&v), 2);
    }
    return pcm;
}

QVector<qint16> samplesOf(const QByteArray& pcm)
{
    QVector<qint16> out(pcm.size() / 2);
    std::memcpy(out.data(), pcm.constData(), size_t(out.size()) * 2);
    return out;
}

} // namespace

TEST(PcmUpsampler, KeepsToneAndLengthAcrossBuffers)
{
    // 8000 samples in buffers of 129 leave a last one of only 2, and 48000 covers equal input and
    // output rates.
    const struct {
        int from;
        int chunk; // input samples per buffer
    } cases[] = {{8000, 160}, {8000, 129}, {16000, 333}, {48000, 960}};
    for (const auto& c : cases) {
        // One upsampler serves all buffers of a case, as it must carry its position from one to
        // the next.
        PcmUpsampler up(48000);
        QByteArray out;
        for (int at = 0; at < c.from; at += c.chunk)
            out += up.push(sineAt(c.from, 440, std::min(c.chunk, c.from - at), at), c.from);
        const QVector<qint16> heard = samplesOf(out);
        EXPECT_NEAR(double(heard.size()), 48000.0, 2.0) << c.from << "/" << c.chunk;
        EXPECT_NEAR(test::dominantFrequency(heard, 48000), 440, 5) << c.from << "/" << c.chunk;
        EXPECT_NEAR(test::rms(heard), 12000 / 32768.0 / std::sqrt(2.0), 0.01) << c.from << "/" << c.chunk;
        // no step at a buffer boundary: neighbours differ by no more than the sine's own slope
        int worst = 0;
        for (qsizetype i = 1; i < heard.size(); ++i)
            worst = std::max(worst, std::abs(heard[i] - heard[i - 1]));
        // The steepest step of this sine is 12000 * 2π * 440 / 48000, about 691; the 2 allows for
        // rounding.
        EXPECT_LE(worst, int(12000 * 2 * M_PI * 440 / 48000.0) + 2) << c.from << "/" << c.chunk;
    }
}
