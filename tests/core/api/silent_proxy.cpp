/*
 * Relays TCP bytes between each accepted client and a fresh connection to the upstream port, until
 * told to swallow them. accept() pairs the two sockets and relay() moves bytes in either
 * direction, checking the pair's own silent flag on each call. fallSilent() sets that flag on the
 * existing pairs and m_silent for later ones, while speakAgain() clears only m_silent. Pairs stay
 * in m_pairs until the proxy goes, so heldRequests() also counts connections that have closed
 * since.
 */
#include "silent_proxy.h"

#include <QHostAddress>

namespace kivo::testing {

SilentProxy::SilentProxy(quint16 upstreamPort, QObject* parent)
    : QObject(parent)
    , m_upstreamPort(upstreamPort)
{
    connect(&m_server, &QTcpServer::newConnection, this, &SilentProxy::accept);
    m_server.listen(QHostAddress::LocalHost, 0);
}

SilentProxy::~SilentProxy()
{
    // The sockets are children of this object and are deleted after m_pairs, so aborting them here
    // lets their disconnected handlers read a Pair that still exists.
    for (auto& p : m_pairs) {
        if (p->client)
            p->client->abort();
        if (p->upstream)
            p->upstream->abort();
    }
}

QString SilentProxy::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

void SilentProxy::accept()
{
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        client->setParent(this);
        auto pair = std::make_unique<Pair>();
        Pair* p = pair.get();
        p->client = client;
        p->silent = m_silent;
        m_pairs.push_back(std::move(pair));
        if (p->silent) {
            // Taken, and never answered: what the client sends goes nowhere.
            connect(client, &QTcpSocket::readyRead, this, [p, client] {
                if (!client->readAll().isEmpty())
                    p->spoke = true;
            });
            continue;
        }
        auto* upstream = new QTcpSocket(this);
        p->upstream = upstream;
        connect(client, &QTcpSocket::readyRead, this, [this, p, client, upstream] { relay(*p, client, upstream); });
        connect(upstream, &QTcpSocket::readyRead, this, [this, p, client, upstream] { relay(*p, upstream, client); });
        // Bytes the client sent before the upstream was up are still in its socket, and readyRead
        // does not repeat for them; this call passes them on.
        connect(upstream, &QTcpSocket::connected, this, [this, p, client, upstream] { relay(*p, client, upstream); });
        // A close is passed to the other side only while the pair relays; in silence neither side
        // may learn that the other has gone.
        connect(client, &QTcpSocket::disconnected, upstream, [p, upstream] {
            if (!p->silent)
                upstream->disconnectFromHost();
        });
        connect(upstream, &QTcpSocket::disconnected, client, [p, client] {
            if (!p->silent)
                client->disconnectFromHost();
        });
        upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
    }
}

void SilentProxy::relay(Pair& pair, QTcpSocket* from, QTcpSocket* to)
{
    if (pair.silent) {
        // Dropped on the way; nothing goes back either.
        if (!from->readAll().isEmpty() && from == pair.client)
            pair.spoke = true;
        return;
    }
    if (to->state() != QAbstractSocket::ConnectedState)
        return; // read once the other side is up
    to->write(from->readAll());
}

void SilentProxy::fallSilent(Cut cut)
{
    m_silent = true;
    for (auto& p : m_pairs) {
        p->silent = true;
        if (cut == Cut::yes) {
            if (p->client)
                p->client->abort();
            if (p->upstream)
                p->upstream->abort();
        }
    }
}

void SilentProxy::speakAgain() { m_silent = false; }

int SilentProxy::heldRequests() const
{
    int n = 0;
    for (const auto& p : m_pairs)
        n += p->spoke ? 1 : 0;
    return n;
}

} // namespace kivo::testing
