#pragma once
// The players of the running app, and the seam tests replace with their fake.
#include "audio_player.h"
#include "core/state/container.h"

#include <memory>

namespace kivo::audio {

class CueMixer;

// Cue players share one mixer; media players are Qt Multimedia players.
class QtPlayerFactory : public PlayerFactory {
public:
    QtPlayerFactory();
    ~QtPlayerFactory() override;
    std::unique_ptr<AudioPlayer> create(PlayerKind kind) override;

private:
    std::unique_ptr<CueMixer> m_mixer;
};

extern const state::Provider<std::shared_ptr<PlayerFactory>> playerFactoryProvider;

} // namespace kivo::audio
