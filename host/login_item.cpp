/*
 * Switches the autostart entry on and off, and serves that switch and the version on a channel.
 * The files are the only record of the state: isEnabled looks up the entry in effect, and set
 * changes the user's entry and then looks again. entryText fills the entry through launchCommand,
 * which falls back on desktopExec for the bare program path.
 */
#include "login_item.h"

#include "desktop_entries.h"
#include "host_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace kivo::host {

namespace {

const QString kEntryName = QStringLiteral("autostart/kivo.desktop");

} // namespace

// A path such as /opt/my app/kivo only gains quotes, while /opt/a$b becomes "/opt/a\\$b" in the
// file: one backslash from the quoting, doubled by the string layer.
QString desktopExec(const QString& program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString exec = program;
    // A bare percent sign would start a field code. It does not call for quotes: /opt/50%/kivo
    // becomes /opt/50%%/kivo.
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (std::any_of(exec.cbegin(), exec.cend(), [](QChar c) { return reserved.contains(c); })) {
        QString quoted;
        for (QChar c : exec) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        exec = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // The string-value layer of the file itself.
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // These follow the doubling of backslashes, which would otherwise double the ones added here.
    exec.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    exec.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    exec.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return exec;
}

LoginItem::LoginItem(QString program)
    : m_program(std::move(program))
{
}

QString LoginItem::userEntryPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + kEntryName;
}

QString LoginItem::effectiveEntry() const
{
    // The user's folder comes first in this list, so the user's entry hides a system one of the
    // same name.
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        const QString path = dir + QLatin1Char('/') + kEntryName;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

bool LoginItem::isEnabled() const
{
    const QString path = effectiveEntry();
    if (path.isEmpty())
        return false;
    // Either key can switch an entry off; an entry with neither is on.
    return entryValue(path, QStringLiteral("Hidden")) != QLatin1String("true")
        && entryValue(path, QStringLiteral("X-GNOME-Autostart-enabled")) != QLatin1String("false");
}

QString LoginItem::entryText(bool hidden) const
{
    // Started as the desktop starts Kivo, not as this run happened to be (a build folder, say).
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Kivo\nExec=%1\nIcon=%2\nTerminal=false\n")
                       .arg(launchCommand(m_program), DesktopIcon::current());
    if (hidden)
        text += QStringLiteral("Hidden=true\n");
    return text;
}

bool LoginItem::write(bool hidden)
{
    const QString path = userEntryPath();
    if (!QDir().mkpath(QFileInfo(path).path())) {
        log(QStringLiteral("Kivo: could not change the login item: cannot create %1").arg(QFileInfo(path).path()));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entryText(hidden).toUtf8()) < 0 || !file.commit()) {
        log(QStringLiteral("Kivo: could not change the login item: %1").arg(file.errorString()));
        return false;
    }
    return true;
}

bool LoginItem::set(bool on)
{
    const bool enabled = isEnabled();
    if (on && !enabled) {
        // Writing the user's entry also replaces one marked Hidden.
        write(false);
    } else if (!on && enabled) {
        const QString path = userEntryPath();
        if (QFileInfo::exists(path) && !QFile::remove(path))
            log(QStringLiteral("Kivo: could not change the login item: cannot remove %1").arg(path));
        // With the user's entry gone, a system entry may now be in effect. Only then is a Hidden
        // one written; otherwise no file is left behind.
        if (isEnabled())
            write(true); // a system-wide entry is switched off for this user only
    }
    // Read back from the files, so a failed change answers with the state that really holds.
    return isEnabled();
}

std::unique_ptr<HostChannel> serveLoginItem(channel::BinaryMessenger* messenger, LoginItem& item)
{
    auto ch = std::make_unique<HostChannel>(QStringLiteral("kivo/login_item"), messenger);
    ch->on(QStringLiteral("version"), [](const QVariant&) {
        return QVariant(QStringLiteral(KIVO_VERSION " (" KIVO_BUILD_NUMBER ")"));
    });
    ch->on(QStringLiteral("isEnabled"), [&item](const QVariant&) { return QVariant(item.isEnabled()); });
    // The item is held by reference and must outlive the channel. An argument that is not a bool
    // counts as false and switches the entry off.
    ch->on(QStringLiteral("set"), [&item](const QVariant& arg) {
        return QVariant(item.set(arg.typeId() == QMetaType::Bool && arg.toBool()));
    });
    return ch;
}

} // namespace kivo::host
