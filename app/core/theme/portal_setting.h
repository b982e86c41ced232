#pragma once
// Reads one text setting of the desktop from the freedesktop settings portal
// (org.freedesktop.portal.Settings) over D-Bus, without blocking.
#include <QDBusConnection>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::theme {

using PortalTextCallback = std::function<void(std::optional<QString>)>;

// Calls done once, on the event loop, with the text the portal holds for `key` in `group`;
// with nothing when the portal has no such text or cannot be asked.
void readPortalText(const QDBusConnection& bus, const QString& group, const QString& key, PortalTextCallback done);

} // namespace kivo::theme
