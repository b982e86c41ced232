#pragma once
// The preference file (language.json) in the application support folder, kept in a
// state::JsonStore. Its keys keep the order in which they first entered the file: a write merges
// the keys it is given into what the file holds when the write runs, so writes asked together
// all land.
#include "ordered_json.h"
#include "core/state/json_store.h"

#include <QObject>
#include <QString>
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

    bool hasLocation() const { return m_file.hasLocation(); }
    QString filePath() const { return m_file.path(); }

    // The file's object; empty when there is no file or it is unreadable, undecodable or not
    // an object.
    void read(std::function<void(const OrderedJsonObject&)> done);
    // Merges `pairs` into the file's object and writes the whole object back. Failures are
    // ignored. `done` (optional) runs after the write.
    void write(const OrderedJsonObject& pairs, std::function<void()> done = {});

    // Synchronous forms, for code that runs outside the event loop's flow (tools, one-off reads).
    static OrderedJsonObject readFile(const QString& path);
    static bool writeFile(const QString& path, const OrderedJsonObject& object);

    bool isIdle() const { return m_file.isIdle(); }

signals:
    void idle(); // the last queued operation has finished

private:
    state::JsonStore m_file;
};

} // namespace kivo::l10n
