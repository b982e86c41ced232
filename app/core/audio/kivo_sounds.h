#pragma once
// The app's interface sounds: keypad clicks and tones, in-call cues, the notification chime
// and ringtone previews, all obeying the current sound settings.
//
// Each cue keeps a small pool of loaded players; a press rewinds and starts the next player of
// the pool, so fast typing overlaps instead of cutting itself off, and nothing is loaded at the
// moment of the press.
#include "audio_player.h"
#include "sound_settings.h"
#include "core/state/clock.h"

#include <map>
#include <QString>
#include <memory>
#include <vector>

namespace kivo::audio {

class KivoSounds {
public:
    static constexpr milliseconds previewLength{2600};

    KivoSounds(std::shared_ptr<PlayerFactory> players, std::shared_ptr<state::Clock> clock);
    ~KivoSounds();

    const SoundSettings& settings() const { return m_settings; }
    void setSettings(const SoundSettings& s) { m_settings = s; }

    // Plays the cue sounds/<name>.wav from its start on the next player of its pool, growing
    // the pool to `voices` players first. Never fails: a cue that cannot play is not heard.
    void play(const QString& name, int voices = 1);
    // The keypad sound of one key text ("0" to "9", "*", "#", or anything else).
    void key(const QString& key);
    void keyDelete();
    // An in-call cue, only while in-call sounds are on.
    void inCall(const QString& name);
    void notification();
    void previewRingtone(Ringtone ringtone);
    void stopRingtonePreview();
    // Releases every pooled player; pools fill again on use.
    void dispose();

    // For tests: how many players a pool holds.
    int poolSize(const QString& name) const;

private:
    std::shared_ptr<PlayerFactory> m_players;
    std::shared_ptr<state::Clock> m_clock;
    SoundSettings m_settings;
    std::map<QString, std::vector<std::unique_ptr<AudioPlayer>>> m_pools;
    std::map<QString, int> m_next; // kept across dispose, as the pools refill
    std::unique_ptr<AudioPlayer> m_preview;
    std::shared_ptr<state::Timer> m_previewTimer;
};

} // namespace kivo::audio
