#include "appearance_file.h"

#include "core/state/private_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent>

namespace kivo::theme {

bool parseAppearance(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return false;
    const QJsonValue v = doc.object().value(QStringLiteral("systemAccent"));
    return v.isBool() && v.toBool();
}

QByteArray appearanceJson(bool systemAccent)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("systemAccent"), systemAccent } })
        .toJson(QJsonDocument::Compact);
}

void readAppearanceAsync(const QString& path, std::function<void(bool)> done)
{
    QtConcurrent::run([path] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        return parseAppearance(f.readAll());
    }).then(QCoreApplication::instance(), [done = std::move(done)](bool value) {
        // A read that ended before this continuation was attached runs it at once, inside the
        // caller, before the caller could make its own choice: the answer always comes later.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, value] { done(value); }, Qt::QueuedConnection);
    });
}

AppearanceWriter::AppearanceWriter(QString path)
    : m_path(std::move(path))
{
}

void AppearanceWriter::write(bool systemAccent)
{
    m_pending = systemAccent;
    if (!m_running)
        startNext();
}

void AppearanceWriter::startNext()
{
    if (!m_pending)
        return;
    const QByteArray bytes = appearanceJson(*m_pending);
    m_pending.reset();
    m_running = true;
    std::weak_ptr<bool> alive = m_alive;
    QtConcurrent::run([path = m_path, bytes] { return state::writeFileAtomically(path, bytes); })
        .then(QCoreApplication::instance(), [this, alive](const QString&) {
            // Write failures are ignored: the choice still holds for this run.
            if (alive.expired())
                return;
            m_running = false;
            startNext();
        });
}

} // namespace kivo::theme
