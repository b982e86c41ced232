#pragma once
// The desktop's default handlers for phone links, read and changed with xdg-mime. It runs as
// a program with an argument list, never through a shell, so no text reaches a command line.
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace kivo::host {

// Runs `xdg-mime args...`; `done` gets whether it ended well, its output and what it said on
// standard error (or why it could not run). `done` is not called once `context` is gone.
using XdgMimeDone = std::function<void(bool ok, const QString& out, const QString& error)>;
void runXdgMime(const QStringList& args, QObject* context, XdgMimeDone done);

} // namespace kivo::host
