/*
 * Carries method calls to the host by channel name, putting the shared messenger with no other end
 * in place of a null one, and reads replies as a bool or text of exactly that type.
 */
#include "host_channels.h"

#include "core/state/next_turn.h"

#include <QCoreApplication>
#include <QObject>

namespace kivo::platform {

namespace {

class Unconnected : public channel::BinaryMessenger {
public:
    void send(const QString&, const QByteArray&, channel::BinaryReply reply) override
    {
        // Without a callback there is nobody to answer, so no turn is scheduled.
        if (!reply)
            return;
        // Never inside the call, like every other messenger.
        state::deferToNextTurn(nullptr, [reply] { reply({}); });
    }
    void setHandler(const QString&, channel::BinaryHandler) override {}
};

} // namespace

channel::BinaryMessenger* unconnectedMessenger()
{
    static Unconnected messenger;
    return &messenger;
}

const state::Provider<channel::BinaryMessenger*> hostMessengerProvider(
    "hostMessenger", [](state::Ref&) { return unconnectedMessenger(); });

void callHost(channel::BinaryMessenger* messenger, const QString& name, const QString& method,
    const QVariant& argument, channel::ReplyCallback done)
{
    channel::MethodChannel(name, messenger ? messenger : unconnectedMessenger()).invoke(method, argument, std::move(done));
}

// The type is checked first because QVariant converts: the text "true" or the number 1 would
// otherwise read as true.
bool replyBool(const QVariant& reply) { return reply.typeId() == QMetaType::Bool && reply.toBool(); }

QString replyText(const QVariant& reply) { return reply.typeId() == QMetaType::QString ? reply.toString() : QString(); }

} // namespace kivo::platform
