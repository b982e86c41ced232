/*
 * Tests a server-sent event client from the bytes up: reads are cut into lines, lines become named
 * events, and a whole stream then runs against an HTTP server on a local socket. Server and client
 * share one thread, so waits go through QTest::qWaitFor, which keeps the Qt event loop turning for
 * both. Replies have to be queued before the request that takes them, and signals connected before
 * start(). Pauses between attempts come from a clock passed in: one kind records each pause and
 * ends it at once, the fake one moves only on advance().
 */
#include "core/api/event_stream.h"
#include "core/api/kivo_api.h"
#include "core/state/fake_clock.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::api;
using namespace std::chrono_literals;

TEST(SseLineSplitter, LinesEndAtLfCrOrCrLfEvenWhenSplitAcrossReads)
{
    struct Row {
        const char* name;
        std::vector<QByteArray> chunks;
        QStringList lines;
    };
    // A CR ends its line at once, without waiting to see whether an LF follows; an LF that comes
    // next, even in a later read, belongs to that CR. So "\n\r\n\r" is three empty lines (LF, CR
    // LF, CR), and "a\r" then "\nb\r\n" gives no empty line between a and b.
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
        // One splitter takes all chunks of a row, because it has to carry a partial line, half a
        // character or a pending CR from one read to the next.
        SseLineSplitter s;
        QStringList got;
        for (const QByteArray& c : r.chunks)
            ASSERT_TRUE(s.feed(c, [&](const QString& l) { got << l; })) << r.name;
        EXPECT_EQ(got, r.lines) << r.name;
    }
    // Invalid bytes stop the splitter, after the lines that came before them.
    for (const QByteArray& bad : {QByteArray("ok\n\xFF\n"), QByteArray("ok\n\xC0\x80\n"), QByteArray("ok\n\xED\xA0\x80\n"),
             QByteArray("ok\n\xF4\x90\x80\x80\n")}) {
        // The four inputs break UTF-8 in different ways: FF occurs in no character, C0 80 is an
        // overlong form of U+0000, ED A0 80 encodes a surrogate, and F4 90 80 80 lies just above
        // U+10FFFF.
        SseLineSplitter s;
        QStringList got;
        EXPECT_FALSE(s.feed(bad, [&](const QString& l) { got << l; })) << bad.toHex().constData();
        EXPECT_EQ(got, QStringList{"ok"});
    }
    // A line may hold as many characters as allowed, not one more, however the reads fall.
    struct Long {
        const char* name;
        std::vector<QByteArray> chunks;
        // Whether feed() accepts every chunk; false means that one of them was refused.
        bool fine;
        QStringList lines;
    };
    // The limit is 8 characters here and the line end does not count. In "1234", "5678", "9" the
    // first two reads fill the line exactly and the ninth character is refused, although no line
    // end has come: the check cannot wait for one, or an endless line would grow without bound.
    const Long longRows[] = {
        {"at the limit", {"12345678\n"}, true, {"12345678"}},
        {"one over", {"ok\n123456789\n"}, false, {"ok"}},
        {"one over across reads", {"1234", "5678", "9"}, false, {}},
        {"no line end at all", {"ok\n", "12345678", "12345678"}, false, {"ok"}},
        // "é" is one character of two bytes.
        {"characters, not bytes", {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n"}, true,
         {QString(8, QChar(0xE9))}},
    };
    for (const Long& r : longRows) {
        SseLineSplitter s(8);
        QStringList got;
        bool fine = true;
        // The && stops feeding after the first refusal, so the lines gathered are those delivered
        // up to that point.
        for (const QByteArray& c : r.chunks)
            fine = fine && s.feed(c, [&](const QString& l) { got << l; });
        EXPECT_EQ(fine, r.fine) << r.name;
        EXPECT_EQ(got, r.lines) << r.name;
    }
}

