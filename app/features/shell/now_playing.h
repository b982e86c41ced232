#pragma once
// The recording that goes on playing after the user left its full player, as the shell's
// "now playing" capsule shows it. The recording engine owns the players; until it is built
// the shell follows it through this one controller, which plays nothing.
#include "core/state/container.h"

#include <QString>
#include <optional>

namespace kivo::shell {

struct Playback {
    bool loaded = false;
    QString title;
    QString number;                          // the other party's, for their picture
    bool playing = false;
    double position = 0;                     // seconds
    std::optional<double> playerDuration;    // once the player knows the file's length
    std::optional<double> recordingDuration; // the call history's length of the call
    int viewing = 0;                         // full players on screen
    bool operator==(const Playback&) const = default;
};

// The player's length when known, else the history's, else zero.
double totalDuration(const Playback& p);
// What is left to hear, never below zero.
double remainingTime(const Playback& p);
// Position over the total, in 0..1; 0 without a total.
double progressOf(const Playback& p);
// Playing, or paused past its start.
bool underway(const Playback& p);
// The sidebar shows the capsule while playback is underway and no full player shows it.
inline bool capsuleShown(const Playback& p) { return underway(p) && p.viewing == 0; }
// The bottom bar's accessory also gives way to a call.
inline bool nowPlaying(bool callUp, const Playback& p) { return !callUp && capsuleShown(p); }

class PlaybackControl : public state::Notifier<Playback> {
public:
    Playback build(state::Ref&) override { return {}; }
    virtual void toggle();
    // Releases the recording; the count of full players stays.
    virtual void stop();
};
extern const state::NotifierProvider<PlaybackControl> playbackProvider;

} // namespace kivo::shell
