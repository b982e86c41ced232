#include "core/api/event_stream.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include "wait.h"

using namespace kivo::api;
using namespace std::chrono_literals;

TEST(SseLineSplitter, LinesEndAtLfCrOrCrLfEvenWhenSplitAcrossReads)
{
    struct Row {
        const char* name;
        std::vector<QByteArray> chunks;
        QStringList lines;
    };
    const Row rows[] = {
        {"lf", {"a\nb\n"}, {"a", "b"}},
        {"cr", {"a\rb\r"}, {"a", "b"}},
        {"crlf", {"a\r\nb\r\n"}, {"a", "b"}},
        {"crlf split", {"a\r", "\nb\r\n"}, {"a", "b"}},
        {"empty lines", {"\n\r\n\r"}, {"", "", ""}},
        {"cr then cr", {"a\r\r"}, {"a", ""}},
        {"partial line waits", {"ev", "ent: x\n"}, {"event: x"}},
        // "é" is C3 A9: a character split between two reads.
        {"utf-8 split", {"caf\xC3", "\xA9\n"}, {QString::fromUtf8("café")}},
    };
    for (const Row& r : rows) {
        SseLineSplitter s;
        QStringList got;
        for (const QByteArray& c : r.chunks)
            ASSERT_TRUE(s.feed(c, [&](const QString& l) { got << l; })) << r.name;
        EXPECT_EQ(got, r.lines) << r.name;
    }
    // Invalid bytes stop the splitter, after the lines that came before them.
    for (const QByteArray& bad : {QByteArray("ok\n\xFF\n"), QByteArray("ok\n\xC0\x80\n"), QByteArray("ok\n\xED\xA0\x80\n"),
             QByteArray("ok\n\xF4\x90\x80\x80\n")}) {
        SseLineSplitter s;
        QStringList got;
        EXPECT_FALSE(s.feed(bad, [&](const QString& l) { got << l; })) << bad.toHex().constData();
        EXPECT_EQ(got, QStringList{"ok"});
    }
}

TEST(SseEventParser, NamesFollowTheBlankLineAndIdsPersist)
{
    struct Row {
        const char* name;
        QStringList lines;
        QStringList events;
        std::optional<QString> lastId;
    };
    const Row rows[] = {
        {"one event", {"event: calls", "data: {}", ""}, {"calls"}, std::nullopt},
        {"id kept", {"id: 41", "event: calls", "", "event: rooms", ""}, {"calls", "rooms"}, "41"},
        {"no blank line yet", {"event: calls", "data: x"}, {}, std::nullopt},
        {"later name replaces", {"event: calls", "event: rooms", ""}, {"rooms"}, std::nullopt},
        {"no space after colon", {"event:calls", "", "id:7"}, {}, std::nullopt},
        {"comment and retry ignored", {": ping", "retry: 10", ""}, {}, std::nullopt},
        {"blank line alone", {"", ""}, {}, std::nullopt},
    };
    for (const Row& r : rows) {
        SseEventParser p;
        QStringList got;
        for (const QString& l : r.lines)
            if (auto n = p.line(l))
                got << *n;
        EXPECT_EQ(got, r.events) << r.name;
        EXPECT_EQ(p.lastEventId(), r.lastId) << r.name;
    }
}

namespace {

// A scripted HTTP server: each accepted connection takes the next reply from the script.
struct Reply {
    int status = 200;
    QByteArray body;  // sent right after the head
    bool close = true; // close the connection after the body
};

class ScriptedServer : public QObject {
public:
    std::deque<Reply> script;
    Reply fallback{503, {}, true};
    QList<QByteArray> requests;
    QList<QTcpSocket*> open;

    ScriptedServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                auto buf = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, s, [this, s, buf] {
                    buf->append(s->readAll());
                    if (!buf->contains("\r\n\r\n"))
                        return;
                    requests << *buf;
                    Reply r = script.empty() ? fallback : script.front();
                    if (!script.empty())
                        script.pop_front();
                    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n";
                    head += r.status == 200 ? "Content-Type: text/event-stream\r\n" : "Content-Length: 0\r\n";
                    head += "\r\n";
                    s->write(head + r.body);
                    s->flush();
                    if (r.close || r.status != 200)
                        s->disconnectFromHost();
                    else
                        open << s;
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())); }
    QByteArray header(int request, const QByteArray& name) const
    {
        for (const QByteArray& line : requests.value(request).split('\n'))
            if (line.toLower().startsWith(name.toLower() + ":"))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }

    QTcpServer server;
};

