#pragma once
// Our private folder for downloaded audio (clips, recordings): 0700 under the user's cache
// folder, never predictable names in the shared temporary folder. It is emptied when the
// session ends, so one user's audio never waits on disk for the next.
#include "core/state/container.h"

#include <QString>
#include <memory>

namespace kivo::audio {

class MediaCache {
public:
    // `folder` empty: there is nowhere to keep files; every path is empty.
    explicit MediaCache(QString folder);

    // The folder, created with mode 0700 when needed; empty when it cannot be made.
    QString folder() const;
    // "<folder>/kivo-<safe id>.wav" for a clip.
    QString clipFile(const QString& clipId) const;
    // "<folder>/kivo-rec-<call id>-<channel>.wav" for a downloaded recording.
    QString recordingFile(const QString& callId, const QString& channel) const;
    // Deletes the cached files of clips whose id starts with `idPrefix`.
    void dropClips(const QString& idPrefix) const;
    void clear() const;

    // Every character outside A-Z, a-z, 0-9, ".", "_" and "-" becomes "_".
    static QString safeName(const QString& text);

private:
    QString file(const QString& name) const;
    QString m_folder;
};

// "<the user's cache folder>/media"; tests override it with a temporary folder.
extern const state::Provider<QString> mediaCacheFolderProvider;
// The cache of the running app; emptied whenever the session ends.
extern const state::Provider<std::shared_ptr<MediaCache>> mediaCacheProvider;

} // namespace kivo::audio