TEST(SseEventParser, NamesFollowTheBlankLineAndIdsPersist)
{
    struct Row {
        const char* name;
        QStringList lines;
        QStringList events;
        // No value means that no id line was seen, which differs from an empty id: "id" with no
        // colon replaces 41 with "".
        std::optional<QString> lastId;
    };
    // An id counts as soon as its line is read, so "id:7" after the last blank line still gives 7.
    // An event name waits for the blank line, and a blank line with no name, or an empty one,
    // yields nothing.
    const Row rows[] = {
        {"one event", {"event: calls", "data: {}", ""}, {"calls"}, std::nullopt},
        {"id kept", {"id: 41", "event: calls", "", "event: rooms", ""}, {"calls", "rooms"}, "41"},
        {"no blank line yet", {"event: calls", "data: x"}, {}, std::nullopt},
        {"later name replaces", {"event: calls", "event: rooms", ""}, {"rooms"}, std::nullopt},
        {"no space after the colon", {"event:calls", "", "id:7"}, {"calls"}, "7"},
        {"only one space is dropped", {"event:  calls", "", "id:  7"}, {" calls"}, " 7"},
        {"a colon inside the value", {"event:a:b", ""}, {"a:b"}, std::nullopt},
        {"field names match exactly", {"Event: calls", "events: calls", " event: calls", "ID: 3", ""}, {}, std::nullopt},
        {"an id with no colon is empty", {"id: 41", "id"}, {}, ""},
        {"an empty name takes back the one before", {"event: calls", "event:", ""}, {}, std::nullopt},
        {"comment and retry ignored", {": ping", ":event: calls", "retry: 10", ""}, {}, std::nullopt},
        {"blank line alone", {"", ""}, {}, std::nullopt},
    };
    for (const Row& r : rows) {
        SseEventParser p;
        // line() returns a name only for a line that completes an event, so most input lines add
        // nothing here.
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
    // Rows are written in this order: {302, {}, true, false, "Location: ..."} is status, body,
    // close, hold, headers.
    Reply(int st = 200, QByteArray b = {}, bool c = true, bool h = false, QByteArray more = {})
        : status(st), body(std::move(b)), close(c), hold(h), headers(std::move(more))
    {
    }
    int status = 200;
    QByteArray body;    // sent right after the head
    // Matters only for status 200; other replies close the connection whatever this says.
    bool close = true;  // close the connection after the body
    // Takes precedence over the other fields: no status line is sent and the connection stays
    // open.
    bool hold = false;  // read the request, then answer nothing
    QByteArray headers; // more header lines, each ending in CR LF
};

class ScriptedServer : public QObject {
public:
    // An entry is used up when the head of a request is complete, whatever the request is for. A
    // status probe therefore takes the next entry just as a stream attempt does.
    std::deque<Reply> script;
    Reply fallback{503, {}, true};
    // Raw heads in order of arrival. Tests use the size as the number of requests made and the
    // index to look into one of them.
    QList<QByteArray> requests;
    // Connections left open on purpose. The pointers do not own the sockets, whose parent is the
    // QTcpServer.
    QList<QTcpSocket*> open;

    ScriptedServer()
    {
        // With no port given the system picks a free one, which url() reads back, so two servers
        // can run in the same test.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // Each connection has its own buffer, kept alive by the handler below, since a
                // request head may arrive in several reads.
                auto buf = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, s, [this, s, buf] {
                    buf->append(s->readAll());
                    // The blank line ends the head. Until it is there nothing is recorded and no
                    // script entry is used.
                    if (!buf->contains("\r\n\r\n"))
                        return;
                    requests << *buf;
                    buf->clear();
                    // This has to be a copy: pop_front() destroys the entry while the reply is
                    // still needed below.
                    Reply r = script.empty() ? fallback : script.front();
                    if (!script.empty())
                        script.pop_front();
                    if (r.hold) {
                        open << s;
                        return;
                    }
                    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n";
                    // A 200 reply states no length, so its body lasts until the connection closes,
                    // which lets a test leave a stream open. The others state length 0 and are
                    // complete with their head.
                    head += r.status == 200 ? "Content-Type: text/event-stream\r\n" : "Content-Length: 0\r\n";
                    head += r.headers + "\r\n";
                    s->write(head + r.body);
                    s->flush();
                    // disconnectFromHost() closes only after the bytes already written have gone
                    // out, so the body is not cut short.
                    if (r.close || r.status != 200)
                        s->disconnectFromHost();
                    else
                        open << s;
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())); }
    // Names match without regard to case, and trimmed() also removes the CR left by splitting at
    // LF. A missing header and a request index out of range both give an empty array.
    QByteArray header(int request, const QByteArray& name) const
    {
        for (const QByteArray& line : requests.value(request).split('\n'))
            if (line.toLower().startsWith(name.toLower() + ":"))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }
    QByteArray requestLine(int request) const { return requests.value(request).split('\r').value(0); }

    // Declared last and so destroyed first, together with the sockets it parents, while the lists
    // their handlers use still exist.
    QTcpServer server;
};

