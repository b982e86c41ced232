// The engine's call operations, statistics and audio watch, on fake agents.
#include "fake_line_agent.h"

#include <gtest/gtest.h>

using namespace kivo::sip;
using namespace kivo::sip::test;
using namespace std::chrono_literals;

namespace {

bool place(EngineBed& bed, const QString& number, std::optional<int> lineId = std::nullopt)
{
    std::optional<bool> result;
    bed.engine->call(number, lineId, [&](bool ok) { result = ok; });
    (void)QTest::qWaitFor([&] { return result.has_value(); }, 5000);
    return result.value_or(false);
}

} // namespace

TEST(EngineOps, CallRefusals)
{
    EngineBed bed;
    bed.engine->connect({EngineBed::account(1, QStringLiteral("1201"), QStringLiteral("Office"))});
    EXPECT_FALSE(place(bed, QStringLiteral("1203")));
    EXPECT_EQ(bed.log.last(), QStringLiteral("Cannot call 1203: not registered"));
    FakeAgent* line = bed.agents[0];
    line->registers();

    EXPECT_FALSE(place(bed, QStringLiteral("1234567890.123")));
    EXPECT_EQ(bed.log.last(), QStringLiteral("Not calling 1234567890.123: it is a call ID"));
    EXPECT_FALSE(place(bed, QStringLiteral("1203"), 9));
    EXPECT_EQ(bed.log.last(), QStringLiteral("Cannot call 1203: not registered"));

    EXPECT_TRUE(place(bed, QStringLiteral("12345678.9")));
    EXPECT_EQ(bed.log.last(), QStringLiteral("Calling sip:12345678.9@example.test on Office"));
    line->report(line->lastCall(), CallEventKind::CallInitiation, Originator::Local);
    EXPECT_FALSE(place(bed, QStringLiteral("1204")));
    EXPECT_EQ(bed.log.last(), QStringLiteral("Cannot call 1204: connecting"));
    line->report(line->lastCall(), CallEventKind::Confirmed, Originator::Local);
    bed.engine->setHeld(line->lastCall()->id(), true);
    bed.talking(line, QStringLiteral("1205"));
    EXPECT_FALSE(place(bed, QStringLiteral("1206")));
    EXPECT_EQ(bed.log.last(), QStringLiteral("Cannot call 1206: twoCalls"));
    EXPECT_EQ(bed.engine->newCallBlock(), NewCallBlock::twoCalls);
}

TEST(EngineOps, PlacingHoldsOthersOnlyOnceTheCallStarted)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* talking = bed.talking(line, QStringLiteral("1203"));
    line->connected = false; // registered, but the connection is gone
    EXPECT_FALSE(place(bed, QStringLiteral("1204")));
    EXPECT_TRUE(talking->holds.isEmpty());
    line->connected = true;
    EXPECT_TRUE(place(bed, QStringLiteral("1204")));
    EXPECT_EQ(talking->holds, QList<bool>{true});
}

TEST(EngineOps, RingingCallDoesNotBlockANewOne)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* active = bed.talking(line, QStringLiteral("1203"));
    FakeCall* ringing = line->rings(QStringLiteral("1204"));
    EXPECT_EQ(bed.engine->newCallBlock(), std::nullopt);
    bed.engine->answer(ringing->id());
    EXPECT_EQ(active->holds, QList<bool>{true});
    EXPECT_EQ(ringing->answers, 1);
}

TEST(EngineOps, AnswerOnlyWhileItRings)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = line->rings(QStringLiteral("1204"));
    line->report(c, CallEventKind::Failed, Originator::Remote, Cause{487, QStringLiteral("Canceled"), {}});
    bed.engine->answer(c->id());
    EXPECT_EQ(c->answers, 0);
    EXPECT_EQ(bed.find(c->id())->phase(), CallPhase::ended) << "never stuck connecting";

    FakeCall* out = bed.talking(line, QStringLiteral("1203"));
    bed.engine->answer(out->id());
    EXPECT_EQ(out->answers, 0);
    bed.engine->answer(QStringLiteral("nobody"));
}

TEST(EngineOps, HangupDeclinesOrEnds)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* ringing = line->rings(QStringLiteral("1204"));
    bed.engine->hangup(ringing->id());
    EXPECT_EQ(ringing->ends, QList<int>{486});
    line->report(ringing, CallEventKind::Failed, Originator::Local, Cause{486, QStringLiteral("Busy"), {}});

    ASSERT_TRUE(place(bed, QStringLiteral("1203")));
    FakeCall* out = line->lastCall();
    line->report(out, CallEventKind::CallInitiation, Originator::Local);
    line->report(out, CallEventKind::Progress, Originator::Remote, Cause{180, {}, {}});
    bed.engine->hangup(out->id());
    EXPECT_EQ(out->ends, QList<int>{0}) << "the user agent cancels an unanswered call";
    line->report(out, CallEventKind::Failed, Originator::Local, Cause{std::nullopt, QStringLiteral("Canceled"), {}});
    bed.engine->hangup(out->id());
    EXPECT_EQ(out->ends.size(), 1) << "an ended call is not ended again";
}

