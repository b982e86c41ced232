/*
 * Asks the host over one channel about starting at login and about the version, each function
 * sending one message through callHost and passing the converted reply to done.
 */
#include "login_item.h"

#include "host_channels.h"

namespace kivo::platform::LoginItem {

namespace {
const QString kChannel = QStringLiteral("kivo/login_item");

// Lets done be empty and turns a reply that is not a bool into false, so false can also mean the
// host gave no answer.
channel::ReplyCallback asBool(std::function<void(bool)> done)
{
    return [done](const QVariant& r) {
        if (done)
            done(replyBool(r));
    };
}
} // namespace

void isEnabled(channel::BinaryMessenger* messenger, std::function<void(bool)> done)
{
    callHost(messenger, kChannel, QStringLiteral("isEnabled"), {}, asBool(std::move(done)));
}

void set(channel::BinaryMessenger* messenger, bool enabled, std::function<void(bool)> done)
{
    callHost(messenger, kChannel, QStringLiteral("set"), enabled, asBool(std::move(done)));
}

void version(channel::BinaryMessenger* messenger, std::function<void(const QString&)> done)
{
    callHost(messenger, kChannel, QStringLiteral("version"), {}, [done](const QVariant& r) {
        if (done)
            done(replyText(r));
    });
}

} // namespace kivo::platform::LoginItem
