// Calls between call engines with real media, through the test registrar on loopback (run in a
// loopback-only network namespace): phases on both sides, audio both ways, hold, DTMF, removal
// delays, the busy rule, a caller's cancel, a call answered on another device, blind transfer;
// and that calls leave nothing behind.
#include "audio_probe.h"
#include "engine_phone.h"
#include "kamailio_server.h"
#include "wait.h"

#include "core/sip/end_reason.h"
#include "core/sip/media/wav_file.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::sip;
using namespace kivo::sip::test;
using namespace std::chrono_literals;
using kivo::media::test::dominantFrequency;
using kivo::media::test::rms;

namespace {

bool waitFor(std::function<bool()> f, int ms = 15000) { return QTest::qWaitFor(f, ms); }

// Seconds of audio in a recording so far: a phone writes what it hears (48 kHz, mono, 16 bit)
// as it comes, so tests wait for enough of it rather than for a time.
double heardSeconds(const QString& file) { return double(std::max<qint64>(0, QFileInfo(file).size() - 44)) / 96000; }

// The bytes a call has received so far, or nullopt when the engine gave no answer.
std::optional<qint64> receivedBytes(CallEngine& engine, const QString& callId)
{
    std::optional<std::optional<AudioBytes>> answer;
    engine.audioStats(callId, [&](std::optional<AudioBytes> b) { answer = b; });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 2000) || !*answer)
        return std::nullopt;
    return (*answer)->received;
}

class EnginePhones : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new KamailioServer;
        ASSERT_TRUE(server->start()) << server->error().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    EnginePhone& phone(const QString& user, double tone, int lineId = 1, bool loopbackIce = true)
    {
        auto p = std::make_unique<EnginePhone>(user, tone, dir.filePath(user + QString::number(phones.size()) + QStringLiteral(".wav")),
                                               loopbackIce);
        p->registerAt(server->wsUrl(), lineId);
        phones.push_back(std::move(p));
        return *phones.back();
    }
    bool allRegistered()
    {
        return waitFor([&] { return std::all_of(phones.begin(), phones.end(), [](const auto& p) { return p->registered(); }); });
    }
    void TearDown() override
    {
        for (auto& p : phones) {
            bool done = false;
            p->engine->disconnect([&] { done = true; });
            waitFor([&] { return done; });
        }
    }

    static KamailioServer* server;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<EnginePhone>> phones;
};
KamailioServer* EnginePhones::server = nullptr;

} // namespace

