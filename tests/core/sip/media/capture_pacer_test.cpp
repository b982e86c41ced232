// When captured audio goes out, for the ways sources hand it over: every piece 20 ms at 48 kHz.
#include "core/sip/media/capture_pacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using kivo::media::CapturePacer;

namespace {

constexpr qint64 ms = 1'000'000;
constexpr int piece = 960; // 20 ms at 48 kHz

struct Sent {
    qint64 arrival;
    qint64 due;
};

// Feeds `pieces` pieces, the n-th arriving at arrival(n); what went out, in order.
std::vector<Sent> run(int pieces, const std::function<qint64(int)>& arrival)
{
    CapturePacer pacer;
    std::vector<Sent> sent;
    for (int n = 0; n < pieces; ++n) {
        const qint64 at = arrival(n);
        if (const auto due = pacer.due(at, piece, 48000))
            sent.push_back({at, *due});
    }
    return sent;
}

qint64 mostAhead(const std::vector<Sent>& sent, size_t from)
{
    qint64 most = 0;
    for (size_t i = from; i < sent.size(); ++i)
        most = std::max(most, sent[i].due - sent[i].arrival);
    return most;
}

struct Case {
    const char* source;
    int pieces;
    std::function<qint64(int)> arrival;
    size_t sent;          // pieces that go out
    qint64 aheadAtMost;   // how long any piece waits, once the first window has passed
};

TEST(CapturePacer, TimesEachSourceBySampleCountAndNeverLetsTheDelayGrow)
{
    const Case cases[] = {
        // A sound card: each piece as it is captured, a few ms late now and then.
        {"a microphone", 3000, [](int n) { return 1000 * ms + n * 20 * ms + (n % 7) * ms; }, 3000, 20 * ms},
        // A virtual source of fixed latency: 2 s at once, every 2 s.
        {"blocks of 2 s", 3000, [](int n) { return 2000 * ms + (n / 100) * 2000 * ms; }, 3000, 2000 * ms},
        // The same, whose first delivery holds two blocks: the extra 2 s are skipped, all but the
        // slack (3 pieces).
        {"a first delivery of two blocks", 3000,
            [](int n) { return 2000 * ms + std::max(0, n / 100 - 1) * 2000 * ms; }, 2903,
            2000 * ms + CapturePacer::slackNs},
        // A device whose clock runs 1 % fast: its pieces come ever earlier (30 ms a window), and
        // enough of them are skipped to keep the delay near the slack.
        {"a fast clock", 3000, [](int n) { return n * 19800 * ms / 1000; }, 2976, CapturePacer::slackNs + 80 * ms},
        // A device that stops for a second and comes back: timed afresh, nothing skipped.
        {"a stall", 3000, [](int n) { return n * 20 * ms + (n >= 500 ? 1000 * ms : 0); }, 3000, 20 * ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::vector<Sent> sent = run(c.pieces, c.arrival);
        ASSERT_FALSE(sent.empty());
        EXPECT_NEAR(double(sent.size()), double(c.sent), 3);
        EXPECT_EQ(sent.front().due, sent.front().arrival) << "the first piece goes when it comes";
        for (size_t i = 1; i < sent.size(); ++i) {
            ASSERT_GE(sent[i].due - sent[i - 1].due, 20 * ms) << "piece " << i << " overlaps the one before";
            EXPECT_GE(sent[i].due, sent[i].arrival - CapturePacer::stallNs) << "piece " << i;
        }
        // A few windows on, the delay is what the source needs, never more.
        size_t settled = 0;
        while (settled < sent.size() && sent[settled].arrival < sent.front().arrival + 4 * CapturePacer::windowNs)
            ++settled;
        ASSERT_LT(settled, sent.size());
        EXPECT_LE(mostAhead(sent, settled), c.aheadAtMost);
    }
}

TEST(CapturePacer, SpacesPiecesByTheirLengthAtTheirRate)
{
    CapturePacer pacer;
    EXPECT_EQ(pacer.due(0, 160, 8000), 0);
    EXPECT_EQ(pacer.due(0, 160, 8000), 20 * ms);
    EXPECT_EQ(pacer.due(0, 80, 8000), 40 * ms);
    EXPECT_EQ(pacer.due(0, 160, 8000), 50 * ms);
    // Another rate starts the timing again.
    EXPECT_EQ(pacer.due(7 * ms, 960, 48000), 7 * ms);
    EXPECT_EQ(pacer.due(7 * ms, 960, 48000), 27 * ms);
}

} // namespace
