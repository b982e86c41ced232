#pragma once
// One end of the message link between the host and App. Messages are opaque bytes
// (see method_codec.h); each gets exactly one reply, delivered later on the event loop.
#include <QByteArray>
#include <QString>
#include <functional>

namespace kivo::channel {

using BinaryReply = std::function<void(const QByteArray& reply)>;
using BinaryHandler = std::function<void(const QByteArray& message, BinaryReply reply)>;

class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;
    // Sends to the other end's handler for `channel`. With no handler there, the reply is empty.
    virtual void send(const QString& channel, const QByteArray& message, BinaryReply reply) = 0;
    // Installs (or, with an empty handler, removes) this end's handler for `channel`.
    virtual void setHandler(const QString& channel, BinaryHandler handler) = 0;
};

} // namespace kivo::channel