TEST_F(EnginePhones, TalkHoldDtmfAndHangUp)
{
    EnginePhone& alice = phone(QStringLiteral("alice"), 440);
    EnginePhone& bob = phone(QStringLiteral("bob"), 880);
    ASSERT_TRUE(allRegistered());

    const QString out = alice.place(QStringLiteral("bob"));
    ASSERT_FALSE(out.isEmpty());
    ASSERT_TRUE(waitFor([&] { return bob.inPhase(CallPhase::ringing, CallDirection::incoming).has_value(); }));
    ASSERT_TRUE(waitFor([&] { return alice.call(out)->phase() == CallPhase::ringing; }));
    const CallInfo incoming = *bob.inPhase(CallPhase::ringing);
    EXPECT_EQ(incoming.remoteNumber(), QStringLiteral("alice"));
    EXPECT_EQ(incoming.sipCallId(), alice.call(out)->sipCallId());
    bob.engine->answer(incoming.id());
    ASSERT_TRUE(waitFor([&] { return alice.call(out)->phase() == CallPhase::active && bob.call(incoming.id())->phase() == CallPhase::active; }));
    // Where the answer's time went is in bob's log, step by step.
    const QRegularExpression answered(QStringLiteral(R"(^Call alice: answer sent \d+ ms after answering )"
                                                     R"(\(pipeline \d+ ms, their offer set \d+ ms, answer made \d+ ms, )"
                                                     R"(answer set \d+ ms, [1-9]\d* candidates \d+ ms\)$)"));
    EXPECT_EQ(bob.log.filter(answered).size(), 1) << bob.log.join(QLatin1Char('\n')).toStdString();

    // Both hear each other: a few seconds of audio on each recording.
    const QString aliceHeard = dir.filePath(QStringLiteral("alice0.wav")), bobHeard = dir.filePath(QStringLiteral("bob1.wav"));
    ASSERT_TRUE(waitFor([&] { return heardSeconds(aliceHeard) >= 2 && heardSeconds(bobHeard) >= 2; }));
    bob.engine->setHeld(incoming.id(), true);
    ASSERT_TRUE(waitFor([&] { return alice.log.contains(QStringLiteral("Call bob: HOLD")); })) << "alice sees the hold";
    ASSERT_TRUE(waitFor([&] { return bob.log.contains(QStringLiteral("Call alice: HOLD")); })) << "bob's hold is through";
    bob.engine->setHeld(incoming.id(), false);
    ASSERT_TRUE(waitFor([&] { return alice.log.contains(QStringLiteral("Call bob: UNHOLD")); }));
    EXPECT_FALSE(bob.call(incoming.id())->held());

    alice.engine->sendDtmf(out, QStringLiteral("1*9#"));
    ASSERT_TRUE(waitFor([&] { return bob.digits.size() >= 4; }));
    EXPECT_EQ(bob.digits, (QStringList{QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("9"), QStringLiteral("#")}));

    // Audio again after the resume: the recordings' last second is the other's tone again.
    const double aliceBefore = heardSeconds(aliceHeard), bobBefore = heardSeconds(bobHeard);
    ASSERT_TRUE(waitFor([&] { return heardSeconds(aliceHeard) >= aliceBefore + 1.5 && heardSeconds(bobHeard) >= bobBefore + 1.5; }));
    alice.engine->hangup(out);
    ASSERT_TRUE(waitFor([&] { return bob.call(incoming.id())->isEnded(); }));
    EXPECT_EQ(alice.phases[out], (QList<CallPhase>{CallPhase::dialing, CallPhase::ringing, CallPhase::connecting, CallPhase::active, CallPhase::ended}));
    EXPECT_EQ(bob.phases[incoming.id()], (QList<CallPhase>{CallPhase::ringing, CallPhase::connecting, CallPhase::active, CallPhase::ended}));

    // Hung up here: gone after 2.5 s; hung up by the far end: after 4 s.
    alice.clock->advance(2499ms);
    bob.clock->advance(2499ms);
    EXPECT_TRUE(alice.call(out));
    alice.clock->advance(1ms);
    EXPECT_FALSE(alice.call(out));
    bob.clock->advance(1500ms);
    EXPECT_TRUE(bob.call(incoming.id()));
    bob.clock->advance(1ms);
    EXPECT_FALSE(bob.call(incoming.id()));

    for (const auto& [file, tone] : {std::pair{aliceHeard, 880.0}, {bobHeard, 440.0}}) {
        const media::PcmAudio heard = media::readWav(file);
        ASSERT_TRUE(heard.error.isEmpty()) << file.toStdString();
        ASSERT_GT(heard.samples.size(), heard.rate * 2) << file.toStdString();
        const qsizetype tail = heard.samples.size() - heard.rate;
        EXPECT_GT(rms(heard.samples, tail), 0.05) << file.toStdString();
        EXPECT_NEAR(dominantFrequency(heard.samples, heard.rate, tail), tone, 10) << file.toStdString();
    }
}