// Records the pauses between attempts and ends each at once.
class RecordingClock : public state::Clock {
public:
    // One entry for each call of after(), in order; an empty list shows that no pause was ever
    // asked for.
    std::vector<std::chrono::milliseconds> seen;
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    // The zero timer fires from the event loop, never inside this call, so the caller holds the
    // handle before fire can run. Only a weak pointer is kept: dropping the handle stops the
    // callback just as cancel() does.
    std::shared_ptr<state::Timer> after(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        seen.push_back(delay);
        auto t = std::make_shared<Handle>();
        QTimer::singleShot(0, [weak = std::weak_ptr<Handle>(t), fire = std::move(fire)] {
            if (auto h = weak.lock(); h && !h->cancelled)
                fire();
        });
        return t;
    }

private:
    struct Handle : state::Timer {
        bool cancelled = false;
        void cancel() override { cancelled = true; }
    };
};

// Has to be made before start(), or the first "connected" could be missed. That name arrives
// through the same signal as the names sent by the server, so it stands in the list with them.
struct Recorder {
    QStringList events;
    int signedOut = 0;
    explicit Recorder(EventStream& s)
    {
        QObject::connect(&s, &EventStream::event, [this](const QString& n) { events << n; });
        QObject::connect(&s, &EventStream::signedOut, [this] { ++signedOut; });
    }
};

// A signed-in client of the scripted server and its event stream.
struct StreamTo {
    // The token is needed: without one events() returns null and the operators below would have
    // nothing to point at.
    StreamTo(const ScriptedServer& server, std::shared_ptr<state::Clock> clock)
        : client(server.url().toString(), QStringLiteral("tok"))
        , stream(client.events(std::move(clock)))
    {
    }
    EventStream* operator->() const { return stream.get(); }
    EventStream& operator*() const { return *stream; }
    EventStream* get() const { return stream.get(); }

    // Declared before the stream because the stream is made from it; the stream is then also
    // destroyed first.
    KivoApi client;
    std::unique_ptr<EventStream> stream;
};

} // namespace

TEST(EventStream, SendsExactHeadersAndResumesFromTheLastId)
{
    ScriptedServer server;
    // The second event has no id of its own, so 41 has to outlast it to be sent with the next
    // attempt.
    server.script.push_back({200, "id: 41\nevent: calls\ndata: {}\n\nevent: rooms\n\n", true});
    // Left open, so there is no third attempt and the clock sees exactly one pause.
    server.script.push_back({200, "", false});
    auto clock = std::make_shared<RecordingClock>();
    StreamTo stream(server, clock);
    Recorder got(*stream);
    stream->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.events == QStringList{"connected", "calls", "rooms", "connected"}; }, 5000)) << got.events.join(u',').toStdString();

    EXPECT_EQ(server.requestLine(0), "GET /api/phone/events HTTP/1.1");
    EXPECT_EQ(server.header(0, "Accept"), "text/event-stream");
    EXPECT_EQ(server.header(0, "Authorization"), "Bearer tok");
    EXPECT_EQ(server.header(0, "X-Kivo-App-Version"), KivoApi::appVersion);
    EXPECT_TRUE(server.header(0, "Last-Event-ID").isEmpty());
    EXPECT_TRUE(server.header(0, "Cookie").isEmpty());
    EXPECT_EQ(server.header(1, "Last-Event-ID"), "41");
    // After an accepted connection ends, the next attempt waits 2 s.
    ASSERT_EQ(clock->seen.size(), 1u);
    EXPECT_EQ(clock->seen[0], 2000ms);
}

