#pragma once
// Our private folder for downloaded audio (clips, recordings): 0700 under the user's cache
// folder, never predictable names in the shared temporary folder. It is emptied when the
// session ends, so one user's audio never waits on disk for the next, and a download still
// running then stops without writing. Within a session it keeps to a size limit by dropping
// the files used longest ago.
#include "core/api/api_result.h"
#include "core/state/container.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

namespace kivo::api {
class KivoApi;
}

namespace kivo::audio {

class MediaCache {
public:
    static constexpr qint64 defaultLimit = qint64(512) << 20;

    // `folder` empty: there is nowhere to keep files; every path is empty.
    explicit MediaCache(QString folder, qint64 limitBytes = defaultLimit);
    ~MediaCache();

    // The folder, created with mode 0700 when needed; empty when it cannot be made.
    QString folder() const;
    // "<folder>/kivo-<clip id>.wav" for a clip and "<folder>/kivo-rec-<call id>-<channel>.wav"
    // for a recording, each part written by fileNamePart; a key too long for a file name is
    // named by its hash instead. Two different keys never share a file.
    QString clipFile(const QString& clipId) const;
    QString recordingFile(const QString& callId, const QString& channel) const;

    // Downloads the audio at `path` into `file` (a file of this cache), streamed to disk as it
    // arrives. Stops without writing when the cache is emptied first (answering "Signed out.");
    // once written, the files used longest ago go until the cache is within its limit.
    void download(const std::shared_ptr<api::KivoApi>& api, const QString& path, const QString& file,
                  api::ApiCallback<QString> done);
    // A cached file is used again: it is the last to go when the cache is over its limit.
    void touch(const QString& file) const;
    // Deletes the cached files of clips whose id starts with `idPrefix` (and those named by a
    // hash, whose ids are not known).
    void dropClips(const QString& idPrefix) const;
    // Deletes every file and stops the downloads under way.
    void clear();

    // Letters, digits and "." stay; every other UTF-16 unit becomes "_" and four hex digits.
    // Each character maps on its own and no mapping begins another, so different texts give
    // different names and a prefix of a text gives a prefix of its name.
    static QString fileNamePart(const QString& text);

private:
    QString file(const QString& name) const;
    // Drops the files used longest ago, but never `keep`, until the folder holds no more than the limit.
    void trim(const QString& keep) const;

    QString m_folder;
    qint64 m_limit;
    std::unique_ptr<QObject> m_downloads; // the scope of the downloads under way
    // When each file was last used, in this run: a file's time on disk is too coarse to order
    // uses a moment apart. Files it does not name (left by an earlier run) go first.
    mutable QHash<QString, quint64> m_used;
    mutable quint64 m_uses = 0;
};

// "<the user's cache folder>/media"; tests override it with a temporary folder.
extern const state::Provider<QString> mediaCacheFolderProvider;
// The largest the cache grows to; tests override it.
extern const state::Provider<qint64> mediaCacheLimitProvider;
// The cache of the running app; emptied whenever the session ends.
extern const state::Provider<std::shared_ptr<MediaCache>> mediaCacheProvider;

} // namespace kivo::audio