// Calls one way and the other leave nothing behind: once they have ended and their dialogs'
// late requests have had their time (64 x T1), neither phone's user agent holds a call, and
// no media session is left.
TEST_F(EnginePhones, EndedCallsLeaveNothingBehind)
{
    EnginePhone& alice = phone(QStringLiteral("alice"), 440);
    EnginePhone& bob = phone(QStringLiteral("bob"), 880);
    ASSERT_TRUE(allRegistered());
    for (int round = 0; round < 4; ++round) {
        EnginePhone& caller = round % 2 ? bob : alice;
        EnginePhone& callee = round % 2 ? alice : bob;
        const QString out = caller.place(round % 2 ? QStringLiteral("alice") : QStringLiteral("bob"));
        ASSERT_FALSE(out.isEmpty()) << round;
        ASSERT_TRUE(waitFor([&] { return callee.inPhase(CallPhase::ringing, CallDirection::incoming).has_value(); })) << round;
        const QString in = callee.inPhase(CallPhase::ringing, CallDirection::incoming)->id();
        callee.engine->answer(in);
        ASSERT_TRUE(waitFor([&] { return caller.call(out) && caller.call(out)->phase() == CallPhase::active; })) << round;
        // Hung up by either side in turn.
        (round < 2 ? callee : caller).engine->hangup(round < 2 ? in : out);
        ASSERT_TRUE(waitFor([&] { return caller.call(out)->isEnded() && callee.call(in)->isEnded(); })) << round;
        EXPECT_GT(caller.liveCalls(), 0) << "an ended call's dialog stays a while for late requests";
        caller.clock->advance(5s);
        callee.clock->advance(5s);
        EXPECT_TRUE(caller.engine->currentCalls().isEmpty() && callee.engine->currentCalls().isEmpty()) << round;
    }
    EXPECT_TRUE(waitFor([&] { return alice.liveCalls() + bob.liveCalls() == 0; }, 90000))
        << "calls still held: " << alice.liveCalls() << " + " << bob.liveCalls();
    EXPECT_TRUE(waitFor([&] { return alice.liveMedia() + bob.liveMedia() == 0; }))
        << "media sessions left: " << alice.liveMedia() << " + " << bob.liveMedia();
}

TEST_F(EnginePhones, BusyCancelAndAnsweredElsewhere)
{
    EnginePhone& alice = phone(QStringLiteral("alice"), 440);
    EnginePhone& bob = phone(QStringLiteral("bob"), 880);
    EnginePhone& bobDesk = phone(QStringLiteral("bob"), 660); // the same line on another device
    EnginePhone& carol = phone(QStringLiteral("carol"), 550);
    ASSERT_TRUE(allRegistered());

    // alice rings both of bob's devices; carol's call meanwhile is refused as busy.
    const QString out = alice.place(QStringLiteral("bob"));
    ASSERT_TRUE(waitFor([&] { return bob.inPhase(CallPhase::ringing) && bobDesk.inPhase(CallPhase::ringing); }));
    const QString busy = carol.place(QStringLiteral("bob"));
    ASSERT_TRUE(waitFor([&] { return carol.call(busy) && carol.call(busy)->isEnded(); }));
    EXPECT_EQ(carol.call(busy)->endReason(), QStringLiteral("Busy"));
    EXPECT_TRUE(bob.log.contains(QStringLiteral("Busy: rejecting another call from carol")));
    EXPECT_EQ(bob.engine->currentCalls().size(), 1);

    // Answered on one device: the other ends as answered elsewhere.
    const CallInfo onDesk = *bobDesk.inPhase(CallPhase::ringing);
    const CallInfo onApp = *bob.inPhase(CallPhase::ringing);
    bobDesk.engine->answer(onDesk.id());
    ASSERT_TRUE(waitFor([&] { return bob.call(onApp.id())->isEnded(); }));
    EXPECT_EQ(bob.call(onApp.id())->endReason(), QStringLiteral("answered elsewhere"));
    EXPECT_TRUE(bob.engine->answeredElsewhere(onApp.id()));
    ASSERT_TRUE(waitFor([&] { return alice.call(out)->phase() == CallPhase::active; }));
    alice.engine->hangup(out);
    ASSERT_TRUE(waitFor([&] { return bobDesk.call(onDesk.id())->isEnded(); }));

    // A caller that gives up while it rings: Canceled.
    alice.clock->advance(5s);
    const QString again = alice.place(QStringLiteral("carol"));
    ASSERT_TRUE(waitFor([&] { return carol.inPhase(CallPhase::ringing, CallDirection::incoming).has_value(); }));
    const CallInfo ringing = *carol.inPhase(CallPhase::ringing, CallDirection::incoming);
    ASSERT_TRUE(waitFor([&] { return alice.call(again)->phase() == CallPhase::ringing; }));
    alice.engine->hangup(again);
    ASSERT_TRUE(waitFor([&] { return carol.call(ringing.id())->isEnded(); }));
    EXPECT_EQ(carol.call(ringing.id())->endReason(), QStringLiteral("Canceled"));
    EXPECT_FALSE(carol.engine->answeredElsewhere(ringing.id()));
}

