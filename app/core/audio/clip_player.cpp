#include "clip_player.h"

#include "media_cache.h"
#include "player_factory.h"
#include "core/session/session_providers.h"

#include <QFile>
#include <QFileInfo>

namespace kivo::audio {

ClipState ClipState::copyWith(std::optional<milliseconds> p, std::optional<milliseconds> d) const
{
    return ClipState{clipId, loading, playing, p.value_or(position), d.value_or(duration), std::nullopt};
}

ClipPlayer::~ClipPlayer() = default;

ClipState ClipPlayer::build(state::Ref& ref)
{
    m_container = &ref.container();
    if (!m_player) {
        m_player = ref.read(playerFactoryProvider)->create(PlayerKind::media);
        AudioPlayer* p = m_player.get();
        QObject::connect(p, &AudioPlayer::positionChanged, p, [this](milliseconds at) { setState(state().copyWith(at)); });
        QObject::connect(p, &AudioPlayer::durationChanged, p, [this](milliseconds d) { setState(state().copyWith({}, d)); });
        QObject::connect(p, &AudioPlayer::completed, p, [this] { setState(ClipState{}); });
        QObject::connect(p, &AudioPlayer::failed, p, [this](const QString& message) {
            if (state().clipId)
                fail(QStringLiteral("Could not play this clip (%1).").arg(message));
        });
    }
    // A download in flight is abandoned with its session, so no clip stays marked as loading.
    ref.listen(session::apiProvider, [this](const std::shared_ptr<api::KivoApi>&) {
        if (state().clipId)
            stop();
    });
    return ClipState{};
}

void ClipPlayer::toggle(const QString& id, const QString& path)
{
    if (state().clipId == id)
        stop();
    else
        open(id, path);
}

void ClipPlayer::fail(const QString& message)
{
    m_player->stop();
    ClipState s;
    s.error = message;
    setState(s);
}

void ClipPlayer::open(const QString& id, const QString& path)
{
    m_player->stop();
    ClipState loading;
    loading.clipId = id;
    loading.loading = true;
    setState(loading);

    auto play = [this, id](const QString& file) {
        if (state().clipId != id)
            return; // another clip was opened, or this one stopped, while it downloaded
        m_player->setReleaseMode(ReleaseMode::stop);
        m_player->setSource(QUrl::fromLocalFile(file));
        ClipState playing;
        playing.clipId = id;
        playing.playing = true;
        playing.duration = m_player->duration();
        setState(playing);
        m_player->play();
    };

    const std::shared_ptr<api::KivoApi> client = m_container->read(session::apiProvider);
    if (!client)
        return fail(QStringLiteral("Signed out."));
    const QString file = m_container->read(mediaCacheProvider)->clipFile(id);
    if (file.isEmpty())
        return fail(QStringLiteral("Could not play this clip (%1).").arg(QStringLiteral("no folder for audio files")));
    if (QFileInfo::exists(file))
        return play(file);
    client->downloadAudio(path, file, [this, id, play, alive = alive()](api::ApiResult<QString> r) {
        if (alive.expired() || state().clipId != id)
            return;
        if (!r) {
            const api::ApiError& e = r.error();
            return fail(e.isApi() ? e.message() : QStringLiteral("Could not play this clip (%1).").arg(e.message()));
        }
        QFile::setPermissions(r.value(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        play(r.value());
    });
}

void ClipPlayer::stop()
{
    m_player->stop();
    setState(ClipState{});
}

void ClipPlayer::dropCached(const QString& idPrefix)
{
    m_container->read(mediaCacheProvider)->dropClips(idPrefix);
}

const state::NotifierProvider<ClipPlayer> clipPlayerProvider("clipPlayer");

} // namespace kivo::audio
