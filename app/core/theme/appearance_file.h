#pragma once
// appearance.json in the application support folder: {"systemAccent": true or false}.
// Read and written off the event loop; each write replaces the whole file atomically
// (a private temporary file renamed over it, mode 0600).
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::theme {

// The file's "systemAccent" flag; false for a missing, unreadable or malformed file.
bool parseAppearance(const QByteArray& json);
QByteArray appearanceJson(bool systemAccent);

// Reads the flag in the background and calls back on the event loop.
void readAppearanceAsync(const QString& path, std::function<void(bool)> done);

// Serialises writes of one file: while a write runs, only the latest requested value
// is kept and written after it.
class AppearanceWriter {
public:
    explicit AppearanceWriter(QString path);
    void write(bool systemAccent);
    bool busy() const { return m_running; }

private:
    void startNext();
    QString m_path;
    bool m_running = false;
    std::optional<bool> m_pending;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kivo::theme