// A phone that gathers no ICE candidate cannot make an offer: its call fails before any INVITE
// leaves, with the media error the call screen words as audio that could not connect, and the
// reason in the engine's log.
TEST_F(EnginePhones, ACallWithoutAudioFailsBeforeItIsSentAndTheLogSaysWhy)
{
    EnginePhone& alice = phone(QStringLiteral("alice"), 440, 1, false);
    EnginePhone& bob = phone(QStringLiteral("bob"), 880);
    ASSERT_TRUE(allRegistered());
    std::optional<bool> started;
    alice.engine->call(QStringLiteral("bob"), std::nullopt, [&](bool ok) { started = ok; });
    ASSERT_TRUE(waitFor([&] { return started.has_value(); }));
    EXPECT_TRUE(*started) << "the user agent took the call";
    ASSERT_TRUE(waitFor([&] { return alice.inPhase(CallPhase::ended).has_value(); }));
    EXPECT_EQ(alice.inPhase(CallPhase::ended)->endReason(), QStringLiteral("Media Error"));
    EXPECT_EQ(endReasonOf(alice.inPhase(CallPhase::ended)->endReason()), EndReason::noAudio);
    EXPECT_TRUE(alice.log.contains(QStringLiteral("Call bob: FAILED (No ICE candidate was gathered)"))) << alice.log.join(u'\n').toStdString();
    EXPECT_TRUE(bob.engine->currentCalls().isEmpty()) << "nothing reached the far end";
}

TEST_F(EnginePhones, BlindTransferToAThirdPhone)
{
    EnginePhone& alice = phone(QStringLiteral("alice"), 440);
    EnginePhone& bob = phone(QStringLiteral("bob"), 880);
    EnginePhone& carol = phone(QStringLiteral("carol"), 550);
    ASSERT_TRUE(allRegistered());
    const QString out = alice.place(QStringLiteral("bob"));
    ASSERT_TRUE(waitFor([&] { return bob.inPhase(CallPhase::ringing).has_value(); }));
    bob.engine->answer(bob.inPhase(CallPhase::ringing)->id());
    ASSERT_TRUE(waitFor([&] { return alice.call(out)->phase() == CallPhase::active; }));

    // alice sends bob on to carol, who answers.
    alice.engine->transfer(out, QStringLiteral("carol"));
    EXPECT_EQ(alice.call(out)->transfer()->status, TransferStatus::sending);
    ASSERT_TRUE(waitFor([&] { return carol.inPhase(CallPhase::ringing, CallDirection::incoming).has_value(); }));
    const CallInfo atCarol = *carol.inPhase(CallPhase::ringing, CallDirection::incoming);
    EXPECT_EQ(atCarol.remoteNumber(), QStringLiteral("bob"));
    carol.engine->answer(atCarol.id());
    ASSERT_TRUE(waitFor([&] { return alice.call(out)->transfer()->status == TransferStatus::done; }));
    ASSERT_TRUE(waitFor([&] { return alice.call(out)->isEnded(); })) << "the original call is hung up";
    EXPECT_TRUE(alice.log.contains(QStringLiteral("Transferring to sip:carol@kivo.test")));
    EXPECT_TRUE(bob.log.contains(QStringLiteral("Incoming transfer to sip:carol@kivo.test"))) << bob.log.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(waitFor([&] { return carol.call(atCarol.id())->phase() == CallPhase::active; }));
    // bob sees the call the transfer placed as any call of his own.
    const auto atBob = bob.inPhase(CallPhase::active, CallDirection::outgoing);
    ASSERT_TRUE(atBob);
    EXPECT_EQ(atBob->remoteNumber(), QStringLiteral("carol"));
    // Ended after a transfer: shown 4 s, long enough to read the outcome.
    alice.clock->advance(3999ms);
    EXPECT_TRUE(alice.call(out));
    alice.clock->advance(1ms);
    EXPECT_FALSE(alice.call(out));
}

