#include "preference_store.h"

#include "core/state/private_file.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QtConcurrent>

namespace kivo::l10n {

PreferenceStore::PreferenceStore(QString folder, QString fileName, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_fileName(std::move(fileName))
{
}

PreferenceStore::~PreferenceStore() = default;

QString PreferenceStore::appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString PreferenceStore::filePath() const
{
    return hasLocation() ? QDir(m_folder).filePath(m_fileName) : QString();
}

OrderedJsonObject PreferenceStore::readFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return OrderedJsonObject::parse(file.readAll()).value_or(OrderedJsonObject{});
}

bool PreferenceStore::writeFile(const QString& path, const OrderedJsonObject& object)
{
    return !path.isEmpty() && state::writeFileAtomically(path, object.toCompactJson()).isEmpty();
}

void PreferenceStore::read(std::function<void(const OrderedJsonObject&)> done)
{
    const QString path = filePath();
    enqueue(Job{[path] { return readFile(path); }, std::move(done)});
}

void PreferenceStore::write(const OrderedJsonObject& pairs, std::function<void()> done)
{
    const QString path = filePath();
    auto work = [path, pairs] {
        if (path.isEmpty())
            return OrderedJsonObject{};
        OrderedJsonObject object = readFile(path);
        object.merge(pairs);
        writeFile(path, object);
        return object;
    };
    enqueue(Job{std::move(work), [done = std::move(done)](const OrderedJsonObject&) {
                    if (done)
                        done();
                }});
}

void PreferenceStore::enqueue(Job job)
{
    m_queue.push_back(std::move(job));
    if (!m_running)
        runNext();
}

void PreferenceStore::runNext()
{
    if (m_queue.empty()) {
        m_running = false;
        emit idle();
        return;
    }
    m_running = true;
    Job job = std::move(m_queue.front());
    m_queue.pop_front();
    auto* watcher = new QFutureWatcher<OrderedJsonObject>(this);
    connect(watcher, &QFutureWatcher<OrderedJsonObject>::finished, this,
        [this, watcher, done = std::move(job.done)] {
            const OrderedJsonObject result = watcher->result();
            watcher->deleteLater();
            if (done)
                done(result);
            runNext();
        });
    watcher->setFuture(QtConcurrent::run(std::move(job.work)));
}

} // namespace kivo::l10n
