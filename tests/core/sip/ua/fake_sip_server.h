#pragma once
// A scripted far end for user agent tests: a WebSocket server on 127.0.0.1 that speaks the
// "sip" subprotocol, records what it receives and sends what the test tells it to.
#include "core/sip/ua/sip_parser.h"

#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

namespace kivo::sip::test {

class FakeSipServer : public QObject {
public:
    FakeSipServer() : server(QStringLiteral("fake"), QWebSocketServer::NonSecureMode)
    {
        server.setSupportedSubprotocols({QStringLiteral("sip")});
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QWebSocketServer::newConnection, this, [this] {
            socket = server.nextPendingConnection();
            connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
                if (auto m = parseSipMessage(text.toUtf8()).message)
                    received << *m;
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())); }

    void send(const SipMessage& m) { socket->sendTextMessage(QString::fromUtf8(m.toBytes())); }
    void sendRaw(const QByteArray& bytes) { socket->sendTextMessage(QString::fromUtf8(bytes)); }

    // An answer to a request, with a To tag for dialog-making answers.
    static SipMessage answer(const SipMessage& request, int code, const QByteArray& reason, const QByteArray& toTag = "far")
    {
        SipMessage r = SipMessage::response(code, reason);
        for (const QByteArray& via : request.headerLines("Via"))
            r.addHeader("Via", via);
        r.addHeader("From", request.header("From"));
        r.addHeader("To", request.toTag().isEmpty() && code > 100 && !toTag.isEmpty() ? request.header("To") + ";tag=" + toTag
                                                                                    : request.header("To"));
        r.addHeader("Call-ID", request.callId());
        r.addHeader("CSeq", request.header("CSeq"));
        return r;
    }
    void reply(const SipMessage& request, int code, const QByteArray& reason, const QList<SipHeader>& extra = {},
        const QByteArray& body = {})
    {
        SipMessage r = answer(request, code, reason);
        r.headers << extra;
        r.body = body;
        send(r);
    }

    // The first request of this method (or answer with this code) received at or after index
    // from; waits for it.
    std::optional<SipMessage> waitRequest(const QByteArray& method, int from = 0, int ms = 5000)
    {
        return waitFor([&](const SipMessage& m) { return m.isRequest() && m.method == method; }, from, ms);
    }
    std::optional<SipMessage> waitResponse(int code, int from = 0, int ms = 5000)
    {
        return waitFor([&](const SipMessage& m) { return m.statusCode == code; }, from, ms);
    }
    template <typename Pred> std::optional<SipMessage> waitFor(Pred pred, int from, int ms)
    {
        std::optional<SipMessage> found;
        (void)QTest::qWaitFor([&] {
            for (int i = from; i < received.size(); ++i)
                if (pred(received[i])) {
                    found = received[i];
                    return true;
                }
            return false;
        }, ms);
        return found;
    }

    QWebSocketServer server;
    QWebSocket* socket = nullptr;
    QList<SipMessage> received;
};

} // namespace kivo::sip::test