// Records the waits between attempts and runs the next attempt at once.
struct Waits {
    std::vector<std::chrono::milliseconds> seen;
    EventStream::Wait fn()
    {
        return [this](std::chrono::milliseconds d, std::function<void()> then) {
            seen.push_back(d);
            QTimer::singleShot(0, std::move(then));
        };
    }
};

} // namespace

TEST(EventStream, SendsExactHeadersAndResumesFromTheLastId)
{
    ScriptedServer server;
    server.script.push_back({200, "id: 41\nevent: calls\ndata: {}\n\nevent: rooms\n\n", true});
    server.script.push_back({200, "", false});
    Waits waits;
    EventStream stream(server.url(), QStringLiteral("tok"), QStringLiteral("1.0.0 (102)"), nullptr, waits.fn());
    QStringList events;
    QObject::connect(&stream, &EventStream::event, [&](const QString& n) { events << n; });
    stream.start();
    KIVO_WAIT_EQ(server.requests.size(), 2);
    KIVO_WAIT_EQ(events, (QStringList{"connected", "calls", "rooms", "connected"}));

    EXPECT_EQ(server.header(0, "Accept"), "text/event-stream");
    EXPECT_EQ(server.header(0, "Authorization"), "Bearer tok");
    EXPECT_EQ(server.header(0, "X-Kivo-App-Version"), "1.0.0 (102)");
    EXPECT_TRUE(server.header(0, "Last-Event-ID").isEmpty());
    EXPECT_EQ(server.header(1, "Last-Event-ID"), "41");
    // After an accepted connection ends, the next attempt waits 2 s.
    ASSERT_EQ(waits.seen.size(), 1u);
    EXPECT_EQ(waits.seen[0], 2000ms);
}

TEST(EventStream, FailedAttemptsBackOffToOneMinute)
{
    ScriptedServer server; // answers 503 to everything
    Waits waits;
    EventStream stream(server.url(), QStringLiteral("tok"), QStringLiteral("1.0.0 (102)"), nullptr, waits.fn());
    QStringList events;
    QObject::connect(&stream, &EventStream::event, [&](const QString& n) { events << n; });
    stream.start();
    KIVO_WAIT_FOR(waits.seen.size() >= 8);
    stream.cancel();
    const std::vector<std::chrono::milliseconds> expected{2000ms, 4000ms, 8000ms, 16000ms, 32000ms, 60000ms, 60000ms, 60000ms};
    EXPECT_EQ(std::vector(waits.seen.begin(), waits.seen.begin() + 8), expected);
    EXPECT_TRUE(events.isEmpty());
}

TEST(EventStream, UnauthorisedOrSignedOutStopsForGood)
{
    struct Row {
        const char* name;
        Reply reply;
        QStringList events;
    };
    const Row rows[] = {
        {"401", {401, {}, true}, {}},
        {"signed-out event", {200, "event: calls\n\nevent: signed-out\n\n", false}, {"connected", "calls"}},
    };
    for (const Row& r : rows) {
        ScriptedServer server;
        server.script.push_back(r.reply);
        Waits waits;
        EventStream stream(server.url(), QStringLiteral("tok"), QStringLiteral("v"), nullptr, waits.fn());
        QStringList events;
        int signedOut = 0;
        QObject::connect(&stream, &EventStream::event, [&](const QString& n) { events << n; });
        QObject::connect(&stream, &EventStream::signedOut, [&] { ++signedOut; });
        stream.start();
        KIVO_WAIT_EQ(signedOut, 1);
        QTest::qWait(50);
        EXPECT_EQ(events, r.events) << r.name;
        EXPECT_EQ(server.requests.size(), 1) << r.name;
        EXPECT_TRUE(waits.seen.empty()) << r.name;
    }
}

TEST(EventStream, BrokenUtf8EndsTheAttemptAndItRetries)
{
    ScriptedServer server;
    server.script.push_back({200, "event: calls\n\n\xFF\xFE\nevent: rooms\n\n", false});
    Waits waits;
    EventStream stream(server.url(), QStringLiteral("tok"), QStringLiteral("v"), nullptr, waits.fn());
    QStringList events;
    QObject::connect(&stream, &EventStream::event, [&](const QString& n) { events << n; });
    stream.start();
    KIVO_WAIT_FOR(server.requests.size() >= 2);
    stream.cancel();
    EXPECT_EQ(events.mid(0, 2), (QStringList{"connected", "calls"}));
    EXPECT_FALSE(events.contains(QStringLiteral("rooms")));
}
