/*
 * Fetches one clip at a time and plays it from a local file, publishing each step as a ClipState.
 * open() marks the clip as loading and asks fetchClip for the file; the answer either starts the
 * player or ends in fail(), and the player's signals then move the position or reset the state.
 * The clip id in the state ties this together, as an answer counts only while it names the same
 * clip. build() has to run first, because it sets the container and the player that the other
 * methods use.
 */
#include "clip_player.h"

#include "media_cache.h"
#include "player_factory.h"
#include "core/session/session_providers.h"
#include "core/state/next_turn.h"

#include <QCoreApplication>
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
    // A repeated build keeps the player and its connections; connecting again would handle every
    // signal twice.
    if (!m_player) {
        m_player = ref.read(playerFactoryProvider)->create(PlayerKind::media);
        AudioPlayer* p = m_player.get();
        QObject::connect(p, &AudioPlayer::positionChanged, p, [this](milliseconds at) { setState(state().copyWith(at)); });
        QObject::connect(p, &AudioPlayer::durationChanged, p, [this](milliseconds d) { setState(state().copyWith({}, d)); });
        QObject::connect(p, &AudioPlayer::completed, p, [this] { setState(ClipState{}); });
        QObject::connect(p, &AudioPlayer::failed, p, [this](const QString& message) {
            // An error that arrives when no clip is open is ignored, so a stopped player leaves no
            // message behind.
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

// Leaves a state with the error but no clip id, so a toggle() of the same clip tries it again
// instead of stopping it.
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
    // Published before the fetch begins, since the answer is checked against this id.
    setState(loading);

    // The answer may come after this notifier is gone, so alive is tested before state() is
    // touched.
    fetchClip(m_container->read(session::apiProvider), *m_container->read(mediaCacheProvider), id, path,
              [this, id, alive = alive()](api::ApiResult<ClipFile> r) {
                  // Another clip was opened, or this one stopped, while it was fetched.
                  if (alive.expired() || state().clipId != id)
                      return;
                  if (!r) {
                      const api::ApiError& e = r.error();
                      return fail(e.isApi() ? e.message() : QStringLiteral("Could not play this clip (%1).").arg(e.message()));
                  }
                  m_player->setReleaseMode(ReleaseMode::stop);
                  m_player->setSource(QUrl::fromLocalFile(r.value().file));
                  ClipState playing;
                  playing.clipId = id;
                  playing.playing = true;
                  playing.duration = m_player->duration();
                  // Set before play(), so that a failure or an end signalled from within play()
                  // has the last word.
                  setState(playing);
                  m_player->play();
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

// The session is checked before the cache, so without one even a clip already on disk is refused.
// A cached file is answered without asking the server and is marked as not downloaded.
void fetchClip(const std::shared_ptr<api::KivoApi>& api, MediaCache& cache, const QString& id,
               const QString& path, api::ApiCallback<ClipFile> done)
{
    // Every answer comes from the event loop, as the client's own answers do.
    auto answer = [done](api::ApiResult<ClipFile> r) {
        state::deferToNextTurn(nullptr, [done, r] { done(r); });
    };
    if (!api)
        return answer(api::ApiError::api(api::KivoApiException(QStringLiteral("Signed out."))));
    const QString file = cache.clipFile(id);
    if (file.isEmpty())
        return answer(api::ApiError::client(QStringLiteral("no folder for audio files")));
    if (QFileInfo::exists(file)) {
        cache.touch(file);
        return answer(ClipFile{file, false});
    }
    cache.download(api, path, file, [done](api::ApiResult<QString> r) {
        if (!r)
            return done(r.error());
        done(ClipFile{r.value(), true});
    });
}

} // namespace kivo::audio
