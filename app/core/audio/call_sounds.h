#pragma once
// The ringtone while the shown call rings in, the ringback while an outgoing call rings at the
// far end without tones of its own, and the call-waiting cue while a second call rings beside
// the shown one.
#include "call_view.h"
#include "kivo_sounds.h"
#include "core/state/container.h"

#include <memory>

namespace kivo::audio {

// One looping player and the sound it plays now.
class CallSoundPlayer {
public:
    CallSoundPlayer(std::unique_ptr<AudioPlayer> player, std::shared_ptr<KivoSounds> sounds);
    ~CallSoundPlayer();

    // Switches the loop to `sound`; asking for the sound that plays already changes nothing.
    // The ringtone is read from the settings now, so a ringtone chosen while a call rings
    // applies from the next call on.
    void play(CallSound sound);
    CallSound current() const { return m_current; }

private:
    std::unique_ptr<AudioPlayer> m_player;
    std::shared_ptr<KivoSounds> m_sounds;
    CallSound m_current = CallSound::none;
};

inline constexpr milliseconds callWaitingPeriod{4000};

// No value: watching it is what switches these sounds on.
extern const state::Provider<int> callSoundsProvider;

} // namespace kivo::audio
