#pragma once
// One small JSON preference file in the application support folder. Reads and merge-writes run
// off the event loop, one at a time and in the order asked for, each seeing the result of the
// one before; results come back on the event loop. The file is written whole and atomically
// (temporary file, then rename) with mode 0600.
#include "ordered_json.h"

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

namespace kivo::l10n {

class PreferenceStore : public QObject {
    Q_OBJECT
public:
    // `folder` empty: the folder could not be obtained; nothing is read or written.
    PreferenceStore(QString folder, QString fileName, QObject* parent = nullptr);
    ~PreferenceStore() override;

    // The application support folder, or empty when it cannot be obtained.
    static QString appDataFolder();

    bool hasLocation() const { return !m_folder.isEmpty(); }
    QString filePath() const;

    // The file's object; empty when there is no file or it is unreadable, undecodable or not
    // an object.
    void read(std::function<void(const OrderedJsonObject&)> done);
    // Merges `pairs` into the file's object and writes the whole object back. Failures are
    // ignored. `done` (optional) runs after the write.
    void write(const OrderedJsonObject& pairs, std::function<void()> done = {});

    // Synchronous forms, for code that runs outside the event loop's flow (tools, one-off reads).
    static OrderedJsonObject readFile(const QString& path);
    static bool writeFile(const QString& path, const OrderedJsonObject& object);

    bool isIdle() const { return !m_running && m_queue.empty(); }

signals:
    void idle(); // the last queued operation has finished

private:
    struct Job {
        std::function<OrderedJsonObject()> work;
        std::function<void(const OrderedJsonObject&)> done;
    };
    void enqueue(Job job);
    void runNext();

    QString m_folder;
    QString m_fileName;
    std::deque<Job> m_queue;
    bool m_running = false;
};

} // namespace kivo::l10n
