/*
 * Checks how the app learns of a new version: which version counts as newer, which feed addresses
 * are accepted, and how the updater asks and reports. The updater talks to a small HTTP server on
 * this machine, while its schedule and time limits run on a fake clock. A test therefore does two
 * kinds of waiting: it advances the clock for timers and runs the event loop for the network.
 * Moving the clock while a request is still open can end that request, so the order of the two
 * matters.
 */
#include "core/platform/updater.h"
#include "core/state/fake_clock.h"
#include "fake_host.h"
#include "wait.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace kivo::platform;
using Outcome = UpdateReport::Outcome;

namespace kivo::platform {
// Shows the outcome as its number, followed by the version, when a comparison fails. It stands in
// the namespace of UpdateReport because GoogleTest looks it up there.
void PrintTo(const UpdateReport& r, std::ostream* os) { *os << int(r.outcome) << " " << r.version.toStdString(); }
} // namespace kivo::platform

TEST(Updater, WhatCountsAsNewer)
{
    struct Row {
        const char* feed;
        std::optional<int> build;
        bool newer;
    };
    const Row rows[] = {
        {"1.0.0", 103, true},
        {"1.0.0", 102, false},
        {"2.0.0", 101, false}, // the build number decides when there is one
        {"1.0.1", std::nullopt, true},
        {"1.1", std::nullopt, true},
        {"1.0", std::nullopt, false},
        {"1.0.0", std::nullopt, false},
        {"0.9.12", std::nullopt, false},
        {"1.0.0.1", std::nullopt, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(isNewer(QString::fromLatin1(r.feed), r.build, QStringLiteral("1.0.0"), 102), r.newer) << r.feed;
}

TEST(Updater, OnlyHttpsFeedsOrThisMachine)
{
    EXPECT_TRUE(acceptableFeed(QUrl(QStringLiteral("https://updates.example.com/kivo.json"))));
    // Plain HTTP is accepted for a loopback address, in its IPv4 or IPv6 form, and refused for
    // other hosts.
    EXPECT_TRUE(acceptableFeed(QUrl(QStringLiteral("http://127.0.0.1:8000/feed"))));
    EXPECT_TRUE(acceptableFeed(QUrl(QStringLiteral("http://[::1]/feed"))));
    EXPECT_FALSE(acceptableFeed(QUrl(QStringLiteral("http://updates.example.com/kivo.json"))));
    EXPECT_FALSE(acceptableFeed(QUrl(QStringLiteral("file:///tmp/feed.json"))));
    EXPECT_FALSE(acceptableFeed(QUrl(QStringLiteral("ftp://example.com/feed"))));
}

TEST(Updater, NoFeedByDefault)
{
    // The variable belongs to the whole process, so it is cleared before the first check and again
    // at the end for the tests that follow.
    qunsetenv("KIVO_UPDATE_FEED");
    EXPECT_EQ(updateFeedUrl(), std::nullopt);
    // An address that is not acceptable counts as no feed at all.
    qputenv("KIVO_UPDATE_FEED", "http://updates.example.com/feed");
    EXPECT_EQ(updateFeedUrl(), std::nullopt);
    // Blanks around the address are trimmed before it is judged.
    qputenv("KIVO_UPDATE_FEED", " https://updates.example.com/feed ");
    EXPECT_EQ(updateFeedUrl(), QUrl(QStringLiteral("https://updates.example.com/feed")));
    qunsetenv("KIVO_UPDATE_FEED");
}

class FeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler reads body and status when a request comes in, so a test can change them
        // between two checks on one server.
        server.route(QStringLiteral("/feed"), [this] {
            ++requests;
            return QHttpServerResponse("application/json", body, status);
        });
        // No port is given, so the system picks a free one and feed() asks for it. The socket has
        // to listen before bind(), which does not accept one that is not listening.
        ASSERT_TRUE(tcp.listen(QHostAddress::LocalHost));
        server.bind(&tcp);
    }
    QUrl feed() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/feed").arg(tcp.serverPort())); }
    UpdateReport checkNow(FeedUpdater& updater)
    {
        std::optional<UpdateReport> report;
        updater.check([&](const UpdateReport& r) { report = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return report.has_value(); }, 10000));
        // After a timeout the caller still gets a report, and its text "no answer" shows up in the
        // failure message.
        return report.value_or(UpdateReport{Outcome::noFeed, QStringLiteral("no answer")});
    }

    QHttpServer server;
    // bind() makes this a child of server. Declared after server, it is destroyed first and leaves
    // its parent in time; the other way round it would be deleted twice.
    QTcpServer tcp;
    QByteArray body;
    QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok;
    int requests = 0;
    std::shared_ptr<kivo::state::FakeClock> clock = std::make_shared<kivo::state::FakeClock>();
};

