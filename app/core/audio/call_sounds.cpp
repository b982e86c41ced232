/*
 * Keeps the looping call sound and the repeating call-waiting cue in step with the calls.
 * callSoundsProvider applies the shown call once when it is built and then listens to
 * callViewsProvider. Each change goes to CallSoundPlayer, which ignores a sound it already plays,
 * and reaches WaitingCue only when the id of the waiting call differs from the last one seen.
 */
#include "call_sounds.h"

#include "player_factory.h"
#include "sound_providers.h"

namespace kivo::audio {

CallSoundPlayer::CallSoundPlayer(std::unique_ptr<AudioPlayer> player, std::shared_ptr<KivoSounds> sounds)
    : m_player(std::move(player))
    , m_sounds(std::move(sounds))
{
}

CallSoundPlayer::~CallSoundPlayer()
{
    m_player->stop();
}

void CallSoundPlayer::play(CallSound sound)
{
    if (sound == m_current)
        return;
    // Recorded for none as well, so that the same sound asked for after a silence starts again.
    m_current = sound;
    m_player->stop();
    if (sound == CallSound::none)
        return;
    m_player->setReleaseMode(ReleaseMode::loop);
    m_player->setSource(assetUrl(sound == CallSound::ringtone ? ringtoneAsset(m_sounds->settings().ringtone)
                                                              : QStringLiteral("sounds/ringback.wav")));
    m_player->play();
}

namespace {

// Plays the call-waiting cue now and every period after, until dropped.
class WaitingCue {
public:
    WaitingCue(std::shared_ptr<KivoSounds> sounds, std::shared_ptr<state::Clock> clock)
        : m_sounds(std::move(sounds)), m_clock(std::move(clock))
    {
    }
    // A new id drops the old timer and beats at once, so the period counts from the arrival of
    // that call; no id just ends the beat.
    void follow(const std::optional<QString>& ringingId)
    {
        if (ringingId == m_id)
            return;
        m_id = ringingId;
        m_timer.reset();
        if (m_id)
            beat();
    }

private:
    void beat()
    {
        m_sounds->play(QStringLiteral("kivo_call_waiting"));
        // Each beat arms the next one, which puts the cues at 0, 4000, 8000 ms and so on.
        m_timer = m_clock->after(callWaitingPeriod, [this] { beat(); });
    }
    std::shared_ptr<KivoSounds> m_sounds;
    std::shared_ptr<state::Clock> m_clock;
    std::optional<QString> m_id;
    std::shared_ptr<state::Timer> m_timer;
};

} // namespace

const state::Provider<int> callSoundsProvider("callSounds", [](state::Ref& ref) {
    std::shared_ptr<KivoSounds> sounds = ref.read(kivoSoundsProvider);
    auto player = std::make_shared<CallSoundPlayer>(ref.read(playerFactoryProvider)->create(PlayerKind::media), sounds);
    const CallViews now = ref.read(callViewsProvider);
    player->play(callSoundFor(now.shown));

    // The cue starts only for a call that begins to ring beside the shown one from now on.
    auto waiting = std::make_shared<WaitingCue>(sounds, ref.read(state::clockProvider));
    // Shared because the listener both compares and updates the id, and a value captured by a
    // lambda that is not mutable could not be assigned.
    auto waitingId = std::make_shared<std::optional<QString>>(waitingCallId(now.others));
    ref.listen(callViewsProvider, [player, waiting, waitingId](const CallViews& views) {
        player->play(callSoundFor(views.shown));
        const std::optional<QString> id = waitingCallId(views.others);
        if (id != *waitingId) {
            *waitingId = id;
            waiting->follow(id);
        }
    });
    // The listener owns the player and the cue: both go when the provider is disposed.
    return 0;
});

} // namespace kivo::audio
