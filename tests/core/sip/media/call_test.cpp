// Real calls between two media engines over loopback, in test mode (tones in, WAV files out).
#include "audio_probe.h"
#include "call_fixture.h"
#include "installed.h"

#include "core/sip/media/sdp_munging.h"
#include "core/sip/media/wav_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QtEndian>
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

// True once ten more packets have arrived at pc (a fifth of a second of audio).
bool flowing(PeerConnection& pc)
{
    const double before = received(pc);
    return QTest::qWaitFor([&] { return received(pc) > before + 10; }, 5000);
}

double sent(PeerConnection& pc)
{
    return sumOf(statsOf(pc), QStringLiteral("outbound-rtp"), QStringLiteral("packetsSent"));
}

// True once pc's count of sent packets has grown by ten.
bool sending(PeerConnection& pc)
{
    const double before = sent(pc);
    return QTest::qWaitFor([&] { return sent(pc) > before + 10; }, 5000);
}

// True once pc has measured half a second more of its own input and of a far end it hears
// (above -30 dB: the tones are sent at half scale).
bool hearsAndIsHeard(PeerConnection& pc)
{
    int own = 0;
    int heard = 0;
    const QMetaObject::Connection meter = QObject::connect(&pc, &PeerConnection::levelMeasured,
                                                           [&](bool outgoing, double rmsDb, qint64) {
                                                               if (outgoing)
                                                                   ++own;
                                                               else if (rmsDb > -30)
                                                                   ++heard;
                                                           });
    const bool both = QTest::qWaitFor([&] { return own >= 5 && heard >= 5; }, 5000);
    QObject::disconnect(meter);
    return both;
}

// True once nothing more arrives at `receiver` while the sender's microphone produces another
// 300 ms: the sender's own level meter, which runs whether its audio is sent or not, is the
// clock that says a packet would have come by now.
bool quiet(PeerConnection& sender, PeerConnection& receiver)
{
    int measured = 0;
    const QMetaObject::Connection meter = QObject::connect(&sender, &PeerConnection::levelMeasured,
                                                           [&measured](bool outgoing, double, qint64) {
                                                               measured += outgoing ? 1 : 0;
                                                           });
    bool stopped = false;
    for (int attempt = 0; attempt < 10 && !stopped; ++attempt) {
        const double before = received(receiver);
        const int target = measured + 3; // level measurements come every 100 ms of audio
        if (!QTest::qWaitFor([&] { return measured >= target; }, 5000))
            break;
        stopped = received(receiver) == before;
    }
    QObject::disconnect(meter);
    return stopped;
}

// A call's media runs on webrtcbin's own threads ("webrtcbinN:ice", ...), which end only when
// its pipeline is released: a finished call must not leave them behind.
int webrtcThreads()
{
    int n = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("webrtcbin"))
            ++n;
    }
    return n;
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return received(*call.b.pc) > first + 20; }, 5000)); // 50 packets a second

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
    // the recordings below look at the last second
    EXPECT_TRUE(recordingGrows(path("a.wav"), 1.0) && recordingGrows(path("b.wav"), 1.0));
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
    EXPECT_TRUE(quiet(*call.b.pc, *call.a.pc));
    EXPECT_TRUE(quiet(*call.a.pc, *call.b.pc));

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