TEST(EngineOps, AnswerEndingEndsOneAndAnswersTheOther)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* active = bed.talking(line, QStringLiteral("1203"));
    FakeCall* ringing = line->rings(QStringLiteral("1204"));
    bed.engine->answerEnding(ringing->id(), active->id());
    EXPECT_EQ(active->ends, QList<int>{0});
    EXPECT_TRUE(active->holds.isEmpty()) << "a call being ended is not held";
    EXPECT_EQ(ringing->answers, 1);
}

TEST(EngineOps, SwapAndMute)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* a = bed.talking(line, QStringLiteral("1203"));
    bed.engine->swap();
    EXPECT_TRUE(a->holds.isEmpty()) << "nothing held: nothing to swap";
    FakeCall* b = bed.talking(line, QStringLiteral("1204"));
    EXPECT_TRUE(bed.find(a->id())->held());
    bed.engine->swap();
    EXPECT_EQ(a->holds, (QList<bool>{true, false}));
    EXPECT_EQ(b->holds, QList<bool>{true});
    EXPECT_EQ(bed.engine->currentCalls().first().id(), a->id());

    bed.engine->setMuted(a->id(), true);
    EXPECT_EQ(a->mutes, QList<bool>{true});
    EXPECT_TRUE(bed.find(a->id())->muted());
    bed.engine->sendDtmf(a->id(), QStringLiteral("12#"));
    EXPECT_EQ(a->dtmf, QStringList{QStringLiteral("12#")});
}

TEST(EngineOps, HoldIsShownAtOnceAndRevertedWhenRefused)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1203"));
    bed.engine->setHeld(c->id(), true);
    EXPECT_TRUE(bed.find(c->id())->held());
    Q_EMIT c->holdFailed(true);
    EXPECT_FALSE(bed.find(c->id())->held());
    EXPECT_EQ(bed.notices, QStringList{QStringLiteral("Couldn't hold the call. Try again.")});

    // A resume asked for while the hold is still under way follows it.
    bed.engine->setHeld(c->id(), true);
    c->reofferStarts = false;
    bed.engine->setHeld(c->id(), false);
    EXPECT_FALSE(bed.find(c->id())->held()) << "shown at once";
    c->reofferStarts = true;
    line->report(c, CallEventKind::Hold, Originator::Local);
    EXPECT_EQ(c->holds, (QList<bool>{true, true, false, false}));
    EXPECT_FALSE(bed.find(c->id())->held());
    line->report(c, CallEventKind::Unhold, Originator::Local);
    EXPECT_FALSE(bed.find(c->id())->held());

    // When it still cannot start, the call shows what really happened, with a notice.
    bed.engine->setHeld(c->id(), true);
    c->reofferStarts = false;
    bed.engine->setHeld(c->id(), false);
    line->report(c, CallEventKind::Hold, Originator::Local);
    EXPECT_TRUE(bed.find(c->id())->held());
    EXPECT_EQ(bed.notices.last(), QStringLiteral("Couldn't resume the call. Try again."));
}

// A call without a microphone or a speaker goes on; the user is told which one is missing,
// and nothing once the call has ended.
TEST(EngineOps, AMissingDeviceIsToldAsANotice)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1203"));
    Q_EMIT c->deviceMissing(QStringLiteral("audioinput"));
    Q_EMIT c->deviceMissing(QStringLiteral("audiooutput"));
    EXPECT_EQ(bed.notices, (QStringList{QStringLiteral("No microphone found: the other side can't hear you."),
                               QStringLiteral("No speaker found: you can't hear the other side.")}));
    EXPECT_EQ(bed.find(c->id())->phase(), CallPhase::active);
    line->report(c, CallEventKind::Ended, Originator::Remote);
    Q_EMIT c->deviceMissing(QStringLiteral("audioinput"));
    EXPECT_EQ(bed.notices.size(), 2);
}

