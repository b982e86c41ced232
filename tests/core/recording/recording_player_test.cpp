// What a recording player shows of the engine for its call: live or resting, loading, errors,
// the drag, the length and the time label.
#include "core/recording/recording_player_model.h"
#include "core/l10n/formatters.h"

#include <gtest/gtest.h>

namespace kivo::recording {
namespace {

using namespace std::chrono_literals;

// The first test builds Playback values by hand, with no engine running, and gives each to
// playerView with a call and an optional drag fraction; remainingText then turns the resulting
// PlayerView into the time label. The second test fills PlayerView directly and checks the label
// alone. The records made here differ only in their id, so the id is what decides whether the
// engine's playback belongs to the asked call.
api::CallRecord call(const char* id)
{
    api::CallRecord c;
    c.id = QString::fromLatin1(id);
    c.recordings = {QStringLiteral("in"), QStringLiteral("out")};
    c.duration = 60s;
    return c;
}

TEST(RecordingPlayerView, ShowsTheEngineOnlyWhileItHoldsTheCall)
{
    // The engine's 90s and "out" differ from the record's 60s and first channel "in", so each
    // expected row tells which of the two the view was read from.
    Playback other;
    other.call = call("c2");
    other.playing = true;
    other.position = 30s;
    other.duration = 90s;
    other.channel = QStringLiteral("out");
    Playback mine = other;
    mine.call = call("c1");
    Playback loading = mine;
    loading.loading = true;
    Playback failed = mine;
    failed.error = cannotPlayText();
    failed.playing = false;

    struct Case {
        const char* name;
        Playback engine;
        std::optional<double> drag;
        bool live, ready, playing;
        milliseconds duration, shown;
        double progress;
        const char* channel;
        bool minus;
    };
    // A drag replaces the engine's position: 0.5 of 90s shows 45s, and 1.4 is held at 1, so 90s.
    // Loading clears ready but leaves playing set.
    const Case cases[] = {
        {"another call", other, std::nullopt, false, true, false, 60s, 0ms, 0, "in", false},
        {"this call", mine, std::nullopt, true, true, true, 90s, 30s, 1.0 / 3, "out", true},
        {"dragging", mine, 0.5, true, true, true, 90s, 45s, 0.5, "out", true},
        {"dragging past the end", mine, 1.4, true, true, true, 90s, 90s, 1, "out", true},
        {"loading", loading, std::nullopt, true, false, true, 90s, 30s, 1.0 / 3, "out", true},
        {"failed", failed, std::nullopt, true, false, false, 90s, 30s, 1.0 / 3, "out", true},
        {"nothing open", Playback{}, std::nullopt, false, true, false, 60s, 0ms, 0, "in", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const PlayerView v = playerView(k.engine, call("c1"), k.drag);
        EXPECT_EQ(v.live, k.live);
        EXPECT_EQ(v.ready, k.ready);
        EXPECT_EQ(v.playing, k.playing);
        EXPECT_EQ(v.duration, k.duration);
        EXPECT_EQ(v.shown, k.shown);
        EXPECT_DOUBLE_EQ(v.progress, k.progress);
        EXPECT_EQ(v.channel, QLatin1String(k.channel));
        EXPECT_EQ(remainingText(v).startsWith(u'-'), k.minus);
    }
    // The same failed playback gives its error to c1 and none to c2, so one call's failure doesn't
    // appear on another's player.
    EXPECT_EQ(playerView(failed, call("c1"), {}).error, cannotPlayText());
    EXPECT_EQ(playerView(failed, call("c2"), {}).error, std::nullopt);
}

TEST(RecordingPlayerView, TheTimeLabelCountsDown)
{
    PlayerView resting;
    resting.duration = 60s;
    EXPECT_EQ(remainingText(resting), l10n::formatDuration(60s));
    PlayerView paused = resting;
    paused.shown = 15s;
    EXPECT_EQ(remainingText(paused), QStringLiteral("-") + l10n::formatDuration(45s));
    PlayerView overrun = paused;
    // 60s less 75s would be negative; the label stops at zero and keeps its minus sign.
    overrun.shown = 75s;
    EXPECT_EQ(remainingText(overrun), QStringLiteral("-") + l10n::formatDuration(0s));
}

} // namespace
} // namespace kivo::recording
