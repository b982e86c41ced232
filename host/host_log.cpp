#include "host_log.h"

#include <cstdio>
#include <syslog.h>

namespace kivo::host {

void log(const QString& line)
{
    static const bool opened = [] {
        openlog("kivo", LOG_PID, LOG_USER);
        return true;
    }();
    Q_UNUSED(opened);
    QString text = line.startsWith(QLatin1String("Kivo: ")) ? line : QStringLiteral("Kivo: ") + line;
    const QByteArray utf8 = text.toUtf8();
    syslog(LOG_NOTICE, "%s", utf8.constData());
    std::fprintf(stderr, "%s\n", utf8.constData());
}

} // namespace kivo::host
