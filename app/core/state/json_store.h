#pragma once
// One small JSON file of our own state in the private application support folder (sounds,
// dial history, preferences, appearance, the saved session). A missing, unreadable or
// malformed file reads as nothing, never as an error: the app starts from its defaults. Every
// write replaces the file whole through writeFileAtomically (mode 0600).
//
// The asynchronous forms run off the event loop one at a time, in the order asked for, each
// seeing the file as the one before left it; results come back on the event loop. A plain write
// that has not started yet is replaced by a newer one, since only the latest content matters.
// Destroying the store finishes what it was asked to write before it returns; read results and
// `done` actions still pending then are dropped.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFutureWatcherBase>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace kivo::state {

class JsonStore : public QObject {
    Q_OBJECT
public:
    // `path` empty: there is no folder to keep the file in; nothing is read or written.
    explicit JsonStore(QString path, QObject* parent = nullptr);
    ~JsonStore() override;

    const QString& path() const { return m_path; }
    bool hasLocation() const { return !m_path.isEmpty(); }

    // The decoded file; none when it is missing, unreadable or not JSON.
    void read(std::function<void(std::optional<QJsonDocument>)> done);
    // Replaces the file whole; failures are ignored (what was chosen still holds for this run).
    void write(const QJsonDocument& document);
    // Gives `change` the file's text (empty when it is missing or unreadable) off the event loop
    // and writes what it returns in its place, unless it returns nothing. `done` gets the file's
    // text afterwards: the new text once written, the old one when nothing was (or could be).
    void update(std::function<std::optional<QByteArray>(const QByteArray& current)> change,
        std::function<void(const QByteArray& after)> done = {});

    bool isIdle() const { return !m_running && m_queue.empty(); }

    // Synchronous forms, for code that reads or writes at one moment of its own flow.
    static QByteArray readText(const QString& path);
    static std::optional<QJsonDocument> readDocument(const QString& path);
    static std::optional<QJsonObject> readObject(const QString& path);
    // "" or what failed.
    static QString writeText(const QString& path, const QByteArray& json);
    static QString writeObject(const QString& path, const QJsonObject& object);

Q_SIGNALS:
    void idle(); // the last queued operation has finished

private:
    struct Job {
        // Runs off the event loop and returns what to run on it afterwards.
        std::function<std::function<void()>()> work;
        std::optional<QByteArray> plainWrite; // set for write(): a newer one replaces it
    };
    void enqueue(Job job);
    void runNext();

    QString m_path;
    std::deque<Job> m_queue;
    QFutureWatcherBase* m_current = nullptr; // the job running off the event loop
    bool m_running = false;
};

// "<application support folder>/<name>", or empty when the folder is unknown.
QString appDataFile(const QString& name);

} // namespace kivo::state
