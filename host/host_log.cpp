/*
 * Sends a line to syslog, stderr and an optional observer, which gets it with the prefix added.
 */
#include "host_log.h"

#include <cstdio>
#include <syslog.h>

namespace kivo::host {

namespace {
std::function<void(const QString&)>& observer()
{
    static std::function<void(const QString&)> o;
    return o;
}
} // namespace

void log(const QString& line)
{
    static const bool opened = [] {
        openlog("kivo", LOG_PID, LOG_USER);
        return true;
    }();
    Q_UNUSED(opened);
    QString text = line.startsWith(QLatin1String("Kivo: ")) ? line : QStringLiteral("Kivo: ") + line;
    const QByteArray utf8 = text.toUtf8();
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    syslog(LOG_NOTICE, "%s", utf8.constData());
    std::fprintf(stderr, "%s\n", utf8.constData());
    if (observer())
        observer()(text);
}

void setLogObserver(std::function<void(const QString&)> o) { observer() = std::move(o); }

} // namespace kivo::host