TEST_F(EnginePhones, IncomingTransfersThatCouldDoMoreThanRingAreRefused)
{
    EnginePhone& alice = phone(QStringLiteral("alice"), 440);
    EnginePhone& bob = phone(QStringLiteral("bob"), 880);
    ASSERT_TRUE(allRegistered());
    const QString out = alice.place(QStringLiteral("bob"));
    ASSERT_TRUE(waitFor([&] { return bob.inPhase(CallPhase::ringing).has_value(); }));
    bob.engine->answer(bob.inPhase(CallPhase::ringing)->id());
    ASSERT_TRUE(waitFor([&] { return alice.call(out)->phase() == CallPhase::active; }));

    const struct {
        const char* target;
        const char* told; // bob's log line
    } cases[] = {
        {"*21*0900123", "Incoming transfer to <sip:*21*0900123@kivo.test> refused: a service code"},
        {"#31#0900123", "Incoming transfer to <sip:%2331%230900123@kivo.test> refused: a service code"},
        {"sip:carol@elsewhere.test", "Incoming transfer to <sip:carol@elsewhere.test> refused: not on this line's domain"},
    };
    for (const auto& c : cases) {
        const QString target = QString::fromLatin1(c.target);
        alice.engine->transfer(out, target);
        ASSERT_TRUE(waitFor([&] { return alice.call(out)->transfer()->target == target
                                          && alice.call(out)->transfer()->status == TransferStatus::failed; })) << c.target;
        EXPECT_TRUE(bob.log.contains(QString::fromLatin1(c.told))) << c.target << "\n" << bob.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(alice.call(out)->phase(), CallPhase::active) << "the call goes on";
    }
    EXPECT_EQ(bob.engine->currentCalls().size(), 1) << "bob dialled nothing";
    EXPECT_EQ(bob.engine->currentCalls().first().phase(), CallPhase::active);
}

TEST_F(EnginePhones, MediaMovesWhenTheNetworkChanges)
{
    EnginePhone& alice = phone(QStringLiteral("alice"), 440);
    EnginePhone& bob = phone(QStringLiteral("bob"), 880);
    ASSERT_TRUE(allRegistered());
    const QString out = alice.place(QStringLiteral("bob"));
    ASSERT_TRUE(waitFor([&] { return bob.inPhase(CallPhase::ringing).has_value(); }));
    const QString in = bob.inPhase(CallPhase::ringing)->id();
    bob.engine->answer(in);
    ASSERT_TRUE(waitFor([&] { return alice.call(out)->phase() == CallPhase::active; }));
    const QString aliceHeard = dir.filePath(QStringLiteral("alice0.wav"));
    ASSERT_TRUE(waitFor([&] { return heardSeconds(aliceHeard) >= 1; })) << "audio flows before the network changes";

    alice.engine->networkChanged();
    ASSERT_TRUE(waitFor([&] { return bob.reinvites == 1; }));
    // A new offer with fresh ICE and DTLS reaches bob as a re-INVITE; the call goes on.
    ASSERT_TRUE(waitFor([&] { return receivedBytes(*alice.engine, out).value_or(0) > 16000; }));
    const double heardBefore = heardSeconds(aliceHeard);
    ASSERT_TRUE(waitFor([&] { return heardSeconds(aliceHeard) >= heardBefore + 2; })) << "the call goes on being heard";
    EXPECT_EQ(alice.call(out)->phase(), CallPhase::active);
    EXPECT_EQ(bob.call(in)->phase(), CallPhase::active);
    alice.engine->hangup(out);
    ASSERT_TRUE(waitFor([&] { return bob.call(in)->isEnded(); }));
    const media::PcmAudio heard = media::readWav(aliceHeard);
    const qsizetype tail = heard.samples.size() - heard.rate;
    EXPECT_GT(rms(heard.samples, tail), 0.05) << "audio arrives after the restart";
    EXPECT_NEAR(dominantFrequency(heard.samples, heard.rate, tail), 880, 10);
}