TEST(EngineOps, BlindTransfer)
{
    struct Row {
        const char* what;
        std::function<void(TransferWatch*, kivo::state::FakeClock&)> outcome;
        TransferStatus status;
        const char* log;
        bool hungUp;
    };
    const Row rows[] = {
        {"done", [](TransferWatch* w, kivo::state::FakeClock&) { Q_EMIT w->succeeded(); }, TransferStatus::done, "Transferring to sip:1204@example.test", true},
        {"failed", [](TransferWatch* w, kivo::state::FakeClock&) { Q_EMIT w->failed(); }, TransferStatus::failed, "Transfer to sip:1204@example.test failed", false},
        {"refused", [](TransferWatch* w, kivo::state::FakeClock&) { Q_EMIT w->refused(Cause{403, {}, {}}); }, TransferStatus::failed,
            "Transfer to sip:1204@example.test refused", false},
        {"no outcome within 30 s", [](TransferWatch*, kivo::state::FakeClock& c) { c.advance(29s); }, TransferStatus::failed,
            "Transfer to sip:1204@example.test failed", false},
    };
    for (const Row& r : rows) {
        EngineBed bed;
        FakeAgent* line = bed.oneLine();
        FakeCall* c = bed.talking(line, QStringLiteral("1203"));
        bed.engine->transfer(c->id(), QStringLiteral("1204"));
        EXPECT_EQ(c->refers, QStringList{QStringLiteral("sip:1204@example.test")});
        auto t = bed.find(c->id())->transfer();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->target, QStringLiteral("1204"));
        EXPECT_EQ(t->status, TransferStatus::sending);
        bed.clock->advance(1s);
        r.outcome(c->watch, *bed.clock);
        t = bed.find(c->id())->transfer();
        EXPECT_EQ(t->status, r.status) << r.what;
        EXPECT_EQ(t->at, bed.clock->now()) << r.what;
        EXPECT_EQ(bed.log.last(), QString::fromLatin1(r.log)) << r.what;
        EXPECT_EQ(c->ends, r.hungUp ? QList<int>{0} : QList<int>{}) << r.what;
    }

    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1203"));
    c->referError = QStringLiteral("call is not established");
    bed.engine->transfer(c->id(), QStringLiteral("sip:desk@example.test"));
    EXPECT_EQ(bed.log.last(), QStringLiteral("Transfer to sip:desk@example.test: call is not established"));
    EXPECT_EQ(bed.find(c->id())->transfer()->status, TransferStatus::failed);
}

TEST(EngineOps, ContinueCall)
{
    EngineBed bed;
    bed.engine->connect({EngineBed::account(1, QStringLiteral("1201"))});
    std::optional<bool> result;
    const QDateTime started = bed.clock->now().addSecs(-75);
    bed.engine->continueCall(QStringLiteral("*91"), QStringLiteral("Sara"), QStringLiteral("1203"), started, [&](bool ok) { result = ok; });
    KIVO_WAIT_FOR(result.has_value());
    EXPECT_FALSE(*result) << "no line is registered";
    FakeAgent* line = bed.agents[0];
    line->registers();
    bed.clock->advance(60s);
    ASSERT_TRUE(place(bed, QStringLiteral("*91")));
    line->report(line->lastCall(), CallEventKind::CallInitiation, Originator::Local);
    EXPECT_FALSE(bed.find(line->lastCall()->id())->continued()) << "the record expired after 60 s";
    line->report(line->lastCall(), CallEventKind::Failed, Originator::Remote);

    result.reset();
    bed.engine->continueCall(QStringLiteral("*91"), QStringLiteral("Sara"), QStringLiteral("1203"), started, [&](bool ok) { result = ok; });
    KIVO_WAIT_FOR(result.has_value());
    EXPECT_TRUE(*result);
    line->report(line->lastCall(), CallEventKind::CallInitiation, Originator::Local);
    const auto info = bed.find(line->lastCall()->id());
    EXPECT_TRUE(info->continued());
    EXPECT_EQ(info->remoteNumber(), QStringLiteral("1203"));
    EXPECT_EQ(info->remoteName(), QStringLiteral("Sara"));
    EXPECT_EQ(info->answeredAt(), std::nullopt) << "not connected here yet";
    line->report(line->lastCall(), CallEventKind::Confirmed, Originator::Local);
    EXPECT_EQ(bed.find(line->lastCall()->id())->answeredAt(), started) << "talking time counts from the start elsewhere";
}

// The call taken over has ended meanwhile, or the take-over code is refused: the call never
// connected here, so it has no length to show beside its end text.
TEST(EngineOps, AContinuedCallThatNeverConnectsHasNoLength)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    std::optional<bool> result;
    bed.engine->continueCall(QStringLiteral("*91"), QStringLiteral("Customer"), QStringLiteral("09121234567"),
        bed.clock->now().addSecs(-1231), [&](bool ok) { result = ok; });
    KIVO_WAIT_FOR(result.has_value());
    ASSERT_TRUE(*result);
    FakeCall* c = line->lastCall();
    line->report(c, CallEventKind::CallInitiation, Originator::Local);
    line->report(c, CallEventKind::Failed, Originator::Remote);
    const auto info = bed.find(c->id());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isEnded());
    EXPECT_TRUE(info->continued());
    EXPECT_EQ(info->answeredAt(), std::nullopt);
}

