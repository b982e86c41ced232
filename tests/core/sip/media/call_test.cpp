// Real calls between two media engines over loopback, in test mode (tones in, WAV files out).
#include "audio_probe.h"
#include "call_fixture.h"
#include "installed.h"

#include "core/sip/media/sdp_munging.h"
#include "core/sip/media/wav_file.h"

#include <QProcess>
#include <QRegularExpression>
#include <QUdpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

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
    QTest::qWait(1500); // the recordings below look at the last second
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

TEST_F(MediaCall, G711AnswerSwitchesTheSenderToPcmu)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    const auto offer = offerFrom(*call.a.pc, MediaDirection::SendRecv);
    ASSERT_TRUE(offer.ok()) << offer.error.toStdString();
    // a far end that takes only G.711 answers with PCMU
    const QString pcmuOnly = sdp::withOnlyCodec(offer.sdp, sdp::Codec{QStringLiteral("PCMU"), 0, 8000, 100});
    ASSERT_TRUE(offerFrom(*call.a.pc, MediaDirection::SendRecv).ok()); // the offer that B will answer
    const auto answer = answerFrom(*call.b.pc, pcmuOnly, MediaDirection::SendRecv);
    ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
    EXPECT_EQ(sdp::firstSupportedCodec(answer.sdp)->name, QStringLiteral("PCMU"));
    ASSERT_TRUE(applyAnswer(*call.a.pc, answer.sdp).isEmpty());
    ASSERT_TRUE(call.waitConnected());
    EXPECT_EQ(call.a.pc->codec(), (sdp::Codec{QStringLiteral("PCMU"), 0, 8000, 100}));
    EXPECT_TRUE(flowing(*call.a.pc, 1500));
    ASSERT_TRUE(call.a.pc->sendDtmf(QStringLiteral("5")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.b.digits == QStringList{"5"}; }, 5000));
    call.close();
    const PcmAudio heard = readWav(path("b.wav"));
    ASSERT_GT(heard.samples.size(), heard.rate);
    EXPECT_NEAR(dominantFrequency(heard.samples, heard.rate, heard.samples.size() - heard.rate), 440, 10);
}

TEST_F(MediaCall, CodecChangeMidCallRebuildsBothDirections)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    ASSERT_TRUE(flowing(*call.b.pc));
    // a re-INVITE that the far end answers with G.711 only
    const auto offer = offerFrom(*call.a.pc, MediaDirection::SendRecv);
    ASSERT_TRUE(offer.ok());
    const auto pcmu = sdp::Codec{QStringLiteral("PCMU"), 0, 8000, 100};
    const auto answer = answerFrom(*call.b.pc, sdp::withOnlyCodec(offer.sdp, pcmu), MediaDirection::SendRecv);
    ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
    const QString applied = applyAnswer(*call.a.pc, answer.sdp);
    ASSERT_TRUE(applied.isEmpty()) << applied.toStdString();
    EXPECT_EQ(call.a.pc->codec(), pcmu);
    EXPECT_EQ(call.b.pc->codec(), pcmu);
    QTest::qWait(500);
    EXPECT_TRUE(flowing(*call.a.pc, 1500));
    EXPECT_TRUE(flowing(*call.b.pc, 1500));
    call.close();
    for (const auto& [file, tone] : {std::pair{path("a.wav"), 660.0}, std::pair{path("b.wav"), 440.0}}) {
        const PcmAudio heard = readWav(file);
        const qsizetype tail = heard.samples.size() - heard.rate;
        ASSERT_GT(tail, 0);
        EXPECT_GT(rms(heard.samples, tail), 0.05) << file.toStdString();
        EXPECT_NEAR(dominantFrequency(heard.samples, heard.rate, tail), tone, 10) << file.toStdString();
    }
    EXPECT_TRUE(call.a.failures.isEmpty() && call.b.failures.isEmpty());
}

TEST_F(MediaCall, FinalAnswerAfterEarlyMediaIsTakenOnce)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    const auto offer = offerFrom(*call.a.pc, MediaDirection::SendRecv);
    ASSERT_TRUE(offer.ok());
    const auto answer = answerFrom(*call.b.pc, offer.sdp, MediaDirection::SendRecv);
    ASSERT_TRUE(answer.ok());
    ASSERT_TRUE(applyAnswer(*call.a.pc, answer.sdp).isEmpty()); // 183
    ASSERT_TRUE(call.waitConnected());
    EXPECT_TRUE(flowing(*call.a.pc)); // early media
    EXPECT_TRUE(applyAnswer(*call.a.pc, answer.sdp).isEmpty()); // 200 with the same SDP
    // an answer from another endpoint (a forked call) cannot take over this offer
    const QString foreign = QString(answer.sdp).replace(QRegularExpression("a=ice-ufrag:\\S+"), "a=ice-ufrag:other");
    EXPECT_FALSE(applyAnswer(*call.a.pc, foreign).isEmpty());
    EXPECT_TRUE(flowing(*call.a.pc));
}

