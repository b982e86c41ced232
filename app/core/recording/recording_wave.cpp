/*
 * Fetches a call's channels one by one and turns each file into bars. The provider fills a WaveJob
 * and starts next(), which takes a channel, gets its file through recordingFile, decodes it on a
 * worker and calls itself again from the watcher's signal. When no channel is left, the collected
 * peaks go to the resolver.
 */
#include "recording_wave.h"

#include "recording_rules.h"
#include "wave_peaks.h"
#include "core/audio/media_cache.h"
#include "core/session/session_providers.h"
#include "core/state/next_turn.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace kivo::recording {

size_t qHash(const RecordingWave& key, size_t seed)
{
    // Hashes just the two fields that operator== compares, so equal keys hash alike even when the
    // rest of their call records differs.
    return qHashMulti(seed, key.call.id, key.bins);
}

void recordingFile(const std::shared_ptr<api::KivoApi>& api, audio::MediaCache& cache,
                   const api::CallRecord& call, const QString& channel, api::ApiCallback<QString> done)
{
    // Every answer comes from a later turn of the event loop, as the client's own answers do.
    auto answer = [done](api::ApiResult<QString> r) { state::deferToNextTurn(nullptr, [done, r] { done(r); }); };
    if (!api)
        return answer(api::ApiError::api(api::KivoApiException(QStringLiteral("Not signed in."))));
    const QString file = cache.recordingFile(call.id, channel);
    if (file.isEmpty())
        return answer(api::ApiError::client(QStringLiteral("no folder for audio files")));
    // A plain WAV header takes 44 bytes, so a file of that size or less holds no samples. A
    // missing file has size 0 and takes the same path to the download.
    if (QFileInfo(file).size() > 44) {
        cache.touch(file);
        return answer(file);
    }
    cache.download(api, call.audioPath.value_or(api::KivoApi::recordingAudioPath(call.id, channel)), file, done);
}

namespace {

struct WaveJob : std::enable_shared_from_this<WaveJob> {
    std::shared_ptr<api::KivoApi> api;
    std::shared_ptr<audio::MediaCache> cache;
    api::CallRecord call;
    int bins = 0;
    QStringList channels;
    WavePeaks peaks;
    state::Resolver<WavePeaks> done;

    WaveJob(state::Resolver<WavePeaks> d) : done(std::move(d)) {}

    // One channel after the other: fetch, then decode on a worker.
    void next()
    {
        if (done.stale())
            return;
        if (channels.isEmpty())
            return done(peaks);
        const QString channel = channels.takeFirst();
        // The callbacks hold the job through shared_from_this. The provider's own pointer ends
        // with its function, so without this the job would be gone before the file arrives.
        recordingFile(api, *cache, call, channel, [self = shared_from_this(), channel](api::ApiResult<QString> r) {
            if (!r)
                return self->done.fail(std::make_exception_ptr(
                    r.error().isApi() ? r.error().exception() : api::KivoApiException(r.error().message())));
            auto* watcher = new QFutureWatcher<std::optional<QList<double>>>();
            QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [self, watcher, channel] {
                const std::optional<QList<double>> bars = watcher->result();
                watcher->deleteLater();
                // A file that cannot be decoded only leaves its channel out of the map, and the
                // next channel still gets its turn. A failed download ends the whole job above.
                if (bars)
                    self->peaks.insert(channel, *bars);
                self->next();
            });
            watcher->setFuture(QtConcurrent::run(wavePeaksOfFile, r.value(), self->bins));
        });
    }
};

} // namespace

const state::Family<RecordingWave, state::AsyncProvider<WavePeaks>> recordingWaveProvider =
    state::asyncFamily<RecordingWave, WavePeaks>(
        QStringLiteral("recordingWave"),
        [](state::Ref& ref, const RecordingWave& key, state::Resolver<WavePeaks> done) {
            auto api = ref.watch(session::apiProvider);
            if (!api)
                return done(WavePeaks{});
            auto job = std::make_shared<WaveJob>(done);
            job->api = api;
            job->cache = ref.read(audio::mediaCacheProvider);
            job->call = key.call;
            job->bins = key.bins;
            job->channels = waveChannels(key.call);
            job->next();
        });

} // namespace kivo::recording
