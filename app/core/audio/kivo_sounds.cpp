/*
 * Plays cues from pools of loaded players and a ringtone preview from a player of its own. The
 * keypad, in-call and notification calls choose a cue name and a voice count and go through
 * play(), which fills the pool, takes its players in turn and starts one. The preview lives apart
 * from the pools: its timer or a stop ends it, and dispose() leaves it alone.
 */
#include "kivo_sounds.h"

namespace kivo::audio {

KivoSounds::KivoSounds(std::shared_ptr<PlayerFactory> players, std::shared_ptr<state::Clock> clock)
    : m_players(std::move(players))
    , m_clock(std::move(clock))
{
}

KivoSounds::~KivoSounds() = default;

void KivoSounds::play(const QString& name, int voices)
{
    auto& pool = m_pools[name];
    while (int(pool.size()) < voices) {
        std::unique_ptr<AudioPlayer> p = m_players->create(PlayerKind::cue);
        p->setReleaseMode(ReleaseMode::stop);
        p->setSource(assetUrl(QStringLiteral("sounds/%1.wav").arg(name)));
        pool.push_back(std::move(p));
    }
    // A new pool asked for zero voices stays empty, and the remainder below would divide by zero.
    if (pool.empty())
        return;
    int& next = m_next[name];
    // The stored number is wrapped only here: three players go 0, 1, 2, then 3 % 3 = 0. This also
    // fits a pool that refills smaller after dispose().
    const int index = next % int(pool.size());
    next = index + 1;
    AudioPlayer& player = *pool[size_t(index)];
    player.seek(milliseconds(0));
    player.play();
}

void KivoSounds::key(const QString& key)
{
    switch (m_settings.keypad) {
    case KeypadSounds::off:
        return;
    case KeypadSounds::tap:
        return play(QStringLiteral("kivo_key_tap"), 3);
    case KeypadSounds::tones:
        break;
    }
    // Only these texts have a tone: "7" plays kivo_key_7, while "12" or an empty text is silent in
    // this mode, though the tap above sounds for them too.
    if (key == QLatin1String("*"))
        play(QStringLiteral("kivo_key_star"), 2);
    else if (key == QLatin1String("#"))
        play(QStringLiteral("kivo_key_hash"), 2);
    else if (key.size() == 1 && key[0] >= QLatin1Char('0') && key[0] <= QLatin1Char('9'))
        play(QStringLiteral("kivo_key_") + key, 2);
}

void KivoSounds::keyDelete()
{
    if (m_settings.keypad != KeypadSounds::off)
        play(QStringLiteral("kivo_key_delete"), 2);
}

void KivoSounds::inCall(const QString& name)
{
    if (m_settings.inCall)
        play(name);
}

void KivoSounds::notification()
{
    play(QStringLiteral("kivo_notification_in_app"));
}

void KivoSounds::previewRingtone(Ringtone ringtone)
{
    m_previewTimer.reset();
    m_preview.reset();
    m_preview = m_players->create(PlayerKind::media);
    AudioPlayer* player = m_preview.get();
    player->setSource(assetUrl(ringtoneAsset(ringtone)));
    player->play();
    // Only this preview's own timer may stop it; a newer preview replaced both.
    m_previewTimer = m_clock->after(previewLength, [this, player] {
        if (m_preview.get() == player)
            player->stop();
    });
}

void KivoSounds::stopRingtonePreview()
{
    m_previewTimer.reset();
    // Ownership moves out first, so m_preview is already empty while stop() runs, and a second
    // call does nothing.
    if (std::unique_ptr<AudioPlayer> p = std::move(m_preview))
        p->stop();
}

void KivoSounds::dispose()
{
    m_pools.clear();
}

int KivoSounds::poolSize(const QString& name) const
{
    auto it = m_pools.find(name);
    return it == m_pools.end() ? 0 : int(it->second.size());
}

} // namespace kivo::audio
