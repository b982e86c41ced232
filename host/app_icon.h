#pragma once
// The application's icon: on the window (and so in the task bar and the window switcher) and
// as the application-wide icon that a tray icon follows. App may replace it with any picture;
// null, or bytes that are no picture, bring our own icon back.
#include "host_channel.h"

#include <QIcon>
#include <memory>

class QWindow;

namespace kivo::host {

QIcon ownIcon();
// The icon made from image bytes; a null icon when they do not decode.
QIcon iconFromImage(const QByteArray& bytes);
void applyIcon(QWindow* window, const QIcon& icon);

std::unique_ptr<HostChannel> serveAppIcon(channel::BinaryMessenger* messenger, QWindow* window);

} // namespace kivo::host
