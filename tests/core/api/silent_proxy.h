#pragma once
// A TCP relay on loopback in front of a server, which can fall silent as a server does whose
// packets are dropped on the way: connections stay open and new ones are taken, but nothing
// passes either way. Optionally the connections open at that moment are cut as well.
//
//   SilentProxy proxy(server.port());
//   ... a client talks to proxy.address() ...
//   proxy.fallSilent(SilentProxy::Cut::no);
//   ... proxy.heldRequests() counts the connections that sent something into the silence ...
//   proxy.speakAgain();
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <memory>
#include <vector>

namespace kivo::testing {

class SilentProxy : public QObject {
public:
    explicit SilentProxy(quint16 upstreamPort, QObject* parent = nullptr);
    ~SilentProxy() override;

    bool listening() const { return m_server.isListening(); }
    QString address() const; // "http://127.0.0.1:PORT"

    enum class Cut { no, yes };
    // From now on nothing passes; with Cut::yes, the connections open now are closed too.
    void fallSilent(Cut cut);
    // Connections made from now on pass again; those that went silent stay so.
    void speakAgain();
    // Connections that have sent bytes into the silence (requests that get no answer).
    int heldRequests() const;

private:
    struct Pair {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> upstream;
        bool silent = false;
        bool spoke = false; // the client sent bytes while silent
    };
    void accept();
    void relay(Pair& pair, QTcpSocket* from, QTcpSocket* to);

    quint16 m_upstreamPort;
    QTcpServer m_server;
    bool m_silent = false;
    std::vector<std::unique_ptr<Pair>> m_pairs;
};

} // namespace kivo::testing
