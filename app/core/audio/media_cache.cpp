#include "media_cache.h"

#include "core/session/session_providers.h"
#include "core/state/private_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kivo::audio {

MediaCache::MediaCache(QString folder)
    : m_folder(std::move(folder))
{
}

QString MediaCache::safeName(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '_' || u == '-';
        if (!ok)
            c = QLatin1Char('_');
    }
    return out;
}

QString MediaCache::folder() const
{
    if (m_folder.isEmpty() || !state::makePrivateFolder(m_folder).isEmpty())
        return {};
    // Also when it existed before with wider rights.
    if (!QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return {};
    return m_folder;
}

QString MediaCache::file(const QString& name) const
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

QString MediaCache::clipFile(const QString& clipId) const
{
    return file(QStringLiteral("kivo-%1.wav").arg(safeName(clipId)));
}

QString MediaCache::recordingFile(const QString& callId, const QString& channel) const
{
    return file(QStringLiteral("kivo-rec-%1-%2.wav").arg(safeName(callId), safeName(channel)));
}

void MediaCache::dropClips(const QString& idPrefix) const
{
    if (m_folder.isEmpty())
        return;
    QDir dir(m_folder);
    const QString start = QStringLiteral("kivo-") + safeName(idPrefix);
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.startsWith(start) && !name.startsWith(QLatin1String("kivo-rec-")) && name.endsWith(QLatin1String(".wav")))
            dir.remove(name);
}

void MediaCache::clear() const
{
    if (m_folder.isEmpty())
        return;
    QDir dir(m_folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

const state::Provider<QString> mediaCacheFolderProvider("mediaCacheFolder", [](state::Ref&) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/media");
});

const state::Provider<std::shared_ptr<MediaCache>> mediaCacheProvider("mediaCache", [](state::Ref& ref) {
    auto cache = std::make_shared<MediaCache>(ref.read(mediaCacheFolderProvider));
    ref.listen(session::apiProvider, [cache](const std::shared_ptr<api::KivoApi>& api) {
        if (!api)
            cache->clear();
    });
    return cache;
});

} // namespace kivo::audio
