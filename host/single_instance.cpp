/*
 * Passes a list of links from a later launch to the running one over a local socket. handOver()
 * writes the list as one QDataStream payload and disconnects; the listener gathers the bytes per
 * connection, decodes them at the disconnect and emits reopened(). Call handOver() first and
 * listen() only if it fails, because listen() removes the socket of that name when its first
 * attempt does not succeed.
 */
#include "single_instance.h"
#include "host_log.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <QLocalServer>
#include <QLocalSocket>
#include <memory>

namespace kivo::host {

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

bool SingleInstance::handOver(const QStringList& links)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(2000))
        return false;
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << links;
    socket.write(payload);
    socket.flush();
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // Only this user may hand us links.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        QLocalServer::removeServer(m_name); // a stale socket left by a crash
        if (!m_server->listen(m_name)) {
            log(QStringLiteral("Kivo: could not listen for other launches: %1").arg(m_server->errorString()));
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            // Read as it comes and never past the bound: another program of this user could
            // otherwise stream into our memory for ever.
            socket->setReadBufferSize(kMaxHandOverBytes + 1);
            auto received = std::make_shared<QByteArray>();
            auto take = [socket, received] {
                // Room for one byte past the bound lets an excess show: with 65,536 bytes held,
                // one more is read and the size test fails.
                received->append(socket->read(kMaxHandOverBytes + 1 - received->size()));
                if (received->size() <= kMaxHandOverBytes)
                    return true;
                log(QStringLiteral("Kivo: dropped a handover from another launch that was too long"));
                // Must precede abort(), whose disconnected signal would otherwise run the handler
                // below on the dropped data.
                QObject::disconnect(socket, nullptr, nullptr, nullptr);
                socket->abort();
                socket->deleteLater();
                return false;
            };
            connect(socket, &QLocalSocket::readyRead, socket, take);
            connect(socket, &QLocalSocket::disconnected, socket, [this, socket, received, take] {
                // Bytes can still be waiting in the socket at the disconnect, so they are taken
                // before decoding.
                if (!take())
                    return;
                QStringList links;
                QDataStream in(*received);
                in >> links;
                // Empty or undecodable input still emits reopened(), with an empty list.
                if (in.status() != QDataStream::Ok)
                    links.clear();
                socket->deleteLater();
                Q_EMIT reopened(links);
            });
        }
    });
    return true;
}

} // namespace kivo::host
