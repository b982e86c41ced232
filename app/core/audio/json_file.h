#pragma once
// One small JSON file of our own state in the application support folder (sounds.json,
// dial_history.json). Reads and writes run off the event loop one at a time, in the order
// asked for; a write that has not started yet is replaced by a newer one, since only the
// latest content matters. Results come back on the event loop.
#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace kivo::audio {

class JsonFile : public QObject {
    Q_OBJECT
public:
    // `path` empty: there is no folder to keep the file in; nothing is read or written.
    explicit JsonFile(QString path, QObject* parent = nullptr);
    ~JsonFile() override;

    const QString& path() const { return m_path; }
    // The decoded file; none when it is missing or not JSON.
    void read(std::function<void(std::optional<QJsonDocument>)> done);
    // Replaces the file whole; failures are ignored.
    void write(const QJsonDocument& document);
    bool isIdle() const { return !m_running && m_queue.empty(); }

Q_SIGNALS:
    void idle();

private:
    struct Job {
        bool isWrite = false;
        QByteArray bytes;
        std::function<void(std::optional<QJsonDocument>)> done;
    };
    void runNext();

    QString m_path;
    std::deque<Job> m_queue;
    bool m_running = false;
};

// "<application support folder>/<name>", or empty when the folder is unknown.
QString appDataFile(const QString& name);

} // namespace kivo::audio
