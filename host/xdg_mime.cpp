#include "xdg_mime.h"

#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace kivo::host {

void runXdgMime(const QStringList& args, QObject* context, XdgMimeDone done)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty()) {
        QMetaObject::invokeMethod(context, [done] { done(false, {}, QStringLiteral("xdg-mime is not installed")); },
            Qt::QueuedConnection);
        return;
    }
    auto* process = new QProcess(context);
    process->setProgram(program);
    process->setArguments(args);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash or time-out also ends in finished()
        done(false, {}, process->errorString());
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, done](int code, QProcess::ExitStatus status) {
        const QString out = QString::fromLocal8Bit(process->readAllStandardOutput()).trimmed();
        const QString err = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0) {
            done(false, out, err.isEmpty() ? QStringLiteral("xdg-mime ended with code %1").arg(code) : err);
            return;
        }
        done(true, out, err);
    });
    process->start();
}

} // namespace kivo::host
