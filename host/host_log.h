#pragma once
#include <QString>
#include <functional>

namespace kivo::host {
// Writes one line to the system log (syslog, which the journal collects) and to stderr.
// Every line the host writes starts with "Kivo: ".
void log(const QString& line);
// Also hands every line to `observer` (tests read what the host logged); empty to stop.
void setLogObserver(std::function<void(const QString&)> observer);
}