TEST_F(FeedTest, ReportsWhatTheFeedSays)
{
    FeedUpdater updater(feed(), clock, QStringLiteral("1.0.0"), 102);
    struct Row {
        QByteArray body;
        QHttpServerResponder::StatusCode status;
        UpdateReport report;
    };
    using S = QHttpServerResponder::StatusCode;
    // A failed check carries no version, even where the body names one: the 404 row has a good
    // body and still fails. The last body is sound JSON but larger than maxFeedBytes, since its
    // padding alone reaches that size.
    const Row rows[] = {
        {R"({"version": "1.0.0", "build": 102})", S::Ok, {Outcome::upToDate, QStringLiteral("1.0.0")}},
        {R"({"version": "1.1.0", "build": 110})", S::Ok, {Outcome::available, QStringLiteral("1.1.0")}},
        {R"({"version": "1.0.3"})", S::Ok, {Outcome::available, QStringLiteral("1.0.3")}},
        {R"({"build": 200})", S::Ok, {Outcome::failed, {}}},
        {"not json", S::Ok, {Outcome::failed, {}}},
        {R"({"version": "9.0.0"})", S::NotFound, {Outcome::failed, {}}},
        {"{\"version\": \"9.0.0\", \"pad\": \"" + QByteArray(FeedUpdater::maxFeedBytes, 'x') + "\"}", S::Ok,
            {Outcome::failed, {}}},
    };
    // One updater serves all rows, so last() also has to give up an earlier success when a later
    // check fails.
    for (const Row& r : rows) {
        body = r.body;
        status = r.status;
        const UpdateReport report = checkNow(updater);
        EXPECT_EQ(report, r.report) << r.body.left(60).constData();
        EXPECT_EQ(updater.last(), report);
    }
    EXPECT_EQ((UpdateReport{Outcome::upToDate, {}}.message()), QStringLiteral("Kivo is up to date."));
    EXPECT_EQ((UpdateReport{Outcome::available, {}}.message()), QStringLiteral("A new version is available."));
}

TEST_F(FeedTest, WithoutAFeedNothingIsAsked)
{
    FeedUpdater updater(std::nullopt, clock);
    updater.start();
    // With no feed there is nothing to schedule, so start() leaves no timer behind.
    EXPECT_EQ(clock->pendingTimers(), 0);
    // The callback still has to come, or checkNow() would run into its timeout.
    EXPECT_EQ(checkNow(updater).outcome, Outcome::noFeed);
    EXPECT_EQ(requests, 0);
}

TEST_F(FeedTest, ChecksShortlyAfterStartThenDaily)
{
    body = R"({"version": "1.2.0"})";
    FeedUpdater updater(feed(), clock, QStringLiteral("1.0.0"), 102);
    updater.start();
    updater.start(); // one schedule only
    clock->advance(FeedUpdater::firstCheck);
    KIVO_WAIT_EQ(requests, 1);
    // The answer has to be in before the clock jumps by almost a day, or the limits of the open
    // request would run out as well.
    KIVO_WAIT_FOR(updater.last().has_value());
    EXPECT_EQ(updater.last()->outcome, Outcome::available);
    clock->advance(FeedUpdater::interval - std::chrono::seconds(1));
    // One second before the day is over the next check is still pending; the second added below
    // sets it off.
    EXPECT_EQ(clock->pendingTimers(), 1);
    clock->advance(std::chrono::seconds(1));
    KIVO_WAIT_EQ(requests, 2);
    // A check on request changes nothing of the schedule.
    checkNow(updater);
    EXPECT_EQ(requests, 3);
    // The timer left is the one for the next daily check. The finished request has left none of
    // its own.
    EXPECT_EQ(clock->pendingTimers(), 1);
}

// The feed goes through the app's one request routine: its limits run on the updater's clock,
// and a redirect is followed only within the feed's own origin.
TEST_F(FeedTest, AFeedThatDoesNotAnswerFailsAfterTheLimit)
{
    QTcpServer silent; // takes the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Taking each connection out of the queue makes its arrival countable. The sockets stay
    // children of silent, so nothing here has to delete them.
    QList<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = silent.nextPendingConnection())
            held << s;
    });
    FeedUpdater updater(QUrl(QStringLiteral("http://127.0.0.1:%1/feed").arg(silent.serverPort())), clock,
                        QStringLiteral("1.0.0"), 102);
    std::optional<UpdateReport> report;
    updater.check([&](const UpdateReport& r) { report = r; });
    // The clock moves after the connection has arrived, so that the time which passes belongs to a
    // request on its way.
    KIVO_WAIT_EQ(held.size(), 1);
    clock->advance(FeedUpdater::feedLimit - std::chrono::milliseconds(1));
    // Gives a request that was cut off too early the chance to report it before the check below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(report.has_value());
    clock->advance(std::chrono::milliseconds(1));
    KIVO_WAIT_FOR(report.has_value());
    EXPECT_EQ(report->outcome, Outcome::failed);
}

TEST_F(FeedTest, RedirectsStayWithTheFeedsOrigin)
{
    body = R"({"version": "1.2.0"})";
    // Known only at run time, because the server's port is chosen when it starts to listen.
    const QByteArray here = "http://127.0.0.1:" + QByteArray::number(tcp.serverPort());
    // The same port under another host name is another origin.
    const QByteArray elsewhere = "http://localhost:" + QByteArray::number(tcp.serverPort());
    server.route(QStringLiteral("/moved-here"), [here] {
        QHttpServerResponse r(QHttpServerResponder::StatusCode::Found);
        r.addHeader("Location", here + "/feed");
        return r;
    });
    server.route(QStringLiteral("/moved-away"), [elsewhere] {
        QHttpServerResponse r(QHttpServerResponder::StatusCode::Found);
        r.addHeader("Location", elsewhere + "/feed");
        return r;
    });
    struct Row {
        const char* path;
        Outcome outcome;
        int requests;
    };
    // The counter rises for /feed and not for the two redirecting paths. Both names lead to this
    // same server, so a redirect wrongly followed to localhost would be counted, and 0 shows that
    // it was not.
    const Row rows[] = {
        {"/moved-here", Outcome::available, 1},
        {"/moved-away", Outcome::failed, 0},
    };
    for (const Row& r : rows) {
        requests = 0;
        // The feed address is fixed when an updater is made, so each row needs its own.
        FeedUpdater updater(QUrl(QString::fromLatin1(here + r.path)), clock, QStringLiteral("1.0.0"), 102);
        EXPECT_EQ(checkNow(updater).outcome, r.outcome) << r.path;
        EXPECT_EQ(requests, r.requests) << r.path;
    }
}
