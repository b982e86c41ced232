#pragma once
#include <QString>

namespace kivo::host {
// Writes one line to the system log (syslog, which the journal collects) and to stderr.
// Every line the host writes starts with "Kivo: ".
void log(const QString& line);
}