// A telephone event shares the audio stream's RTP session: while one is on the wire, or just
// after it, a re-offer either way (our hold or resume, the far end's) still carries the codec.
TEST_F(MediaCall, ReofferDuringAndAfterTelephoneEventsKeepsTheCodec)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    ASSERT_TRUE(flowing(*call.b.pc));
    auto farEndOffers = [&](MediaDirection direction) -> QString {
        const auto offer = offerFrom(*call.b.pc, direction);
        if (!offer.ok())
            return QStringLiteral("B's offer: ") + offer.error;
        const auto answer = answerFrom(*call.a.pc, offer.sdp, MediaDirection::SendRecv);
        if (!answer.ok())
            return QStringLiteral("A's answer: ") + answer.error;
        if (sdp::firstSupportedCodec(answer.sdp) != call.a.pc->codec())
            return QStringLiteral("A answered without its codec:\n") + answer.sdp;
        return applyAnswer(*call.b.pc, answer.sdp);
    };

    // A long tone: B has heard it start, and it is still going when B holds and resumes.
    ASSERT_TRUE(call.a.pc->sendDtmf(QStringLiteral("5"), 4000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return call.b.digits == QStringList{"5"}; }, 5000));
    for (MediaDirection d : {MediaDirection::SendOnly, MediaDirection::SendRecv}) {
        const QString error = farEndOffers(d);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    EXPECT_TRUE(flowing(*call.a.pc));

    // A holds (its audio stops), sends a digit while held, and resumes: nothing but the event
    // went out last.
    QString error = call.negotiate(MediaDirection::SendOnly);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(call.a.pc->sendDtmf(QStringLiteral("7")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return call.b.digits.contains(QStringLiteral("7")); }, 5000));
    error = call.negotiate(MediaDirection::SendRecv);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    error = farEndOffers(MediaDirection::SendRecv);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(flowing(*call.b.pc));
    EXPECT_TRUE(call.a.failures.isEmpty() && call.b.failures.isEmpty());
}

TEST_F(MediaCall, MuteSendsSilenceWithoutStoppingRtp)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return recordedSeconds(path("b.wav")) >= 1.5; }, 10000));
    call.a.pc->setMuted(true);
    EXPECT_TRUE(call.a.pc->isMuted());
    EXPECT_TRUE(flowing(*call.b.pc));
    EXPECT_TRUE(recordingGrows(path("b.wav"), 1.0)); // the muted audio is heard through the jitter buffer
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

// The caller waits for our answer: it goes with the candidates we have at once, where a STUN
// server that never replies would hold an offer for its grace.
TEST_F(MediaCall, AnAnswerDoesNotWaitForASilentStunServer)
{
    QUdpSocket silent; // takes requests, answers none
    ASSERT_TRUE(silent.bind(QHostAddress::LocalHost, 0));
    MediaEngine engine(toneOptions(440, path("a.wav")));
    auto offerer = engine.createConnection({});
    const auto offer = offerFrom(*offerer, MediaDirection::SendRecv);
    ASSERT_TRUE(offer.ok()) << offer.error.toStdString();

    SessionConfig config;
    config.pipeline.input = InputMode::Tone;
    config.pipeline.loopbackIce = true;
    config.recordPath = path("b.wav");
    config.options.iceServers = {kivo::sip::IceServer{{QStringLiteral("stun:127.0.0.1:%1").arg(silent.localPort())}, {}, {}}};
    config.gatherCapMs = 3600000;
    config.serverGraceMs = 3600000;
    PeerConnection answerer(config);
    int asked = 0;
    auto requests = [&] {
        for (; silent.hasPendingDatagrams(); ++asked)
            silent.receiveDatagram();
        return asked;
    };
    const auto answer = answerFrom(answerer, offer.sdp, MediaDirection::SendRecv, 30000);
    ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
    EXPECT_EQ(sdp::candidateTypes(answer.sdp), QStringList{QStringLiteral("host")}) << answer.sdp.toStdString();
    // The server is still being asked (its requests are sent again until gathering gives up):
    // the answer left without waiting for it.
    const int before = requests();
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests() > before; }, 10000)) << "asked " << before << " times, all before the answer";
    ASSERT_TRUE(applyAnswer(*offerer, answer.sdp).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return offerer->connectionState() == ConnectionState::Connected; }, 10000));
    offerer->close();
    answerer.close();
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
    EXPECT_TRUE(flowing(*call.a.pc));
    ASSERT_TRUE(call.a.pc->sendDtmf(QStringLiteral("5")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.b.digits == QStringList{"5"}; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recordedSeconds(path("b.wav")) >= 1.5; }, 10000));
    call.close();
    const PcmAudio heard = readWav(path("b.wav"));
    ASSERT_GT(heard.samples.size(), heard.rate);
    EXPECT_NEAR(dominantFrequency(heard.samples, heard.rate, heard.samples.size() - heard.rate), 440, 10);
}

