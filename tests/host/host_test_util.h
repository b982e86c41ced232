#pragma once
// Small helpers shared by the host's tests: calling a host channel from App's side, and
// reading what the host logged.
#include "core/channel/method_channel.h"
#include "host_log.h"

#include <QStringList>
#include <QTest>

namespace kivo::test {

// Calls a host method from App's side and waits for the reply.
inline QVariant callHost(channel::BinaryMessenger* app, const QString& ch, const QString& method,
    const QVariant& arg = {}, int timeoutMs = 10000)
{
    channel::MethodChannel c(ch, app);
    bool done = false;
    QVariant out = QStringLiteral("no reply");
    c.invoke(method, arg, [&](const QVariant& r) {
        out = r;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, timeoutMs))
        return QStringLiteral("timed out");
    return out;
}

// Collects the host's log lines while it lives.
class LogCapture {
public:
    LogCapture() { host::setLogObserver([this](const QString& l) { lines << l; }); }
    ~LogCapture() { host::setLogObserver({}); }
    QStringList lines;
};

// Calls from the host into App on one channel, as "method argument" texts.
class AppEnd {
public:
    AppEnd(channel::BinaryMessenger* app, const QString& name)
        : m_channel(name, app)
    {
        m_channel.setMethodHandler([this](const channel::MethodCall& c, channel::ReplyCallback reply) {
            calls << c.method + QLatin1Char(' ') + c.argument.toString();
            reply({});
        });
    }
    QStringList calls;

private:
    channel::MethodChannel m_channel;
};

} // namespace kivo::test
