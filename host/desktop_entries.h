#pragma once
// Kivo's freedesktop entries as the desktop reads them: the application's own entry
// (applications/kivo.desktop, installed with the program), the autostart entry, the command
// that starts Kivo, and the icon the entries name (the one the user chose in the settings,
// kept as a picture in the user's data folder, or the installed "kivo").
#include <QByteArray>
#include <QString>

namespace kivo::host {

// The [Desktop Entry] value of `key` in the file at `path`; null when absent.
QString entryValue(const QString& path, const QString& key);
// Sets `key` in the [Desktop Entry] group of the file at `path` (added when missing); false
// when the file cannot be read or written.
bool setEntryValue(const QString& path, const QString& key, const QString& value);

// The application's own entry the desktop lists: the user's or the system's; null when Kivo
// was never installed.
QString applicationEntry();

// The Exec of an entry that starts Kivo: the installed entry's command, without its field
// codes (%U and the like); else "kivo" when that is this program on the PATH; else the
// program's path, written for the Exec key.
QString launchCommand(const QString& runningProgram);

// The icon that Kivo's entries name.
class DesktopIcon {
public:
    // The picture the user chose, where the entries find it.
    static QString picturePath();
    // "kivo" (the installed icon), or the path of the chosen picture.
    static QString current();
    // Keeps the chosen picture (PNG bytes; empty: Kivo's own icon again) and names it in the
    // user's entries: the application's entry in the user's folder and the autostart entry.
    // Failures go to the system log.
    static void choose(const QByteArray& png);
};

} // namespace kivo::host
