// The silence limit of one exchange, against a server of a few lines: a server that goes quiet
// is cut off when the limit has passed on the clock, while a reader that is behind (and so holds
// the server back) is never taken for a silent server.
#include "core/net/http_exchange.h"
#include "core/state/fake_clock.h"
#include "wait.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace kivo;
using namespace std::chrono_literals;

namespace {

// Answers every request with a head for `size` bytes and then the first `sent` of them.
class BodyServer : public QObject {
public:
    BodyServer(qint64 size, qint64 sent)
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this, size, sent] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s, size, sent] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                             + QByteArray::number(size) + "\r\n\r\n" + QByteArray(sent, 'b'));
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/body").arg(server.serverPort())); }

    QTcpServer server;
};

TEST(NetExchange, SilenceIsTheServersOnlyWhenNothingWaitsForTheReader)
{
    constexpr qint64 size = 8 << 20;
    constexpr auto idle = 1min;
    struct Row {
        const char* name;
        qint64 sent;     // what the server sends of the body before it goes quiet
        bool readerKeepsUp;
        net::Exchange::End end; // after the clock has run well past the limit
    };
    const Row rows[] = {
        {"the server stops halfway, the reader keeps up", size / 2, true, net::Exchange::End::bodyTimeout},
        {"the reader falls behind a server that has it all", size, false, net::Exchange::End::reply},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BodyServer server(size, r.sent);
        auto clock = std::make_shared<state::FakeClock>();
        QNetworkAccessManager client;
        net::ExchangeLimits limits;
        limits.bodyIdle = idle;
        limits.readBuffer = 64 * 1024;
        net::Exchange exchange(&client, false, net::Exchange::Method::get, QNetworkRequest(server.url()), {}, limits, clock);
        qint64 received = 0;
        bool reading = r.readerKeepsUp;
        auto take = [&] {
            if (reading)
                received += exchange.readAll().size();
        };
        QObject::connect(&exchange, &net::Exchange::readyRead, take);
        if (r.readerKeepsUp) {
            KIVO_WAIT_EQ(received, r.sent);
            clock->advance(idle - 1ms);
            QCoreApplication::processEvents();
            EXPECT_FALSE(exchange.isEnded()) << "cut off before the limit";
            clock->advance(1ms);
        } else {
            // Bytes wait for a reader that takes none: the limit passes several times over.
            KIVO_WAIT_FOR(exchange.bytesAvailable() > 0);
            for (int i = 0; i < 5; ++i) {
                clock->advance(idle);
                QCoreApplication::processEvents();
            }
            EXPECT_FALSE(exchange.isEnded()) << "a reader that is behind was taken for a silent server";
            reading = true;
            take();
        }
        KIVO_WAIT_FOR(exchange.isEnded());
        take();
        EXPECT_EQ(exchange.end(), r.end);
        if (r.end == net::Exchange::End::reply) {
            EXPECT_EQ(received, size);
        }
    }
}

} // namespace