TEST(EventStream, FailedAttemptsBackOffToOneMinute)
{
    ScriptedServer server; // answers 503 to everything
    auto clock = std::make_shared<RecordingClock>();
    StreamTo stream(server, clock);
    Recorder got(*stream);
    stream->start();
    // The recording clock ends each pause at once, so eight attempts that would take minutes
    // finish quickly.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->seen.size() >= 8; }, 5000));
    stream->cancel();
    // The delay doubles from 2 s; after 32 s the next step would be 64 s, which is capped at 60 s
    // and stays there.
    const std::vector<std::chrono::milliseconds> expected{2000ms, 4000ms, 8000ms, 16000ms, 32000ms, 60000ms, 60000ms, 60000ms};
    // More pauses may have been recorded than were waited for, so only the first eight are
    // compared.
    EXPECT_EQ(std::vector(clock->seen.begin(), clock->seen.begin() + 8), expected);
    EXPECT_TRUE(got.events.isEmpty());
}

TEST(EventStream, UnauthorisedOrSignedOutStopsForGood)
{
    struct Row {
        const char* name;
        Reply reply;
        QStringList events;
    };
    // The signed-out reply stays open and has a further event behind it, so the end has to come
    // from the client: "rooms" is already sent but must not be delivered, and "signed-out" itself
    // is reported by its own signal, not as an event.
    const Row rows[] = {
        {"401", {401, {}, true}, {}},
        {"signed-out event", {200, "event: calls\n\nevent: signed-out\n\nevent: rooms\n\n", false}, {"connected", "calls"}},
    };
    for (const Row& r : rows) {
        ScriptedServer server;
        server.script.push_back(r.reply);
        auto clock = std::make_shared<RecordingClock>();
        StreamTo stream(server, clock);
        Recorder got(*stream);
        stream->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return got.signedOut == 1; }, 5000));
        stream->reconnectNow(); // a network change after the end changes nothing
        // A call queued now runs after anything the stream queued for itself; by then a new
        // attempt would be open, or over and asking the clock for a pause.
        bool later = false;
        QMetaObject::invokeMethod(stream.get(), [&] { later = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
        EXPECT_FALSE(stream->attemptOpen()) << r.name;
        EXPECT_EQ(got.events, r.events) << r.name;
        EXPECT_EQ(got.signedOut, 1) << r.name;
        EXPECT_EQ(server.requests.size(), 1) << r.name;
        // A retry would have asked for a pause first, so an empty list shows that none was
        // planned.
        EXPECT_TRUE(clock->seen.empty()) << r.name;
    }
}

TEST(EventStream, BrokenUtf8EndsTheAttemptAndItRetries)
{
    ScriptedServer server;
    // The server keeps this connection open, so a second request can come only because the client
    // gave up on the bad bytes. That request gets the 503 fallback, which adds no events.
    server.script.push_back({200, "event: calls\n\n\xFF\xFE\nevent: rooms\n\n", false});
    auto clock = std::make_shared<RecordingClock>();
    StreamTo stream(server, clock);
    Recorder got(*stream);
    stream->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() >= 2; }, 5000));
    stream->cancel();
    EXPECT_EQ(got.events.mid(0, 2), (QStringList{"connected", "calls"}));
    EXPECT_FALSE(got.events.contains(QStringLiteral("rooms")));
}

TEST(EventStream, ALineThatNeverEndsDropsTheConnectionAndItRetries)
{
    ScriptedServer server;
    // With "data: " in front the line is six characters over the limit and has no end, while
    // "calls" before it is complete and still has to be delivered.
    const QByteArray endless = "event: calls\n\ndata: " + QByteArray(SseLineSplitter::defaultMaxLine, 'x');
    server.script.push_back({200, endless, false});
    server.script.push_back({200, "event: rooms\n\n", false});
    auto clock = std::make_shared<RecordingClock>();
    StreamTo stream(server, clock);
    Recorder got(*stream);
    stream->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.events.size() == 4; }, 5000)) << got.events.join(u',').toStdString();
    EXPECT_EQ(got.events, (QStringList{"connected", "calls", "connected", "rooms"}));
    ASSERT_EQ(clock->seen.size(), 1u);
    // The connection had been accepted before it was dropped, so the pause is the shortest one.
    EXPECT_EQ(clock->seen[0], 2000ms);
}

