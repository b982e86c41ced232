#pragma once
// Starting Kivo at login, and the version the settings show, both through the host.
#include "core/channel/binary_messenger.h"

#include <QString>
#include <functional>

namespace kivo::platform::LoginItem {

// Whether Kivo starts at login; false when the host does not say.
void isEnabled(channel::BinaryMessenger* messenger, std::function<void(bool)> done);
// Turns starting at login on or off; answers whether it is on afterwards.
void set(channel::BinaryMessenger* messenger, bool enabled, std::function<void(bool)> done);
// "<short version> (<build>)"; "" when the host does not say.
void version(channel::BinaryMessenger* messenger, std::function<void(const QString&)> done);

} // namespace kivo::platform::LoginItem
