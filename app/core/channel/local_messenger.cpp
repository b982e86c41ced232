/*
 * Joins two in-process ends so that a message sent on one runs the other's handler. Both the
 * delivery and the reply are queued on the sending end, so neither the handler nor the reply
 * callback runs inside send.
 */
#include "local_messenger.h"

#include <QCoreApplication>
#include <QPointer>

namespace kivo::channel {

class LocalMessengerEnd : public QObject, public BinaryMessenger {
public:
    LocalMessengerEnd* peer = nullptr;
    QHash<QString, BinaryHandler> handlers;

    void send(const QString& channel, const QByteArray& message, BinaryReply reply) override
    {
        // Either end may be destroyed before the queued call or a late reply runs; the guarded
        // pointers then read null.
        QPointer<LocalMessengerEnd> self(this);
        QPointer<LocalMessengerEnd> other(peer);
        QMetaObject::invokeMethod(this, [self, other, channel, message, reply] {
            auto deliverReply = [self, reply](const QByteArray& bytes) {
                if (!self || !reply)
                    return;
                QMetaObject::invokeMethod(self.data(), [reply, bytes] { reply(bytes); }, Qt::QueuedConnection);
            };
            // The lookup happens at delivery, so a handler installed after send but before this
            // turn still gets the message.
            if (!other || !other->handlers.contains(channel)) {
                deliverReply({});
                return;
            }
            // Held as a copy so that the handler may replace or remove its own entry while it
            // runs.
            BinaryHandler handler = other->handlers.value(channel);
            handler(message, deliverReply);
        }, Qt::QueuedConnection);
    }

    void setHandler(const QString& channel, BinaryHandler handler) override
    {
        if (handler)
            handlers.insert(channel, std::move(handler));
        else
            handlers.remove(channel);
    }
};

LocalMessenger::LocalMessenger()
    : m_host(std::make_unique<LocalMessengerEnd>())
    , m_app(std::make_unique<LocalMessengerEnd>())
{
    m_host->peer = m_app.get();
    m_app->peer = m_host.get();
}

// Defined here because unique_ptr needs the full LocalMessengerEnd to delete it, and the header
// only declares it.
LocalMessenger::~LocalMessenger() = default;

BinaryMessenger* LocalMessenger::host() { return m_host.get(); }
BinaryMessenger* LocalMessenger::app() { return m_app.get(); }

} // namespace kivo::channel
