#pragma once
// A named method channel over a BinaryMessenger: method name + one argument, one reply.
#include "binary_messenger.h"
#include "method_codec.h"

#include <QPointer>
#include <QVariant>
#include <functional>

namespace kivo::channel {

using ReplyCallback = std::function<void(const QVariant& reply)>;
// A handler answers every call exactly once through `reply` (now or later).
using MethodHandler = std::function<void(const MethodCall& call, ReplyCallback reply)>;

class MethodChannel {
public:
    MethodChannel(QString name, BinaryMessenger* messenger);

    const QString& name() const { return m_name; }
    void invoke(const QString& method, const QVariant& argument = {}, ReplyCallback onReply = {});
    void setMethodHandler(MethodHandler handler);

private:
    QString m_name;
    BinaryMessenger* m_messenger;
};

} // namespace kivo::channel
