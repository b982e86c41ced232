/*
 * Names, keeps and discards downloaded audio in one folder. An id is spelled out as a file name,
 * or hashed when that gets too long, so the same id leads to the same file without an index. A
 * finished download is marked as used, then the folder is trimmed, least recently used first; that
 * order lives in memory, and file times order what this run has not used. clear() cuts off running
 * downloads and empties the folder, and the cache's provider calls it when a session ends.
 */
#include "media_cache.h"

#include "core/api/kivo_api.h"
#include "core/session/session_providers.h"
#include "core/state/private_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>

namespace kivo::audio {

using namespace Qt::Literals::StringLiterals;

namespace {

// Far below the 255 bytes a file name may have, with room for the temporary file's ending.
constexpr qsizetype longestName = 200;

// A name made by fileNamePart never holds "__", so a hashed name cannot equal another.
QString hashed(const QString& prefix, const QString& key)
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    return prefix + "__"_L1 + QString::fromLatin1(hash.toHex().left(40)) + ".wav"_L1;
}

QString named(const QString& prefix, const QString& key)
{
    const QString name = prefix + key + ".wav"_L1;
    // The key is plain ASCII by now, so characters count as bytes. A clip's name adds nine to its
    // key: 38 slashes, spelled out as 190 characters, make 199 and stay, while 39 make 204 and are
    // hashed.
    return name.size() <= longestName ? name : hashed(prefix, key);
}

} // namespace

MediaCache::MediaCache(QString folder, qint64 limitBytes)
    : m_folder(std::move(folder))
    , m_limit(limitBytes)
    , m_downloads(std::make_unique<QObject>())
{
}

MediaCache::~MediaCache() = default;

QString MediaCache::fileNamePart(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // "a-b" becomes "a_002Db". "_" is spelled out as well, so one in the result starts a code,
        // and "/" becomes "_002F", so an id cannot point into another folder.
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.')
            out += c;
        else
            out += u'_' + QString::number(u, 16).toUpper().rightJustified(4, u'0');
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
    return file(named(u"kivo-"_s, fileNamePart(clipId)));
}

QString MediaCache::recordingFile(const QString& callId, const QString& channel) const
{
    // "-" is written out inside each part, so the one between them says where the call id ends.
    return file(named(u"kivo-rec-"_s, fileNamePart(callId) + u'-' + fileNamePart(channel)));
}

void MediaCache::download(const std::shared_ptr<api::KivoApi>& api, const QString& path, const QString& file,
                          api::ApiCallback<QString> done)
{
    // The scope lives with this cache: while it does, so does the cache.
    api->downloadAudio(path, file, [this, scope = QPointer<QObject>(m_downloads.get()), done](api::ApiResult<QString> r) {
        // A null scope means that clear() or the destructor has run, and `this` may be gone;
        // done() needs no member, so it is still called.
        if (r && scope) {
            touch(r.value());
            trim(r.value());
        }
        done(r);
    }, m_downloads.get());
}

void MediaCache::touch(const QString& file) const
{
    m_used.insert(QFileInfo(file).fileName(), ++m_uses);
}

void MediaCache::trim(const QString& keep) const
{
    if (m_folder.isEmpty())
        return;
    // Oldest on disk first. The stable sort keeps this order among files missing from m_used,
    // which count as 0 and so come before the used ones, numbered from 1.
    QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    std::stable_sort(files.begin(), files.end(), [this](const QFileInfo& a, const QFileInfo& b) {
        return m_used.value(a.fileName(), 0) < m_used.value(b.fileName(), 0);
    });
    qint64 total = 0;
    for (const QFileInfo& f : files)
        total += f.size();
    const QString kept = QFileInfo(keep).fileName();
    // With a limit of 100, an unused A of 40, then B of 50 and the kept C of 30 make 120: A goes,
    // 80 remain and B stays. A kept file that is larger than the limit leaves the folder above it.
    for (const QFileInfo& f : files) {
        if (total <= m_limit)
            break;
        if (f.fileName() == kept)
            continue;
        if (QFile::remove(f.absoluteFilePath())) {
            total -= f.size();
            m_used.remove(f.fileName());
        }
    }
}

void MediaCache::dropClips(const QString& idPrefix) const
{
    if (m_folder.isEmpty())
        return;
    QDir dir(m_folder);
    const QString start = u"kivo-"_s + fileNamePart(idPrefix);
    for (const QString& name : dir.entryList(QDir::Files)) {
        // A clip id's own "-" is spelled out, so no clip name begins like a recording's. Spelling
        // keeps prefixes: "ab" drops kivo-ab.wav and kivo-abc.wav, and an empty prefix drops every
        // clip.
        if (!name.endsWith(".wav"_L1) || name.startsWith("kivo-rec-"_L1))
            continue;
        if (name.startsWith(start) || name.startsWith("kivo-__"_L1))
            dir.remove(name);
    }
}

void MediaCache::clear()
{
    // Downloads under way stop first, so none lands after the folder has been emptied.
    m_downloads = std::make_unique<QObject>();
    m_used.clear();
    if (m_folder.isEmpty())
        return;
    QDir dir(m_folder);
    // Hidden files go too, which trim() and dropClips() pass over.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

const state::Provider<QString> mediaCacheFolderProvider("mediaCacheFolder", [](state::Ref&) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // An empty base must stay empty, or the folder would become /media at the root of the file
    // system.
    return base.isEmpty() ? QString() : base + QStringLiteral("/media");
});

const state::Provider<qint64> mediaCacheLimitProvider("mediaCacheLimit", [](state::Ref&) { return MediaCache::defaultLimit; });

const state::Provider<std::shared_ptr<MediaCache>> mediaCacheProvider("mediaCache", [](state::Ref& ref) {
    auto cache = std::make_shared<MediaCache>(ref.read(mediaCacheFolderProvider), ref.read(mediaCacheLimitProvider));
    // Whatever ends a session (a sign-out, or another session in its place) empties the cache.
    auto hadSession = std::make_shared<bool>(ref.read(session::apiProvider) != nullptr);
    ref.listen(session::apiProvider, [cache, hadSession](const std::shared_ptr<api::KivoApi>& api) {
        // Going from no session to one clears nothing; going from one to another, or to none,
        // does. The flag starts from the session present when the cache is built, so the end of
        // that one counts as well.
        if (*hadSession)
            cache->clear();
        *hadSession = api != nullptr;
    });
    return cache;
});

} // namespace kivo::audio
