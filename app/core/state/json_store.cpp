/*
 * Puts the reads, writes and updates of one JSON file in a queue and runs them one at a time on a
 * pool thread, so a read sees the writes asked for before it. Each job does its file work there
 * and returns a function, which the watcher's finished signal runs on the store's thread before
 * the next job starts. Jobs carry their own copy of the path and do not touch the store.
 */
#include "json_store.h"

#include "core/state/private_file.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QtConcurrent>

namespace kivo::state {

QString appDataFile(const QString& name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty path is passed on as it is: readText() then gives no bytes and writeText() an error
    // text.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

JsonStore::JsonStore(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

// What was asked is written even when its owner goes first (sign-out, quit, a rebuilt
// provider): the job under way is waited for and the queued ones run here, in order, so the
// file ends as the last write left it and no later reader sees an older one.
JsonStore::~JsonStore()
{
    if (m_current)
        m_current->waitForFinished();
    // Only the file work is done; the returned functions are dropped, so no done callback runs
    // from here.
    for (Job& job : m_queue)
        job.work();
    m_queue.clear();
}

QByteArray JsonStore::readText(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::optional<QJsonDocument> JsonStore::readDocument(const QString& path)
{
    const QByteArray text = readText(path);
    // A missing, unreadable or empty file gives the same answer as malformed JSON.
    if (text.isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc;
}

std::optional<QJsonObject> JsonStore::readObject(const QString& path)
{
    const std::optional<QJsonDocument> doc = readDocument(path);
    if (!doc || !doc->isObject())
        return std::nullopt;
    return doc->object();
}

// Returns an error text, or an empty string once written, which update() relies on.
QString JsonStore::writeText(const QString& path, const QByteArray& json)
{
    if (path.isEmpty())
        return QStringLiteral("There is no folder to keep the file in");
    return writeFileAtomically(path, json);
}

QString JsonStore::writeObject(const QString& path, const QJsonObject& object)
{
    return writeText(path, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void JsonStore::read(std::function<void(std::optional<QJsonDocument>)> done)
{
    enqueue(Job{[path = m_path, done = std::move(done)]() -> std::function<void()> {
        // The capture reads and parses the file while still on the pool thread; only done waits
        // for the store's thread.
        return [doc = readDocument(path), done] {
            if (done)
                done(doc);
        };
    }, std::nullopt});
}

void JsonStore::write(const QJsonDocument& document)
{
    QByteArray bytes = document.toJson(QJsonDocument::Compact);
    // A newer write replaces one still waiting at the end of the queue: with A running and B
    // waiting, C takes B's place and only A and C reach the disk. After B and then a read, C gets
    // its own job, so the read still finds B.
    if (!m_queue.empty() && m_queue.back().plainWrite) {
        m_queue.back().plainWrite = bytes;
        m_queue.back().work = [path = m_path, bytes]() -> std::function<void()> {
            writeText(path, bytes);
            return {};
        };
        // A waiting job means another is running, and its end will start this one.
        return;
    }
    enqueue(Job{[path = m_path, bytes]() -> std::function<void()> {
        writeText(path, bytes);
        return {};
    }, bytes});
}

void JsonStore::update(std::function<std::optional<QByteArray>(const QByteArray&)> change,
    std::function<void(const QByteArray&)> done)
{
    // Reading, changing and writing form one job, so no other job of this store comes between. The
    // change function runs on the pool thread.
    enqueue(Job{[path = m_path, change = std::move(change), done = std::move(done)]() -> std::function<void()> {
        QByteArray text = readText(path);
        if (!path.isEmpty()) {
            // done gets the new text only if it was written; with no change or a failed write it
            // gets the text as read.
            if (std::optional<QByteArray> next = change(text); next && writeText(path, *next).isEmpty())
                text = *next;
        }
        return [text, done] {
            if (done)
                done(text);
        };
    }, std::nullopt});
}

void JsonStore::enqueue(Job job)
{
    m_queue.push_back(std::move(job));
    if (!m_running)
        runNext();
}

void JsonStore::runNext()
{
    if (m_queue.empty()) {
        // Cleared before the signal, so a slot that asks for new work starts it at once.
        m_running = false;
        Q_EMIT idle();
        return;
    }
    m_running = true;
    Job job = std::move(m_queue.front());
    m_queue.pop_front();
    using Then = std::function<void()>;
    auto* watcher = new QFutureWatcher<Then>(this);
    m_current = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const Then then = watcher->result();
        m_current = nullptr;
        watcher->deleteLater();
        // m_running is still true here, so jobs asked for by the callback join the queue instead
        // of running beside another.
        if (then)
            then();
        runNext();
    });
    // Set after connecting, so a job that ends quickly cannot finish unnoticed.
    watcher->setFuture(QtConcurrent::run(std::move(job.work)));
}

} // namespace kivo::state
