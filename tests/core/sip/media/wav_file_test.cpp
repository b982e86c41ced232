#include "audio_probe.h"
#include "core/sip/media/wav_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace kivo::media;

TEST(WavFile, WrittenAudioReadsBackAndMeasures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    QByteArray pcm;
    for (int i = 0; i < 48000; ++i) {
        const qint16 v = qint16(16384 * std::sin(2 * M_PI * 700 * i / 48000.0));
        pcm.append(reinterpret_cast<const char*>(&v), 2);
    }
    {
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
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(40);
    f.write(QByteArray(4, '\0')); // a writer that died before the size was written
    f.close();
    EXPECT_EQ(readWav(path).samples.size(), 400);

    const QString junk = dir.filePath("junk.wav");
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write("not audio at all");
    j.close();
    EXPECT_FALSE(readWav(junk).error.isEmpty());
    EXPECT_FALSE(readWav(dir.filePath("missing.wav")).error.isEmpty());
}
