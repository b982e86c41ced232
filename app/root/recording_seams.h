#pragma once
// The shell's "now playing" capsule follows the one recording engine: the shell may not know
// the call history, so the root gives it a controller that mirrors the engine's state and hands
// its toggle and stop to the engine.
#include "core/state/container.h"
#include "features/shell/now_playing.h"

namespace kivo::root {

class RecordingFollower : public shell::PlaybackControl {
public:
    shell::Playback build(state::Ref& ref) override;
    void toggle() override;
    void stop() override;

private:
    state::Container* m_container = nullptr;
};

// Puts the follower in the place of the shell's idle controller, and gives the recording sheet
// the history's reading of which of our numbers a call concerned.
void bindRecordingSeams(state::Container& container);

} // namespace kivo::root
