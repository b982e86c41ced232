#pragma once
// A call's recording as loudness bars: each channel's file is fetched into the private media
// cache once (`recordingFile`) and decoded on a worker thread, never on the event loop.
#include "core/api/api_result.h"
#include "core/api/call_record.h"
#include "core/api/kivo_api.h"
#include "core/state/container.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace kivo::audio {
class MediaCache;
}

namespace kivo::recording {

// The key of one waveform: the call (by id) and the number of bars (52 slim, 110 full).
struct RecordingWave {
    api::CallRecord call;
    int bins = 0;

    bool operator==(const RecordingWave& o) const { return call.id == o.call.id && bins == o.bins; }
    bool operator<(const RecordingWave& o) const
    {
        return call.id != o.call.id ? call.id < o.call.id : bins < o.bins;
    }
};
size_t qHash(const RecordingWave& key, size_t seed = 0);

// Channel ("in", "out" or the one channel decoded) to its bars.
using WavePeaks = QHash<QString, QList<double>>;

// Kept while a view shows it: a call shown again decodes again from the cached file, and one
// whose download failed tries again. Signed out it is empty; a failed download fails the value.
extern const state::Family<RecordingWave, state::AsyncProvider<WavePeaks>> recordingWaveProvider;

// The local file of one channel of the call: reused when the cache already holds more than a
// header, else downloaded from the call's own audio path or its recording path.
void recordingFile(const std::shared_ptr<api::KivoApi>& api, audio::MediaCache& cache,
                   const api::CallRecord& call, const QString& channel, api::ApiCallback<QString> done);

} // namespace kivo::recording