TEST(EngineOps, DismissEnded)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1203"));
    bed.engine->dismissEnded(c->id());
    EXPECT_TRUE(bed.find(c->id())) << "a live call stays";
    line->report(c, CallEventKind::Ended, Originator::Remote);
    bed.engine->dismissEnded(c->id());
    EXPECT_FALSE(bed.find(c->id()));
    bed.clock->advance(5s);
    EXPECT_EQ(bed.lists.last(), QList<CallInfo>{});
}

TEST(EngineOps, LiveStatsFoldTheReports)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1203"));
    c->stats = MediaStats{
        {{"type", "inbound-rtp"}, {"kind", "audio"}, {"audioLevel", 0.25}, {"jitter", 0.004}, {"packetsLost", 2.7}, {"packetsReceived", 100}, {"bytesReceived", 16000}},
        {{"type", "inbound-rtp"}, {"kind", "audio"}, {"packetsReceived", 50}, {"bytesReceived", 8000}},
        {{"type", "outbound-rtp"}, {"kind", "audio"}, {"bytesSent", 9000}},
        {{"type", "media-source"}, {"kind", "audio"}, {"audioLevel", 0.5}},
        {{"type", "candidate-pair"}, {"nominated", true}, {"currentRoundTripTime", 0.2}},
        {{"type", "remote-inbound-rtp"}, {"kind", "audio"}, {"roundTripTime", 0.08}, {"fractionLost", 0.01}},
        {{"type", "inbound-rtp"}, {"kind", "video"}, {"packetsReceived", 999}},
    };
    std::optional<CallStats> stats;
    bed.engine->liveStats(c->id(), [&](std::optional<CallStats> s) { stats = s; });
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->roundTripMs, 80) << "the far end's round trip wins over the candidate pair's";
    EXPECT_EQ(stats->jitterMs, 4);
    EXPECT_EQ(stats->remoteLevel, 0.25);
    EXPECT_EQ(stats->localLevel, 0.5);
    EXPECT_EQ(stats->packetsLost, 2);
    EXPECT_EQ(stats->packetsReceived, 150);
    EXPECT_EQ(stats->fractionLost, 0.01);

    std::optional<AudioBytes> bytes;
    bed.engine->audioStats(c->id(), [&](std::optional<AudioBytes> b) { bytes = b; });
    EXPECT_EQ(bytes, (AudioBytes{24000, 9000}));

    c->stats = MediaStats{{{"type", "candidate-pair"}, {"nominated", true}, {"currentRoundTripTime", 0.2}}};
    bed.engine->liveStats(c->id(), [&](std::optional<CallStats> s) { stats = s; });
    EXPECT_EQ(stats->roundTripMs, 200);
    EXPECT_EQ(stats->remoteLevel, std::nullopt);
    EXPECT_EQ(stats->packetsReceived, 0);

    c->media = false;
    bool answered = false;
    bed.engine->liveStats(c->id(), [&](std::optional<CallStats> s) {
        answered = true;
        EXPECT_FALSE(s);
    });
    KIVO_WAIT_FOR(answered);
}

TEST(EngineOps, AudioWatchReportsSilenceOnce)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1203"));
    auto bytes = [](int received) {
        return MediaStats{{{"type", "inbound-rtp"}, {"kind", "audio"}, {"bytesReceived", received}},
            {{"type", "outbound-rtp"}, {"kind", "audio"}, {"bytesSent", 4800}}};
    };
    c->stats = bytes(0);
    const QString line6s = QStringLiteral("No audio arriving on %1 for 4s (sent 4800 bytes, received 0)").arg(c->id());
    bed.clock->advance(4s);
    EXPECT_FALSE(bed.log.contains(line6s));
    bed.clock->advance(2s);
    EXPECT_EQ(bed.log.count(line6s), 1) << "on the third tick, 6 s after the confirmation";
    bed.clock->advance(20s);
    EXPECT_EQ(bed.log.count(line6s), 1) << "never repeated";

    // Audio that keeps arriving is never reported; holding resets the count.
    FakeCall* other = bed.talking(line, QStringLiteral("1204"));
    int received = 0;
    for (int i = 0; i < 10; ++i) {
        other->stats = bytes(received += 160);
        bed.clock->advance(2s);
    }
    bed.engine->setHeld(other->id(), true);
    bed.clock->advance(20s);
    EXPECT_EQ(bed.log.filter(QStringLiteral("No audio arriving on %1").arg(other->id())).size(), 0);
}
