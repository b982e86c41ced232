#pragma once
// One Kivo per user: a second launch hands its links to the running one and ends.
#include <QObject>
#include <QStringList>

class QLocalServer;

namespace kivo::host {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The most a later launch may hand over (links are short; a few are many). A connection
    // that sends more is cut and what it sent is dropped.
    static constexpr qint64 kMaxHandOverBytes = 64 * 1024;

    explicit SingleInstance(QString name, QObject* parent = nullptr);
    // True when another instance took `links` (and should come forward); this one then ends.
    bool handOver(const QStringList& links);
    // Starts listening for later launches.
    bool listen();

Q_SIGNALS:
    void reopened(const QStringList& links);

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace kivo::host
