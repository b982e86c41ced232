#pragma once
// The interface sounds inside the state container: the one KivoSounds of the run, the sound
// settings controller, and the listener that turns changes of the shown call and of the
// voicemail into cues.
#include "kivo_sounds.h"
#include "core/state/container.h"
#include "core/state/json_store.h"

#include <memory>

namespace kivo::audio {

// Made once, on first use, with the container's players and clock.
extern const state::Provider<std::shared_ptr<KivoSounds>> kivoSoundsProvider;

// sounds.json in the application support folder; tests override it with one in a temporary
// folder.
extern const state::Provider<std::shared_ptr<state::JsonStore>> soundsFileProvider;

class SoundSettingsController : public state::Notifier<SoundSettings> {
public:
    // The settings KivoSounds holds now; the file is read in the background and applied
    // when it has been read.
    SoundSettings build(state::Ref& ref) override;
    // Applies at once (every later sound obeys) and saves.
    void update(const SoundSettings& settings);

private:
    void apply(const SoundSettings& settings);
    std::shared_ptr<KivoSounds> m_sounds;
    std::shared_ptr<state::JsonStore> m_file;
};
extern const state::NotifierProvider<SoundSettingsController> soundSettingsProvider;

// No value: while it lives, the shown call's changes play their in-call cues and a growing
// number of unread voicemails chimes. Releases the cue players when disposed.
extern const state::Provider<int> soundEventsProvider;

} // namespace kivo::audio
