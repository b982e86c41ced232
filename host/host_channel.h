#pragma once
// A channel the host serves. Every method name it does not know, and every call whose
// handler throws, is answered with null: the host never answers App with an error.
#include "core/channel/method_channel.h"

#include <QHash>
#include <functional>

namespace kivo::host {

class HostChannel {
public:
    using Handler = std::function<void(const QVariant& argument, channel::ReplyCallback reply)>;
    HostChannel(const QString& name, channel::BinaryMessenger* messenger);
    // Takes the handler off the messenger, which may outlive the channel.
    ~HostChannel();
    HostChannel(const HostChannel&) = delete;
    HostChannel& operator=(const HostChannel&) = delete;

    // A method that answers at once with the handler's result.
    void on(const QString& method, std::function<QVariant(const QVariant&)> handler);
    // A method that answers later through `reply`.
    void onAsync(const QString& method, Handler handler);
    // Calls into App on this channel.
    void invoke(const QString& method, const QVariant& argument = {}, channel::ReplyCallback onReply = {});

    const QString& name() const { return m_channel.name(); }

private:
    void dispatch(const channel::MethodCall& call, channel::ReplyCallback reply);
    channel::MethodChannel m_channel;
    QHash<QString, Handler> m_methods;
};

} // namespace kivo::host
