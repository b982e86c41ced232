/*
 * Runs the reads and writes of one file as a queue of jobs, one at a time on a worker thread. Both
 * calls queue a job and start the queue if it stands still. When a job finishes, its result comes
 * back to the object's thread, the callback runs and the next job starts; an empty queue ends in
 * the idle signal.
 */
#include "json_file.h"

#include "core/state/private_file.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QtConcurrent>

namespace kivo::audio {

QString appDataFile(const QString& name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // QDir would take an empty folder for the current directory.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

JsonFile::JsonFile(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

JsonFile::~JsonFile() = default;

void JsonFile::read(std::function<void(std::optional<QJsonDocument>)> done)
{
    m_queue.push_back(Job{false, {}, std::move(done)});
    if (!m_running)
        runNext();
}

void JsonFile::write(const QJsonDocument& document)
{
    QByteArray bytes = document.toJson(QJsonDocument::Compact);
    // Only a write at the very end is replaced, so a read keeps its place: with write A, read,
    // write B waiting, the read still finds A.
    if (!m_queue.empty() && m_queue.back().isWrite)
        m_queue.back().bytes = std::move(bytes);
    else
        m_queue.push_back(Job{true, std::move(bytes), {}});
    if (!m_running)
        runNext();
}

void JsonFile::runNext()
{
    if (m_queue.empty()) {
        m_running = false;
        Q_EMIT idle();
        return;
    }
    m_running = true;
    Job job = std::move(m_queue.front());
    m_queue.pop_front();
    auto work = [path = m_path, isWrite = job.isWrite, bytes = job.bytes]() -> std::optional<QJsonDocument> {
        if (isWrite) {
            if (!path.isEmpty())
                state::writeFileAtomically(path, bytes);
            return std::nullopt;
        }
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QJsonParseError error;
        QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return doc;
    };
    auto* watcher = new QFutureWatcher<std::optional<QJsonDocument>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done = std::move(job.done)] {
        const std::optional<QJsonDocument> result = watcher->result();
        watcher->deleteLater();
        // m_running is still true here, so a read or write made by the callback only queues, and
        // runNext() below starts it.
        if (done)
            done(result);
        runNext();
    });
    // Set after connecting, so that a job which ends at once is still reported.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace kivo::audio