// Far ends number their telephone events themselves (a media relay in front of a desk phone
// answers G.711 with events on 101, the number our offer gave the 48 kHz events): digits go
// both ways on whatever number was agreed, at the audio's clock.
TEST_F(MediaCall, DigitsUseTheEventPayloadTypeTheAnswerAgreed)
{
    for (const int eventPt : {100, 101, 96}) {
        SCOPED_TRACE(eventPt);
        CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
        const auto offer = offerFrom(*call.a.pc, MediaDirection::SendRecv);
        ASSERT_TRUE(offer.ok()) << offer.error.toStdString();
        const sdp::Codec pcmu{QStringLiteral("PCMU"), 0, 8000, eventPt};
        const QString g711 = sdp::withOnlyCodec(offer.sdp, pcmu)
                                 .replace(QRegularExpression(QStringLiteral("(a=rtpmap:%1 TELEPHONE-EVENT)/48000").arg(eventPt)),
                                     QStringLiteral("\\1/8000"));
        const auto answer = answerFrom(*call.b.pc, g711, MediaDirection::SendRecv);
        ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
        ASSERT_TRUE(applyAnswer(*call.a.pc, answer.sdp).isEmpty());
        ASSERT_TRUE(call.waitConnected());
        EXPECT_EQ(call.a.pc->codec(), pcmu);
        EXPECT_EQ(call.b.pc->codec(), pcmu);
        ASSERT_TRUE(call.a.pc->sendDtmf(QStringLiteral("58")));
        ASSERT_TRUE(call.b.pc->sendDtmf(QStringLiteral("#")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return call.b.digits.size() >= 2 && !call.a.digits.isEmpty(); }, 5000));
        EXPECT_EQ(call.b.digits, (QStringList{"5", "8"}));
        EXPECT_EQ(call.a.digits, QStringList{"#"});
        EXPECT_TRUE(call.a.failures.isEmpty() && call.b.failures.isEmpty()) << call.a.failures.join(' ').toStdString()
                                                                             << call.b.failures.join(' ').toStdString();
    }
}

// The SDP with its audio formats numbered anew (old number -> new one), as another phone would
// have numbered them in its offer.
QString renumbered(const QString& sdp, const QMap<int, int>& numbers)
{
    QStringList lines = sdp.split(QStringLiteral("\r\n"));
    static const QRegularExpression attribute(QStringLiteral("^a=(rtpmap|fmtp|rtcp-fb):(\\d+)(.*)$"));
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("m=audio "))) {
            QStringList parts = line.split(QLatin1Char(' '));
            for (qsizetype i = 3; i < parts.size(); ++i)
                parts[i] = QString::number(numbers.value(parts[i].toInt(), parts[i].toInt()));
            line = parts.join(QLatin1Char(' '));
        } else if (const auto m = attribute.match(line); m.hasMatch()) {
            const int pt = m.captured(2).toInt();
            line = QStringLiteral("a=%1:%2%3").arg(m.captured(1)).arg(numbers.value(pt, pt)).arg(m.captured(3));
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Classic phones offer Opus and telephone events under dynamic numbers of their own: the answer
// keeps the offer's numbers, and audio and digits go both ways on them.
TEST_F(MediaCall, AnOfferKeepsItsOwnPayloadTypes)
{
    const struct {
        int opus;
        int events;
    } numberings[] = {{96, 97}, {109, 101}, {101, 110}, {120, 126}};
    for (const auto& n : numberings) {
        SCOPED_TRACE(testing::Message() << "opus " << n.opus << ", events " << n.events);
        CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
        const auto offer = offerFrom(*call.a.pc, MediaDirection::SendRecv);
        ASSERT_TRUE(offer.ok()) << offer.error.toStdString();
        const auto ours = sdp::firstSupportedCodec(offer.sdp);
        ASSERT_TRUE(ours && ours->name == QLatin1String("OPUS"));
        // A speaks as the other phone: its offer, and the answer it reads, in that phone's numbers.
        const QMap<int, int> theirs{{ours->payloadType, n.opus}, {ours->eventPayloadType, n.events}};
        const auto answer = answerFrom(*call.b.pc, renumbered(offer.sdp, theirs), MediaDirection::SendRecv);
        ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
        const sdp::Codec agreed{QStringLiteral("OPUS"), n.opus, 48000, n.events};
        EXPECT_EQ(sdp::firstSupportedCodec(answer.sdp), agreed) << answer.sdp.toStdString();
        EXPECT_TRUE(answer.sdp.contains(QStringLiteral("m=audio ")) && answer.sdp.contains(QStringLiteral(" %1 %2\r\n").arg(n.opus).arg(n.events)))
            << answer.sdp.toStdString();
        ASSERT_TRUE(applyAnswer(*call.a.pc, answer.sdp).isEmpty());
        ASSERT_TRUE(call.waitConnected());
        EXPECT_EQ(call.b.pc->codec(), agreed);
        EXPECT_TRUE(flowing(*call.a.pc)) << "B sends";
        EXPECT_TRUE(flowing(*call.b.pc)) << "B hears";
        ASSERT_TRUE(call.a.pc->sendDtmf(QStringLiteral("4")));
        ASSERT_TRUE(call.b.pc->sendDtmf(QStringLiteral("7")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !call.b.digits.isEmpty() && !call.a.digits.isEmpty(); }, 5000));
        EXPECT_EQ(call.b.digits, QStringList{"4"});
        EXPECT_EQ(call.a.digits, QStringList{"7"});
        EXPECT_TRUE(recordingGrows(path("a.wav"), 1.0) && recordingGrows(path("b.wav"), 1.0));
        call.close();
        for (const auto& [file, tone] : {std::pair{path("a.wav"), 660.0}, std::pair{path("b.wav"), 440.0}}) {
            const PcmAudio heard = readWav(file);
            const qsizetype tail = heard.samples.size() - heard.rate;
            ASSERT_GT(tail, 0) << file.toStdString();
            EXPECT_GT(rms(heard.samples, tail), 0.05) << file.toStdString();
            EXPECT_NEAR(dominantFrequency(heard.samples, heard.rate, tail), tone, 10) << file.toStdString();
        }
        EXPECT_TRUE(call.a.failures.isEmpty() && call.b.failures.isEmpty()) << call.a.failures.join(' ').toStdString()
                                                                             << call.b.failures.join(' ').toStdString();
    }
}

