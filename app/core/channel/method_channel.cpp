/*
 * Carries method calls over a messenger: invoke encodes the call and decodes the reply, and the
 * installed handler does the reverse. The callbacks do not capture the channel object, so a
 * handler stays installed until it is replaced or removed.
 */
#include "method_channel.h"

#include <memory>

namespace kivo::channel {

MethodChannel::MethodChannel(QString name, BinaryMessenger* messenger)
    : m_name(std::move(name))
    , m_messenger(messenger)
{
}

void MethodChannel::invoke(const QString& method, const QVariant& argument, ReplyCallback onReply)
{
    m_messenger->send(m_name, encodeCall(method, argument), [onReply](const QByteArray& bytes) {
        // Empty bytes mean that the other end has no handler; the caller sees null, the same as
        // for a null answer.
        if (onReply)
            onReply(bytes.isEmpty() ? QVariant() : decodeReply(bytes));
    });
}

void MethodChannel::setMethodHandler(MethodHandler handler)
{
    if (!handler) {
        m_messenger->setHandler(m_name, {});
        return;
    }
    m_messenger->setHandler(m_name, [handler](const QByteArray& message, BinaryReply reply) {
        auto call = decodeCall(message);
        if (!call) {
            // An unreadable call is still answered, with null, so that the caller's callback runs.
            reply(encodeReply({}));
            return;
        }
        // A handler that forgets to answer, or answers twice, must not break the caller.
        auto answered = std::make_shared<bool>(false);
        // The flag is shared because std::function may copy the callback, and every copy must see
        // the first answer.
        handler(*call, [reply, answered](const QVariant& value) {
            if (*answered)
                return;
            *answered = true;
            reply(encodeReply(value));
        });
    });
}

} // namespace kivo::channel
