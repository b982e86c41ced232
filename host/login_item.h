#pragma once
// Starting Kivo at login through an XDG autostart entry, and the version App shows.
// The entry in the user's autostart folder wins over one of the same name in the system's
// folders, so switching off a system-wide entry writes a user entry marked Hidden.
#include "host_channel.h"

#include <QString>
#include <memory>

namespace kivo::host {

// `program` as the Exec value of a desktop entry: quoted only when it holds a character the
// entry format reserves, with the escapes of both layers (Exec quoting, then string value).
QString desktopExec(const QString& program);

class LoginItem {
public:
    // `program`: the absolute path of the running kivo program, which the entry starts when
    // Kivo has no installed entry and is not on the PATH.
    explicit LoginItem(QString program);

    bool isEnabled() const;
    // Turns the entry on or off when it is not so already; answers isEnabled() afterwards.
    bool set(bool on);

    QString userEntryPath() const;
    QString entryText(bool hidden) const;

private:
    QString effectiveEntry() const;
    bool write(bool hidden);
    QString m_program;
};

std::unique_ptr<HostChannel> serveLoginItem(channel::BinaryMessenger* messenger, LoginItem& item);

} // namespace kivo::host