// Every codec change of a call rebuilds both sides' sending chains while their inputs run on:
// each side's input must keep reaching the far end through each new chain (a chain stopped
// while the capture still pushed into it paused the capture for good), and each side's
// counters must keep growing under the new stream's SSRC.
TEST_F(MediaCall, CodecChangeMidCallRebuildsBothDirections)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    ASSERT_TRUE(flowing(*call.a.pc) && flowing(*call.b.pc));
    // Each change is a re-INVITE that a media relay between the two hands on with one codec only.
    struct Change {
        sdp::Codec codec;
        Leg* offerer;
        Leg* answerer;
    };
    const QList<Change> changes{
        {{QStringLiteral("PCMU"), 0, 8000, 100}, &call.a, &call.b},
        {{QStringLiteral("PCMA"), 8, 8000, 100}, &call.b, &call.a},
        {{QStringLiteral("OPUS"), 111, 48000, 101}, &call.a, &call.b},
    };
    for (const Change& change : changes) {
        const std::optional<sdp::Codec> codec = change.codec;
        SCOPED_TRACE(codec->name.toStdString());
        const auto offer = offerFrom(*change.offerer->pc, MediaDirection::SendRecv);
        ASSERT_TRUE(offer.ok()) << offer.error.toStdString();
        const auto answer = answerFrom(*change.answerer->pc, sdp::withOnlyCodec(offer.sdp, *codec), MediaDirection::SendRecv);
        ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
        const QString applied = applyAnswer(*change.offerer->pc, answer.sdp);
        ASSERT_TRUE(applied.isEmpty()) << applied.toStdString();
        EXPECT_EQ(call.a.pc->codec(), codec);
        EXPECT_EQ(call.b.pc->codec(), codec);
        for (Leg* leg : {&call.a, &call.b}) {
            const std::string side = leg == &call.a ? "A" : "B";
            EXPECT_TRUE(hearsAndIsHeard(*leg->pc)) << side << " stopped hearing or being measured";
            EXPECT_TRUE(flowing(*leg->pc)) << side << " receives nothing";
            EXPECT_TRUE(sending(*leg->pc)) << side << "'s sent count stands still";
        }
    }
    // the last second of each recording is the far end's tone
    EXPECT_TRUE(recordingGrows(path("a.wav"), 1.5) && recordingGrows(path("b.wav"), 1.5));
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

