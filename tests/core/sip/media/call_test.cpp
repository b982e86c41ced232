// Real calls between two media engines over loopback, in test mode (tones in, WAV files out).
#include "audio_probe.h"
#include "call_fixture.h"

#include "core/sip/media/sdp_munging.h"
#include "core/sip/media/wav_file.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kivo::media;
using namespace kivo::media::test;
using kivo::sip::MediaDirection;

namespace {

const QString kInbound = QStringLiteral("inbound-rtp");
const QString kReceived = QStringLiteral("packetsReceived");

double received(PeerConnection& pc)
{
    return sumOf(statsOf(pc), kInbound, kReceived);
}

// True when packets keep arriving at pc over `ms`.
bool flowing(PeerConnection& pc, int ms = 1000)
{
    const double before = received(pc);
    QTest::qWait(ms);
    return received(pc) > before + 10;
}

class MediaCall : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(MediaCall, AudioFlowsBothWaysWithTheSentTonesAndStatisticsGrow)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    const QString error = call.negotiate();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(call.waitConnected());

    double first = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (first = received(*call.b.pc)) > 0; }, 5000));
    QTest::qWait(1000);
    EXPECT_GT(received(*call.b.pc), first + 20); // 50 packets a second

    // RTCP receiver reports bring the round trip after a few seconds.
    StatsReports reports;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            reports = statsOf(*call.a.pc);
            return hasKey(reports, QStringLiteral("remote-inbound-rtp"), QStringLiteral("roundTripTime"));
        },
        15000));
    EXPECT_GT(sumOf(reports, QStringLiteral("outbound-rtp"), QStringLiteral("bytesSent")), 0);
    EXPECT_GT(sumOf(reports, kInbound, QStringLiteral("bytesReceived")), 0);
    EXPECT_TRUE(hasKey(reports, kInbound, QStringLiteral("jitter")));
    EXPECT_TRUE(hasKey(reports, kInbound, QStringLiteral("packetsLost")));
    EXPECT_TRUE(hasKey(reports, kInbound, QStringLiteral("audioLevel")));
    EXPECT_TRUE(hasKey(reports, QStringLiteral("media-source"), QStringLiteral("audioLevel")));
    EXPECT_TRUE(hasKey(reports, QStringLiteral("remote-inbound-rtp"), QStringLiteral("fractionLost")));
    EXPECT_GT(sumOf(reports, kInbound, QStringLiteral("audioLevel")), 0.05);
    call.close();

    for (const auto& [file, tone] : {std::pair{path("a.wav"), 660.0}, std::pair{path("b.wav"), 440.0}}) {
        const PcmAudio heard = readWav(file);
        ASSERT_TRUE(heard.error.isEmpty()) << heard.error.toStdString();
        ASSERT_GT(heard.samples.size(), heard.rate); // more than a second was heard
        const qsizetype tail = heard.samples.size() - heard.rate; // the last second
        EXPECT_GT(rms(heard.samples, tail), 0.05) << file.toStdString();
        EXPECT_NEAR(dominantFrequency(heard.samples, heard.rate, tail), tone, 10) << file.toStdString();
    }
}

TEST_F(MediaCall, HoldStopsTheFlowAndResumeRestartsIt)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    ASSERT_TRUE(flowing(*call.a.pc));
    ASSERT_TRUE(flowing(*call.b.pc));

    const QString held = call.negotiate(MediaDirection::SendOnly);
    ASSERT_TRUE(held.isEmpty()) << held.toStdString();
    EXPECT_EQ(call.a.pc->direction(), MediaDirection::SendOnly);
    EXPECT_EQ(call.b.pc->direction(), MediaDirection::RecvOnly);
    QTest::qWait(500); // what was under way drains
    EXPECT_FALSE(flowing(*call.a.pc));
    EXPECT_FALSE(flowing(*call.b.pc));

    const QString resumed = call.negotiate(MediaDirection::SendRecv);
    ASSERT_TRUE(resumed.isEmpty()) << resumed.toStdString();
    EXPECT_EQ(call.a.pc->direction(), MediaDirection::SendRecv);
    EXPECT_TRUE(flowing(*call.a.pc));
    EXPECT_TRUE(flowing(*call.b.pc));
    EXPECT_TRUE(call.a.failures.isEmpty() && call.b.failures.isEmpty());
}

TEST_F(MediaCall, DtmfDigitsArriveAsTelephoneEvents)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    ASSERT_GE(call.a.pc->codec()->eventPayloadType, 96);

    ASSERT_TRUE(call.a.pc->sendDtmf(QStringLiteral("1*#9D")));
    ASSERT_TRUE(call.b.pc->sendDtmf(QStringLiteral("0")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.b.digits.size() >= 5; }, 5000));
    EXPECT_EQ(call.b.digits, QStringList({"1", "*", "#", "9", "D"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !call.a.digits.isEmpty(); }, 5000));
    EXPECT_EQ(call.a.digits, QStringList({"0"}));
}

TEST_F(MediaCall, MuteSendsSilenceWithoutStoppingRtp)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    QTest::qWait(1000);
    call.a.pc->setMuted(true);
    EXPECT_TRUE(call.a.pc->isMuted());
    QTest::qWait(300);
    EXPECT_TRUE(flowing(*call.b.pc, 1500));
    call.close();

    const PcmAudio heard = readWav(path("b.wav"));
    ASSERT_GT(heard.samples.size(), 2 * heard.rate);
    const qsizetype half = heard.rate / 2;
    EXPECT_LT(rms(heard.samples, heard.samples.size() - half), 0.005); // muted tail
    bool toneBeforeMute = false;
    for (qsizetype at = 0; at + half < heard.samples.size() - 2 * heard.rate; at += half)
        toneBeforeMute = toneBeforeMute || rms(heard.samples, at, at + half) > 0.05;
    EXPECT_TRUE(toneBeforeMute);
}

TEST_F(MediaCall, RelayOnlyWithoutTurnServerFailsCleanly)
{
    EngineOptions options = toneOptions(440, path("a.wav"));
    options.gatherCapMs = 1500;
    MediaEngine engine(options);
    kivo::sip::MediaOptions media;
    media.relayOnly = true;
    auto pc = engine.createConnection(media);
    const auto offer = offerFrom(*pc, MediaDirection::SendRecv);
    EXPECT_FALSE(offer.ok());
    EXPECT_FALSE(offer.sdp.contains(QStringLiteral("typ host")));
    EXPECT_TRUE(offer.error.contains(QStringLiteral("relay"), Qt::CaseInsensitive)) << offer.error.toStdString();
    pc->close();
}

} // namespace