TEST_F(MediaCall, FarEndMovingItsMediaGetsANewAnswer)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    // after a transfer the far end re-INVITEs from a new media endpoint (new ICE and DTLS)
    EngineOptions co = toneOptions(880, path("c.wav"));
    MediaEngine third(co);
    auto c = third.createConnection({});
    const auto offer = offerFrom(*c, MediaDirection::SendRecv);
    ASSERT_TRUE(offer.ok());
    const auto answer = answerFrom(*call.a.pc, offer.sdp, MediaDirection::SendRecv);
    ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
    ASSERT_TRUE(applyAnswer(*c, answer.sdp).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->connectionState() == ConnectionState::Connected; }, 10000));
    EXPECT_TRUE(flowing(*c));
    EXPECT_TRUE(flowing(*call.a.pc));
    QTest::qWait(1000);
    call.close();
    c->close();
    QTest::qWait(50);
    const PcmAudio heard = readWav(path("a.wav")); // A keeps one recording across the move
    ASSERT_GT(heard.samples.size(), heard.rate);
    EXPECT_NEAR(dominantFrequency(heard.samples, heard.rate, heard.samples.size() - heard.rate / 2), 880, 10);
}

TEST_F(MediaCall, WavFileServesAsTheMicrophone)
{
    // half a second of 1 kHz, played in a loop
    {
        WavWriter w(path("mic.wav"), 16000, 1);
        QByteArray pcm;
        for (int i = 0; i < 8000; ++i) {
            const qint16 v = qint16(12000 * std::sin(2 * M_PI * 1000 * i / 16000.0));
            pcm.append(reinterpret_cast<const char*>(&v), 2);
        }
        w.append(pcm);
    }
    EngineOptions ao = toneOptions(0, path("a.wav"));
    ao.input = InputMode::WavFile;
    ao.inputWav = path("mic.wav");
    CallPair call(ao, toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    QTest::qWait(2000);
    call.close();
    const PcmAudio heard = readWav(path("b.wav"));
    ASSERT_GT(heard.samples.size(), heard.rate);
    const qsizetype tail = heard.samples.size() - heard.rate;
    EXPECT_GT(rms(heard.samples, tail), 0.1);
    EXPECT_NEAR(dominantFrequency(heard.samples, heard.rate, tail), 1000, 10);
}

// coturn on loopback, started and stopped by this test.
class TurnServer {
public:
    explicit TurnServer(const QString& dir)
    {
        QUdpSocket probe; // a free port in this namespace
        probe.bind(QHostAddress::LocalHost, 0);
        port = probe.localPort();
        probe.close();
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("turnserver"),
                      {"--listening-ip=127.0.0.1", "--relay-ip=127.0.0.1", QStringLiteral("--listening-port=%1").arg(port),
                       "--min-port=49160", "--max-port=49400", "--lt-cred-mech", "--user=kivo:s3cret",
                       "--realm=kivo.test", "--no-tls", "--no-dtls", "--no-cli", "--allow-loopback-peers",
                       "--log-file=stdout", "--simple-log", "--no-stdout-log",
                       QStringLiteral("--pidfile=%1/turn.pid").arg(dir), QStringLiteral("--userdb=%1/turn.db").arg(dir)});
        started = process.waitForStarted(5000);
        QTest::qWait(300); // it answers within a few ms of starting
    }
    ~TurnServer()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(1000);
    }
    QProcess process;
    quint16 port = 0;
    bool started = false;
};

TEST_F(MediaCall, RelayOnlyCallRunsThroughTheTurnServer)
{
    ASSERT_TRUE(installed(QStringLiteral("turnserver")));
    TurnServer turn(dir.path());
    ASSERT_TRUE(turn.started);
    kivo::sip::MediaOptions media;
    media.relayOnly = true;
    media.iceServers = {kivo::sip::IceServer{{QStringLiteral("turn:127.0.0.1:%1?transport=udp").arg(turn.port)},
                                             QStringLiteral("kivo"), QStringLiteral("s3cret")}};
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")), media);
    const auto offer = offerFrom(*call.a.pc, MediaDirection::SendRecv);
    ASSERT_TRUE(offer.ok()) << offer.error.toStdString();
    QStringList types = sdp::candidateTypes(offer.sdp);
    types.removeDuplicates();
    EXPECT_EQ(types, QStringList{QStringLiteral("relay")});
    EXPECT_FALSE(offer.sdp.contains(QStringLiteral("typ host")));
    const auto answer = answerFrom(*call.b.pc, offer.sdp, MediaDirection::SendRecv);
    ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
    EXPECT_FALSE(answer.sdp.contains(QStringLiteral("typ host")));
    EXPECT_TRUE(answer.sdp.contains(QStringLiteral("typ relay")));
    ASSERT_TRUE(applyAnswer(*call.a.pc, answer.sdp).isEmpty());
    ASSERT_TRUE(call.waitConnected());
    EXPECT_TRUE(flowing(*call.a.pc));
    EXPECT_TRUE(flowing(*call.b.pc));
}

} // namespace