TEST_F(MediaCall, AFinishedCallReleasesItsMedia)
{
    const int before = webrtcThreads();
    {
        CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
        ASSERT_TRUE(call.negotiate().isEmpty());
        ASSERT_TRUE(call.waitConnected());
        ASSERT_TRUE(flowing(*call.b.pc));
        EXPECT_GT(webrtcThreads(), before);
        // a media restart replaces A's pipeline mid-call; the call's counts go on from where they were
        ASSERT_TRUE(QTest::qWaitFor([&] { return sent(*call.a.pc) > 150; }, 10000)); // 3 s: more than a new pipeline's start
        const double sentBefore = sent(*call.a.pc);
        std::optional<kivo::sip::SdpResult> restart;
        call.a.pc->createRestartOffer(MediaDirection::SendRecv, [&](const kivo::sip::SdpResult& r) { restart = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return restart.has_value(); }, 10000));
        ASSERT_TRUE(restart->ok()) << restart->error.toStdString();
        const auto answer = answerFrom(*call.b.pc, restart->sdp, MediaDirection::SendRecv);
        ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
        ASSERT_TRUE(applyAnswer(*call.a.pc, answer.sdp).isEmpty());
        EXPECT_GE(sent(*call.a.pc), sentBefore) << "the new pipeline's count started from nothing";
        ASSERT_TRUE(flowing(*call.b.pc));
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent(*call.a.pc) > sentBefore + 10; }, 5000))
            << "A's sent count started again after the restart";
        call.close();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return webrtcThreads() == before; }, 10000))
        << webrtcThreads() - before << " threads of finished calls are left";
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
    EXPECT_TRUE(recordingGrows(path("a.wav"), 1.0));
    call.close();
    c->close();
    const PcmAudio heard = readWav(path("a.wav")); // A keeps one recording across the move
    ASSERT_GT(heard.samples.size(), heard.rate);
    EXPECT_NEAR(dominantFrequency(heard.samples, heard.rate, heard.samples.size() - heard.rate / 2), 880, 10);
}

// An offer the call cannot take is answered with an error and changes nothing: the media that
// runs keeps running, in both directions, on the same transport.
TEST_F(MediaCall, ARefusedOfferLeavesTheCallAsItWas)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    ASSERT_TRUE(flowing(*call.a.pc) && flowing(*call.b.pc));
    const auto codec = call.a.pc->codec();
    const QList<ConnectionState> states = call.a.states;

    const QString head = QStringLiteral("v=0\r\no=- 7 2 IN IP4 192.0.2.50\r\ns=-\r\nc=IN IP4 192.0.2.50\r\nt=0 0\r\n");
    const QString dtls = QStringLiteral("a=fingerprint:sha-256 "
                                        "AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99\r\n"
                                        "a=setup:actpass\r\n");
    const QString ice = QStringLiteral("a=ice-ufrag:moved\r\na=ice-pwd:movedmovedmovedmovedmoved\r\n");
    const struct {
        const char* name;
        QString offer;
        const char* why;
    } offers[] = {
        {"plain RTP elsewhere",
         head + QStringLiteral("m=audio 30000 RTP/AVP 0 101\r\na=rtpmap:0 PCMU/8000\r\na=rtpmap:101 telephone-event/8000\r\n"
                               "a=sendrecv\r\n"),
         "RTP/AVP"},
        {"no ICE", head + QStringLiteral("m=audio 30000 UDP/TLS/RTP/SAVPF 0\r\na=rtpmap:0 PCMU/8000\r\n") + dtls, "ICE"},
        {"no fingerprint", head + QStringLiteral("m=audio 30000 UDP/TLS/RTP/SAVPF 0\r\na=rtpmap:0 PCMU/8000\r\n") + ice,
         "fingerprint"},
        {"no codec of ours", head + QStringLiteral("m=audio 30000 UDP/TLS/RTP/SAVPF 18\r\na=rtpmap:18 G729/8000\r\n") + ice + dtls,
         "codec"},
    };
    for (const auto& o : offers) {
        const auto answer = answerFrom(*call.a.pc, o.offer, MediaDirection::SendRecv);
        EXPECT_FALSE(answer.ok()) << o.name;
        EXPECT_TRUE(answer.error.contains(QLatin1String(o.why))) << o.name << ": " << answer.error.toStdString();
    }
    EXPECT_EQ(call.a.states, states) << "the transport was never touched";
    EXPECT_EQ(call.a.pc->codec(), codec);
    EXPECT_TRUE(flowing(*call.a.pc)) << "A still hears";
    EXPECT_TRUE(flowing(*call.b.pc)) << "B still hears";
    EXPECT_TRUE(call.a.failures.isEmpty()) << call.a.failures.join(' ').toStdString();

    // An offer it can carry still goes through afterwards.
    const auto again = offerFrom(*call.b.pc, MediaDirection::SendRecv);
    ASSERT_TRUE(again.ok()) << again.error.toStdString();
    const auto answer = answerFrom(*call.a.pc, again.sdp, MediaDirection::SendRecv);
    ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
    ASSERT_TRUE(applyAnswer(*call.b.pc, answer.sdp).isEmpty());
    EXPECT_TRUE(flowing(*call.a.pc) && flowing(*call.b.pc));
}

