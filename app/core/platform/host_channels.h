#pragma once
// App's end of the host's named channels. The entry point hands the host's messenger to the
// container; without one (tools, tests that give none) every call is answered with null, the
// same answer the host gives to a method it does not know.
#include "core/channel/binary_messenger.h"
#include "core/channel/method_channel.h"
#include "core/state/container.h"

#include <QVariant>
#include <functional>

namespace kivo::platform {

extern const state::Provider<channel::BinaryMessenger*> hostMessengerProvider;

// A messenger with no other end: every message is answered empty on a later turn.
channel::BinaryMessenger* unconnectedMessenger();

// Calls `method` on the host's channel `name`; `done` gets the reply (null when absent).
void callHost(channel::BinaryMessenger* messenger, const QString& name, const QString& method,
    const QVariant& argument = {}, channel::ReplyCallback done = {});

// The reply read as the neutral value when it is absent or of another type.
bool replyBool(const QVariant& reply);
QString replyText(const QVariant& reply);

} // namespace kivo::platform