TEST(EventStream, ANameLeftOpenByADeadConnectionIsNotDelivered)
{
    ScriptedServer server;
    server.script.push_back({200, "id: 7\nevent: calls\n", true});
    // The leading blank line is the trap: had the parser kept "calls" from the first connection,
    // this line would complete it. The id, by contrast, has to survive the change of connection.
    server.script.push_back({200, "\nevent: rooms\n\n", false});
    auto clock = std::make_shared<RecordingClock>();
    StreamTo stream(server, clock);
    Recorder got(*stream);
    stream->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.events == QStringList{"connected", "connected", "rooms"}; }, 5000)) << got.events.join(u',').toStdString();
    EXPECT_EQ(server.header(1, "Last-Event-ID"), "7");
}

TEST(EventStream, ARedirectIsAFailedAttemptAndIsNotFollowed)
{
    ScriptedServer other;
    ScriptedServer server;
    // The target is a second server that listens and counts, so a followed redirect would show up
    // in its requests.
    server.script.push_back({302, {}, true, false, "Location: " + other.url().toEncoded() + "/api/phone/events\r\n"});
    auto clock = std::make_shared<RecordingClock>();
    StreamTo stream(server, clock);
    Recorder got(*stream);
    stream->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->seen.size() >= 2; }, 5000));
    stream->cancel();
    EXPECT_EQ(clock->seen[0], 2000ms);
    // The redirect did not reset the delay: the 503 after it waits twice as long.
    EXPECT_EQ(clock->seen[1], 4000ms);
    EXPECT_TRUE(other.requests.isEmpty());
    EXPECT_TRUE(got.events.isEmpty());
}

TEST(EventStream, ANetworkChangeReconnectsAtOnceWithAFreshBackOff)
{
    // A held connection (the server went silent): nothing ever arrives until the network changes.
    ScriptedServer server;
    // Only the first request is held; later ones find the script empty and get 503.
    server.script.push_back({200, {}, false, true});
    auto clock = std::make_shared<state::FakeClock>();
    StreamTo stream(server, clock);
    Recorder got(*stream);
    stream->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000));
    stream->reconnectNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 5000)); // at once: the clock did not move

    // Failing attempts (503) grew the delay; a change during the pause starts over at 2 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->pendingTimers() == 1; }, 5000));
    clock->advance(2s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 3; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->pendingTimers() == 1; }, 5000));
    // This is already the delay after the pause under way: the first 503 waited 2 s, the second is
    // waiting 4 s, and the next would wait 8 s.
    EXPECT_EQ(stream->currentDelay(), 8000ms);
    stream->reconnectNow();
    EXPECT_EQ(clock->pendingTimers(), 0) << "the pause under way is dropped";
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 4; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->pendingTimers() == 1; }, 5000));
    // One millisecond short of 2 s. Without the reset the pause would be 8 s, and the last
    // millisecond below would not open an attempt.
    clock->advance(1999ms);
    // A pause that ends on the fake clock opens the next attempt inside advance().
    EXPECT_FALSE(stream->attemptOpen()) << "still pausing";
    EXPECT_EQ(clock->pendingTimers(), 1);
    EXPECT_EQ(server.requests.size(), 4);
    clock->advance(1ms);
    EXPECT_TRUE(stream->attemptOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 5; }, 5000));
    EXPECT_TRUE(got.events.isEmpty());
}

