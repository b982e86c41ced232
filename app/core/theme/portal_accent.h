#pragma once
// Reads the desktop's accent colour from the freedesktop settings portal
// (org.freedesktop.appearance / accent-color) over D-Bus, without blocking.
#include <QColor>
#include <QDBusConnection>
#include <functional>
#include <optional>

namespace kivo::theme {

using AccentCallback = std::function<void(std::optional<QColor>)>;

// Calls done once, on the event loop, with:
//  - the desktop's accent when the portal reports one;
//  - defaultSystemAccent() when the portal answers but has no accent set;
//  - nothing when the portal cannot be asked (no bus, no portal, no answer).
void readPortalAccent(const QDBusConnection& bus, AccentCallback done);

} // namespace kivo::theme
