// A deployment with a media relay: Kivo on WebSocket with WebRTC audio, a classic desk phone on
// UDP with plain RTP, rtpengine between them. Calls both ways with audio checked on both sides,
// hold from either side, DTMF both ways, and either side hanging up.
#include "audio_probe.h"
#include "desk_phone.h"
#include "engine_phone.h"
#include "kamailio_server.h"
#include "relay_bed.h"
#include "wait.h"

#include "core/sip/media/wav_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::sip;
using namespace kivo::sip::test;
using kivo::media::test::dominantFrequency;
using kivo::media::test::rms;

namespace {

bool waitFor(std::function<bool()> f, int ms = 15000) { return QTest::qWaitFor(f, ms); }

// The tone in the last half second of what was heard.
void expectTone(const QVector<qint16>& samples, int rate, double hz, const char* who)
{
    ASSERT_GT(samples.size(), rate) << who;
    const qsizetype tail = samples.size() - rate / 2;
    EXPECT_GT(rms(samples, tail), 0.02) << who;
    EXPECT_NEAR(dominantFrequency(samples, rate, tail), hz, 10) << who;
}

class Relay : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(relay.start()) << relay.error().toStdString();
        server.setRelayPort(relay.controlPort());
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        ASSERT_TRUE(desk.start(server.udpPort())) << desk.error().toStdString();
        kivo = std::make_unique<EnginePhone>(QStringLiteral("alice"), 440, dir.filePath(QStringLiteral("alice.wav")));
        kivo->registerAt(server.wsUrl());
        ASSERT_TRUE(waitFor([&] { return kivo->registered(); }));
    }
    void TearDown() override
    {
        bool done = false;
        kivo->engine->disconnect([&] { done = true; });
        waitFor([&] { return done; });
    }
    int heldCount(const char* line) const { return int(kivo->log.count(QString::fromLatin1(line))); }

    QTemporaryDir dir;
    RtpEngine relay;
    KamailioServer server;
    // Audio bytes Kivo has sent so far on the call, as the engine counts them.
    qint64 sentBytes(const QString& id)
    {
        std::optional<std::optional<sip::AudioBytes>> read;
        kivo->engine->audioStats(id, [&](std::optional<sip::AudioBytes> bytes) { read = bytes; });
        waitFor([&] { return read.has_value(); });
        return read && *read ? (*read)->sent : -1;
    }

    // Until the desk phone has heard this much more of the call: time to talk, without a clock.
    bool talk(double seconds)
    {
        int rate = 0;
        const qsizetype target = desk.heard(&rate).size() + qsizetype(seconds * DeskPhoneMedia::kRate);
        return waitFor([&] { return desk.heard(&rate).size() >= target; });
    }

    DeskPhone desk{QStringLiteral("carol"), 880};
    std::unique_ptr<EnginePhone> kivo;
};

} // namespace

