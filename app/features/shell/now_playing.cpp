/*
 * Derives times and visibility from a Playback value; the controller copies the state, edits the
 * copy and hands it back through setState().
 */
#include "now_playing.h"

#include <algorithm>

namespace kivo::shell {

double totalDuration(const Playback& p)
{
    // A player length of 0 counts as unknown: with 0 here and 95 from the history, the total is
    // 95.
    if (p.playerDuration && *p.playerDuration > 0)
        return *p.playerDuration;
    return std::max(0.0, p.recordingDuration.value_or(0));
}

double remainingTime(const Playback& p) { return std::max(0.0, totalDuration(p) - p.position); }

double progressOf(const Playback& p)
{
    const double total = totalDuration(p);
    return total > 0 ? std::clamp(p.position / total, 0.0, 1.0) : 0.0;
}

bool underway(const Playback& p) { return p.loaded && (p.playing || p.position > 0); }

void PlaybackControl::toggle()
{
    Playback p = state();
    if (!p.loaded)
        return;
    p.playing = !p.playing;
    setState(p);
}

void PlaybackControl::stop()
{
    Playback idle;
    idle.viewing = state().viewing;
    setState(idle);
}

const state::NotifierProvider<PlaybackControl> playbackProvider("playback");

} // namespace kivo::shell