TEST(EventStream, TheClientMakesItsStreamOnlyWithAToken)
{
    ScriptedServer server;
    server.script.push_back({200, "event: calls\n\n", false});
    auto clock = std::make_shared<RecordingClock>();
    // Without a token no stream is made, so no request goes out and the first one recorded below
    // belongs to the signed-in client.
    EXPECT_EQ(KivoApi(server.url().toString()).events(clock), nullptr);
    KivoApi client(server.url().toString(), QStringLiteral("tok"));
    auto stream = client.events(clock);
    ASSERT_NE(stream, nullptr);
    Recorder got(*stream);
    stream->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.events == QStringList{"connected", "calls"}; }, 5000));
    EXPECT_EQ(server.header(0, "Authorization"), "Bearer tok");
    EXPECT_EQ(server.header(0, "X-Kivo-App-Version"), KivoApi::appVersion);
}

// A stream that is accepted and then says nothing, not even a keep-alive, while the server
// answers when asked: it is not said to be unreachable, and after a long silence it is opened
// again. A stream whose head never comes is a server that does not respond.
TEST(EventStream, SilenceIsAskedAboutAndALongOneOpensTheStreamAgain)
{
    ScriptedServer server; // answers 503 to whatever the script does not cover: an answer
    // A comment line arrives as data but yields no event, so only "connected" is recorded.
    server.script.push_back({200, ": hello\n\n", false});
    auto clock = std::make_shared<state::FakeClock>();
    KivoApi client(server.url().toString(), QStringLiteral("tok"));
    // Client and stream share one fake clock, so advance() moves the client's time limits along
    // with the stream's own waits.
    client.setClock(clock);
    auto stream = client.events(clock);
    Recorder got(*stream);
    QStringList unreachable;
    QObject::connect(stream.get(), &EventStream::unreachable, [&](const QString& p) { unreachable << p; });
    // Counts the requests that got through to the server. A 503 counts as well, since any answer
    // shows that it can be reached.
    int answered = 0;
    QObject::connect(&client, &KivoApi::reached, [&](bool yes, const QString&) { answered += yes ? 1 : 0; });
    stream->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.events == QStringList{"connected"}; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1 && clock->pendingTimers() == 2; }, 5000))
        << "the stream's silence limit and its quiet";

    const auto silence = client.limits().streamSilence;
    int probes = 0;
    // Stops before the silence limit itself. If the quiet were 20 s and the limit 60 s, it would
    // probe at 20 s and 40 s and leave the last 20 s to the advance after the loop.
    for (auto quiet = EventStream::quietBeforeProbe; quiet < silence; quiet += EventStream::quietBeforeProbe) {
        clock->advance(EventStream::quietBeforeProbe);
        ++probes;
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered == probes; }, 5000)) << quiet.count();
        // Request 0 is the stream, so probe n is found at index n.
        EXPECT_EQ(server.requestLine(probes), "GET /api/phone/status HTTP/1.1");
        EXPECT_TRUE(stream->attemptOpen());
    }
    // Queued only now, because the probes draw on the same script and an earlier entry would have
    // gone to the first of them.
    server.script.push_back({200, "event: calls\n\n", false});
    // Advances by what is left, so the total since the stream went quiet is exactly the limit.
    clock->advance(silence - EventStream::quietBeforeProbe * probes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stream->attemptOpen(); }, 5000)) << "dead after its silence";
    // The stream had been accepted, so its next attempt is due after the shortest pause.
    clock->advance(2s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.events == QStringList{"connected", "connected", "calls"}; }, 5000))
        << got.events.join(u',').toStdString();
    EXPECT_TRUE(unreachable.isEmpty()) << "the server answered all along";

    // A head that never comes.
    ScriptedServer silent;
    silent.script.push_back({200, {}, false, true});
    KivoApi other(silent.url().toString(), QStringLiteral("tok"));
    other.setClock(clock);
    auto quiet = other.events(clock);
    QObject::connect(quiet.get(), &EventStream::unreachable, [&](const QString& p) { unreachable << p; });
    quiet->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.requests.size() == 1; }, 5000));
    // One millisecond before the limit nothing may be reported yet; the next one reaches it.
    clock->advance(other.limits().streamHead - 1ms);
    EXPECT_TRUE(unreachable.isEmpty());
    clock->advance(1ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !unreachable.isEmpty(); }, 5000));
    // Both streams write to this list, so the message has to come exactly once in the whole test.
    EXPECT_EQ(unreachable, QStringList{"Kivo did not respond. Check your connection."});
}
