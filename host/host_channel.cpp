/*
 * Routes calls arriving on one method channel to handlers kept by method name. The constructor
 * installs dispatch on the channel; on wraps a plain function so that it fits the same table as
 * onAsync.
 */
#include "host_channel.h"
#include "host_log.h"

#include <exception>

namespace kivo::host {

HostChannel::HostChannel(const QString& name, channel::BinaryMessenger* messenger)
    : m_channel(name, messenger)
{
    m_channel.setMethodHandler([this](const channel::MethodCall& call, channel::ReplyCallback reply) {
        dispatch(call, std::move(reply));
    });
}

// The installed handler captures this, so it must go before the object does.
HostChannel::~HostChannel() { m_channel.setMethodHandler({}); }

void HostChannel::on(const QString& method, std::function<QVariant(const QVariant&)> handler)
{
    // Registering a name again replaces its earlier handler.
    m_methods.insert(method, [handler](const QVariant& arg, channel::ReplyCallback reply) { reply(handler(arg)); });
}

void HostChannel::onAsync(const QString& method, Handler handler) { m_methods.insert(method, std::move(handler)); }

void HostChannel::invoke(const QString& method, const QVariant& argument, channel::ReplyCallback onReply)
{
    m_channel.invoke(method, argument, std::move(onReply));
}

void HostChannel::dispatch(const channel::MethodCall& call, channel::ReplyCallback reply)
{
    auto it = m_methods.constFind(call.method);
    if (it == m_methods.constEnd()) {
        reply({});
        return;
    }
    // Covers throws only while the handler itself runs; work that an onAsync handler puts off runs
    // outside this try.
    try {
        it.value()(call.argument, reply);
    } catch (const std::exception& e) {
        log(QStringLiteral("Kivo: %1 %2 failed: %3").arg(name(), call.method, QString::fromUtf8(e.what())));
        reply({});
    } catch (...) {
        log(QStringLiteral("Kivo: %1 %2 failed").arg(name(), call.method));
        reply({});
    }
}

} // namespace kivo::host
