/*
 * Reads and edits desktop entry files line by line, and works out the command and icon that go
 * into them. entryValue is the shared reader: launchCommand uses it on the installed entry, and
 * DesktopIcon::choose uses it to pass over entries that already name the right icon before
 * setEntryValue rewrites them. The chosen icon has no state beyond the picture on disk: current()
 * goes by whether that file exists, so choose stores or removes it before asking.
 */
#include "desktop_entries.h"

#include "host_log.h"
#include "login_item.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace kivo::host {

namespace {

const QString kApplicationEntry = QStringLiteral("applications/kivo.desktop");
const QString kAutostartEntry = QStringLiteral("autostart/kivo.desktop");
const QString kOwnIcon = QStringLiteral("kivo");

QString userApplicationEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + kApplicationEntry;
}

QString userAutostartEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + kAutostartEntry;
}

} // namespace

QString entryValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Keys count only inside [Desktop Entry], so an Icon in an action group further down is passed
    // over.
    bool inEntry = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // The whole key is compared: a line for Name[de] does not answer for Name. The first match
        // wins.
        if (inEntry && eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

bool setEntryValue(const QString& path, const QString& key, const QString& value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    // A final newline leaves an empty last piece. Dropping it keeps the file from growing, since
    // the write below adds a newline again.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString set = key + QLatin1Char('=') + value;
    int group = -1; // the line of "[Desktop Entry]"
    // -1 means the group runs to the end of the file, an index is the next group's header, and -2
    // says the key was replaced in place.
    int end = -1;   // where its group ends
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            if (group >= 0) {
                end = i;
                break;
            }
            if (line == QLatin1String("[Desktop Entry]"))
                group = i;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (group >= 0 && eq > 0 && line.left(eq).trimmed() == key) {
            lines[i] = set;
            end = -2;
            break;
        }
    }
    if (group < 0)
        return false;
    if (end != -2)
        lines.insert(end < 0 ? lines.size() : end, set);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old entry whole.
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) >= 0
        && out.commit();
}

QString applicationEntry() { return QStandardPaths::locate(QStandardPaths::GenericDataLocation, kApplicationEntry); }

QString launchCommand(const QString& runningProgram)
{
    const QString installed = applicationEntry();
    if (!installed.isEmpty()) {
        static const QRegularExpression fieldCodes(QStringLiteral("\\s*%[fFuUdDnNickvm]"));
        QString exec = entryValue(installed, QStringLiteral("Exec"));
        // Nothing fills in field codes here: "kivo %U" becomes "kivo".
        exec.remove(fieldCodes);
        if (!exec.trimmed().isEmpty())
            return exec.trimmed();
    }
    const QString onPath = QStandardPaths::findExecutable(kOwnIcon);
    // Canonical paths see through symlinks, so a link to this program counts, while a different
    // kivo on the PATH does not.
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == QFileInfo(runningProgram).canonicalFilePath())
        return kOwnIcon;
    return desktopExec(runningProgram);
}

QString DesktopIcon::picturePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kivo/app-icon.png");
}

QString DesktopIcon::current() { return QFileInfo::exists(picturePath()) ? picturePath() : kOwnIcon; }

void DesktopIcon::choose(const QByteArray& png)
{
    const QString path = picturePath();
    QImage image;
    if (!png.isEmpty() && image.loadFromData(png) && !image.isNull()) {
        // A launcher draws it at any size up to this; a larger picture would only cost.
        if (image.width() > 256 || image.height() > 256)
            image = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The folder has to exist before QSaveFile can open its file. A failure here returns early
        // and leaves the entries as they were.
        QSaveFile file(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG")
            || !file.commit()) {
            log(QStringLiteral("Kivo: could not keep the application icon: %1").arg(file.errorString()));
            return;
        }
    } else if (QFileInfo::exists(path) && !QFile::remove(path)) {
        log(QStringLiteral("Kivo: could not remove the application icon at %1").arg(path));
    }
    // Asked of the disk again: if the removal failed, the picture is still there and the entries
    // go on naming it.
    const QString icon = current();
    // Only the user's own entries: the system's belong to the system.
    for (const QString& entry : {userApplicationEntry(), userAutostartEntry()}) {
        if (QFileInfo::exists(entry) && entryValue(entry, QStringLiteral("Icon")) != icon
            && !setEntryValue(entry, QStringLiteral("Icon"), icon))
            log(QStringLiteral("Kivo: could not name the application icon in %1").arg(entry));
    }
}

} // namespace kivo::host