TEST_F(Relay, KivoCallsTheDeskPhone)
{
    const QString id = kivo->place(QStringLiteral("carol"));
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(waitFor([&] { return kivo->call(id)->phase() == CallPhase::active; })) << kivo->log.join('\n').toStdString();
    ASSERT_TRUE(desk.waitFor(QStringLiteral("CALL_ESTABLISHED"))) << desk.log();
    ASSERT_TRUE(talk(2)) << "the desk phone hears Kivo";

    // Hold from Kivo, then from the desk phone; Kivo's own state follows only its own hold.
    const qint64 sentBeforeHold = sentBytes(id);
    ASSERT_GT(sentBeforeHold, 0);
    kivo->engine->setHeld(id, true);
    ASSERT_TRUE(waitFor([&] { return heldCount("Call carol: HOLD") == 1; }));
    ASSERT_TRUE(desk.waitFor(QStringLiteral("CALL_REMOTE_HOLD"))) << "Kivo's hold reaches the desk phone\n" << desk.log();
    kivo->engine->setHeld(id, false);
    ASSERT_TRUE(waitFor([&] { return heldCount("Call carol: UNHOLD") == 1; }));
    ASSERT_TRUE(desk.waitFor(QStringLiteral("CALL_REMOTE_RESUME")));
    desk.hold();
    ASSERT_TRUE(waitFor([&] { return heldCount("Call carol: HOLD") == 2; })) << "the desk phone's hold reaches Kivo\n" << desk.log();
    EXPECT_FALSE(kivo->call(id)->held());
    desk.resume();
    ASSERT_TRUE(waitFor([&] { return heldCount("Call carol: UNHOLD") == 2; }));

    // Digits from the desk phone (an IVR on Kivo's side, say) arrive as telephone events.
    for (const char* key : {"1", "5", "9"}) {
        desk.sendDigit(QLatin1Char(*key));
        ASSERT_TRUE(waitFor([&] { return kivo->digits.contains(QString::fromLatin1(key)); })) << key << '\n' << desk.log();
    }
    EXPECT_EQ(kivo->digits, (QStringList{QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("9")}));

    ASSERT_TRUE(talk(2.5)) << "the call goes on after the resumes";
    // The engine's count of what Kivo sent carries on through every renegotiation, and grows.
    const qint64 sentAfter = sentBytes(id);
    EXPECT_GT(sentAfter, sentBeforeHold);
    ASSERT_TRUE(talk(0.5));
    EXPECT_GT(sentBytes(id), sentAfter);
    desk.hangup();
    ASSERT_TRUE(waitFor([&] { return kivo->call(id)->isEnded(); }));
    EXPECT_EQ(kivo->call(id)->endReason(), QStringLiteral("BYE"));

    const media::PcmAudio atKivo = media::readWav(dir.filePath(QStringLiteral("alice.wav")));
    expectTone(atKivo.samples, atKivo.rate, 880, "what Kivo heard");
    int rate = 0;
    const QVector<qint16> atDesk = desk.heard(&rate);
    expectTone(atDesk, rate, 440, "what the desk phone heard");
}

TEST_F(Relay, TheDeskPhoneCallsKivo)
{
    desk.dial(QStringLiteral("sip:alice@kivo.test"));
    ASSERT_TRUE(waitFor([&] { return kivo->inPhase(CallPhase::ringing, CallDirection::incoming).has_value(); }));
    const CallInfo ringing = *kivo->inPhase(CallPhase::ringing, CallDirection::incoming);
    EXPECT_EQ(ringing.remoteNumber(), QStringLiteral("carol"));
    kivo->engine->answer(ringing.id());
    ASSERT_TRUE(waitFor([&] { return kivo->call(ringing.id())->phase() == CallPhase::active; })) << kivo->log.join('\n').toStdString();
    ASSERT_TRUE(desk.waitFor(QStringLiteral("CALL_ESTABLISHED"))) << desk.log();
    ASSERT_TRUE(talk(1.5));

    // Digits Kivo sends (to a voicemail behind the desk phone, say) arrive in order.
    kivo->engine->sendDtmf(ringing.id(), QStringLiteral("2#7*"));
    ASSERT_TRUE(waitFor([&] { return desk.digits().size() >= 4; })) << desk.digits().toStdString();
    EXPECT_EQ(desk.digits(), QStringLiteral("2#7*"));
    EXPECT_EQ(desk.count(QStringLiteral("CALL_DTMF_START")), 4);

    ASSERT_TRUE(talk(1.5));
    kivo->engine->hangup(ringing.id());
    ASSERT_TRUE(desk.waitFor(QStringLiteral("CALL_CLOSED")));

    const media::PcmAudio atKivo = media::readWav(dir.filePath(QStringLiteral("alice.wav")));
    expectTone(atKivo.samples, atKivo.rate, 880, "what Kivo heard");
    int rate = 0;
    const QVector<qint16> atDesk = desk.heard(&rate);
    expectTone(atDesk, rate, 440, "what the desk phone heard");
}
