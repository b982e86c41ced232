#pragma once
// Plays one short server clip at a time (a voicemail greeting): downloaded once into our
// private cache, played from the file, its progress published for the views.
#include "audio_player.h"
#include "media_cache.h"
#include "core/api/kivo_api.h"
#include "core/state/container.h"

#include <QString>
#include <memory>
#include <optional>

namespace kivo::audio {

struct ClipState {
    std::optional<QString> clipId; // the clip loading or playing
    bool loading = false;
    bool playing = false;
    milliseconds position{0};
    milliseconds duration{0};
    std::optional<QString> error; // the last failure, shown by the view

    // Keeps the clip id, loading and playing; drops the error.
    ClipState copyWith(std::optional<milliseconds> position = {}, std::optional<milliseconds> duration = {}) const;
    bool operator==(const ClipState&) const = default;
};

class ClipPlayer : public state::Notifier<ClipState> {
public:
    ~ClipPlayer() override;
    ClipState build(state::Ref& ref) override;

    // Stops the current clip, or opens another.
    void toggle(const QString& id, const QString& path);
    // Fetches (once) and plays the clip `id` whose audio the server serves at `path`.
    void open(const QString& id, const QString& path);
    void stop();
    // Forgets the cached files of clips whose id starts with `idPrefix`, so they are fetched
    // again next time (the greetings do this when they reload).
    void dropCached(const QString& idPrefix);

private:
    void fail(const QString& message);

    state::Container* m_container = nullptr;
    std::unique_ptr<AudioPlayer> m_player;
};

extern const state::NotifierProvider<ClipPlayer> clipPlayerProvider;

// The local file of clip `id`: the cached one, or else the audio at `path` downloaded into the
// cache (renamed into place once complete, so a partial download is never taken for a clip).
struct ClipFile {
    QString file;
    bool downloaded = false;
};
void fetchClip(const std::shared_ptr<api::KivoApi>& api, MediaCache& cache, const QString& id,
               const QString& path, api::ApiCallback<ClipFile> done);

} // namespace kivo::audio
