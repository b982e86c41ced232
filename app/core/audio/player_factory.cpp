/*
 * Chooses the player behind each sound: a cue gets a player on the factory's shared mixer, and
 * every other kind gets a media player of its own.
 */
#include "player_factory.h"

#include "cue_mixer.h"
#include "media_player.h"

namespace kivo::audio {

QUrl assetUrl(const QString& relative)
{
    return QUrl(QStringLiteral("qrc:/kivo/assets/") + relative);
}

QtPlayerFactory::QtPlayerFactory()
    : m_mixer(std::make_unique<CueMixer>())
{
}

// Defined here, where CueMixer is a complete type, as the unique_ptr needs to delete it.
QtPlayerFactory::~QtPlayerFactory() = default;

std::unique_ptr<AudioPlayer> QtPlayerFactory::create(PlayerKind kind)
{
    if (kind == PlayerKind::cue)
        return std::make_unique<CuePlayer>(*m_mixer);
    return std::make_unique<MediaPlayer>();
}

const state::Provider<std::shared_ptr<PlayerFactory>> playerFactoryProvider("playerFactory", [](state::Ref&) {
    return std::shared_ptr<PlayerFactory>(std::make_shared<QtPlayerFactory>());
});

} // namespace kivo::audio