// An offer of ours that the far end refused, or never answered, is withdrawn: the far end's next
// offer finds the session as it was agreed.
TEST_F(MediaCall, AWithdrawnOfferMakesRoomForTheFarEndsOffer)
{
    CallPair call(toneOptions(440, path("a.wav")), toneOptions(660, path("b.wav")));
    ASSERT_TRUE(call.negotiate().isEmpty());
    ASSERT_TRUE(call.waitConnected());
    for (const MediaDirection ours : {MediaDirection::SendRecv, MediaDirection::SendOnly}) {
        ASSERT_TRUE(offerFrom(*call.a.pc, ours).ok());
        call.a.pc->cancelOffer();
        const auto theirs = offerFrom(*call.b.pc, MediaDirection::SendRecv);
        ASSERT_TRUE(theirs.ok()) << theirs.error.toStdString();
        const auto answer = answerFrom(*call.a.pc, theirs.sdp, MediaDirection::SendRecv);
        ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
        ASSERT_TRUE(applyAnswer(*call.b.pc, answer.sdp).isEmpty());
        EXPECT_EQ(call.a.pc->direction(), MediaDirection::SendRecv);
        EXPECT_TRUE(flowing(*call.a.pc));
        EXPECT_TRUE(flowing(*call.b.pc)) << "the withdrawn hold never silenced A";
    }
    call.a.pc->cancelOffer(); // nothing open: nothing happens
    EXPECT_TRUE(flowing(*call.b.pc));
    EXPECT_TRUE(call.a.failures.isEmpty() && call.b.failures.isEmpty());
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return recordedSeconds(path("b.wav")) >= 2.0; }, 10000));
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
        started = process.waitForStarted(5000) && answersBinding();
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

private:
    // Ready once a STUN binding request gets its answer; asked again every 50 ms until then
    // (a request sent before it listens is simply lost).
    bool answersBinding()
    {
        QUdpSocket socket;
        socket.bind(QHostAddress::LocalHost, 0);
        QByteArray request(20, '\0');
        request[1] = 0x01;                                                   // Binding Request
        qToBigEndian<quint32>(0x2112A442, reinterpret_cast<uchar*>(request.data() + 4)); // magic cookie
        request.replace(8, 12, QByteArray("kivo-ready-1"));                  // transaction id
        bool answered = false;
        QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
            while (socket.hasPendingDatagrams()) {
                const QByteArray answer = socket.receiveDatagram().data();
                answered = answered || (answer.size() >= 20 && answer[0] == 0x01 && answer[1] == 0x01
                                        && answer.mid(8, 12) == request.mid(8, 12));
            }
        });
        QDeadlineTimer deadline(5000);
        while (!answered && !deadline.hasExpired() && process.state() == QProcess::Running) {
            socket.writeDatagram(request, QHostAddress::LocalHost, port);
            (void)QTest::qWaitFor([&] { return answered; }, 50);
        }
        return answered;
    }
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
