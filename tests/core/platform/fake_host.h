#pragma once
// The host's end of the channels for App's bridges: a test answers methods and calls into App.
#include "core/channel/local_messenger.h"
#include "core/channel/method_channel.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <functional>
#include <memory>
#include <ostream>

// Test helpers of several areas may meet in one test; the printer is defined once.
#ifndef KIVO_TEST_QSTRING_PRINTER
#define KIVO_TEST_QSTRING_PRINTER
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif

namespace kivo::platform::test {

class FakeHost {
public:
    struct Call {
        QString channel;
        QString method;
        QVariant argument;
    };
    using Answer = std::function<QVariant(const QVariant& argument)>;

    channel::BinaryMessenger* app() { return m_link.app(); }

    // Serves `method` on `channel`; unknown methods of a served channel answer null.
    void answer(const QString& channel, const QString& method, Answer answer)
    {
        m_answers[channel + QLatin1Char('/') + method] = std::move(answer);
        if (m_served.contains(channel))
            return;
        m_served << channel;
        channel::MethodChannel(channel, m_link.host())
            .setMethodHandler([this, channel](const channel::MethodCall& call, channel::ReplyCallback reply) {
                calls << Call{channel, call.method, call.argument};
                const Answer a = m_answers.value(channel + QLatin1Char('/') + call.method);
                reply(a ? a(call.argument) : QVariant());
            });
    }
    void serve(const QString& channel) { answer(channel, QStringLiteral("-"), {}); }

    // A call from the host into App.
    void invoke(const QString& channel, const QString& method, const QVariant& argument = {},
        channel::ReplyCallback reply = {})
    {
        channel::MethodChannel(channel, m_link.host()).invoke(method, argument, std::move(reply));
    }

    QList<Call> callsOf(const QString& channel) const
    {
        QList<Call> out;
        for (const Call& c : calls)
            if (c.channel == channel)
                out << c;
        return out;
    }

    QList<Call> calls;

private:
    channel::LocalMessenger m_link;
    QHash<QString, Answer> m_answers;
    QStringList m_served;
};

} // namespace kivo::platform::test
