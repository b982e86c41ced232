// Reading the call's audio: the quality steps and their thresholds, the voice level's rise and
// fall, packet deltas between reads, and talking into a muted microphone.
#include "features/call_screen/call_quality.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;

namespace {

// A fixed instant lets the muted-talking test check its time limit to the millisecond.
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// The two packet counts are running totals, not amounts per read, and the optional values stay
// empty when a read did not report them.
sip::CallStats sample(qint64 lost, qint64 received, std::optional<double> rtt = {}, std::optional<double> jitter = {},
                      std::optional<double> fraction = {}, std::optional<double> level = {})
{
    sip::CallStats s;
    s.packetsLost = lost;
    s.packetsReceived = received;
    s.roundTripMs = rtt;
    s.jitterMs = jitter;
    s.fractionLost = fraction;
    s.remoteLevel = level;
    return s;
}

} // namespace

// The limits are inclusive: 0.02 loss, 350 ms and 40 ms together are still good, and 0.08, 700 and
// 80 still fair. The worst of the three decides, so one value over its limit is enough to lower
// the step.
TEST(CallQuality, StepsAndTheirThresholds)
{
    struct Row {
        double loss, rtt, jitter;
        Quality q;
    };
    const Row rows[] = {
        {0, 0, 0, Quality::good},
        {0.02, 350, 40, Quality::good},
        {0.0201, 0, 0, Quality::fair},
        {0, 351, 0, Quality::fair},
        {0, 0, 40.5, Quality::fair},
        {0.08, 700, 80, Quality::fair},
        {0.081, 0, 0, Quality::poor},
        {0, 701, 0, Quality::poor},
        {0, 0, 81, Quality::poor},
    };
    for (const Row& r : rows)
        EXPECT_EQ(qualityOf(r.loss, r.rtt, r.jitter), r.q) << r.loss << " " << r.rtt << " " << r.jitter;
}

TEST(CallQuality, ReadsOverTime)
{
    struct Read {
        sip::CallStats sample;
        std::optional<Quality> quality;
        double level;
    };
    // Each read measures loss against the previous read's counters; a quality appears only
    // once packets have arrived and is then kept up to date by every read.
    const Read reads[] = {
        {sample(0, 0), std::nullopt, 0.0},
        {sample(0, 0, 900.0), std::nullopt, 0.0},
        {sample(0, 100, {}, {}, {}, 0.25), Quality::good, 0.5},
        {sample(5, 195), Quality::fair, 0.275},           // 5 of 100 lost
        {sample(5, 295), Quality::good, 0.15125},
        {sample(5, 395, {}, {}, 0.1), Quality::poor, 0.0831875}, // the far end's report counts too
        {sample(5, 395), Quality::good, 0.045753125},             // no new packets still updates
        {sample(14, 486), Quality::poor, 0.02516421875},          // 9 of 100 lost
    };
    // The state returned by one read is the input of the next, so the rows depend on their order.
    // From read 2 to read 3, 5 packets are lost and 95 arrive: 5 / 100 = 0.05, which is fair. The
    // level jumps to 0.5 in one read, then each read without a level multiplies it by 0.55: 0.275,
    // 0.15125 and so on.
    VoiceState s;
    for (size_t i = 0; i < std::size(reads); ++i) {
        s = applySample(s, reads[i].sample, false, 0.0, t0);
        EXPECT_EQ(s.quality, reads[i].quality) << "read " << i;
        EXPECT_NEAR(s.remoteLevel, reads[i].level, 1e-9) << "read " << i;
    }
    // The totals are kept as reported, ready to be subtracted at the next read.
    EXPECT_EQ(s.lastPacketsLost, 14);
    EXPECT_EQ(s.lastPacketsReceived, 486);
}

// Plain subtraction would give -50 lost and -990 received here; such a step must count as zero
// loss and still yield a quality.
TEST(CallQuality, CountersThatGoBackGiveNoLoss)
{
    VoiceState s;
    s = applySample(s, sample(50, 1000), false, 0, t0);
    s = applySample(s, sample(0, 10), false, 0, t0);
    EXPECT_EQ(s.quality, Quality::good) << "a restarted counter is no loss";
}

// The mute flag and the microphone level are the third and fourth arguments of applySample; the
// packet counts stay at zero because they play no part here.
TEST(CallQuality, TalkingWhileMutedNeedsTwoLoudReadsAndLasts2s)
{
    VoiceState s;
    const auto at = [](int ms) { return t0.addMSecs(ms); };
    s = applySample(s, sample(0, 0), true, 0.5, at(0));
    EXPECT_FALSE(talkingWhileMuted(s, true, at(0))) << "one loud read is not enough";
    // The second loud read in a row starts the notice at 350 ms, and it runs for 2000 ms, up to
    // but not including 2350.
    s = applySample(s, sample(0, 0), true, 0.03, at(350));
    EXPECT_TRUE(talkingWhileMuted(s, true, at(350)));
    EXPECT_FALSE(talkingWhileMuted(s, false, at(350))) << "unmuting ends it at once";
    // A quiet read resets the count but leaves a running notice alone, so the next two checks
    // still see it end on time.
    s = applySample(s, sample(0, 0), true, 0.025, at(700));
    EXPECT_EQ(s.loudMutedReads, 0) << "exactly 0.025 is quiet";
    EXPECT_TRUE(talkingWhileMuted(s, true, at(2349)));
    EXPECT_FALSE(talkingWhileMuted(s, true, at(2350)));
    s = applySample(s, sample(0, 0), false, 0.9, at(1000));
    EXPECT_EQ(s.loudMutedReads, 0) << "an open microphone never counts";
    EXPECT_FALSE(talkingWhileMuted(VoiceState{}, true, t0)) << "the epoch is long ago";
}
