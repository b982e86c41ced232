// The user's own status as the shared reader keeps it: the minutes to 08:00 tomorrow, the one
// re-send of a time-limited status without an end, and the end timer, against the local server
// with a fake clock.
#include "core/data/data_providers.h"
#include "core/data/own_status_timing.h"
#include "provider_test_support.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::data;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Local time in December 2026, the month the timing tests share.
QDateTime at(int day, int hour, int minute) { return QDateTime(QDate(2026, 12, day), QTime(hour, minute)); }

TEST(OwnStatusTiming, MinutesUntilMorningAimAtTheNextDay)
{
    // The target is 08:00 on the next calendar day, even when 08:00 today is still to come. From
    // 23:30 that is 30 + 480 = 510 minutes; from 00:30 it is 31.5 hours, or 1890. At 23:30:59
    // there are 509 minutes and one second left, which gives 509.
    struct Case {
        const char* name;
        QDateTime now;
        int minutes;
    } cases[] = {
        {"late evening", at(16, 23, 30), 510},
        {"after midnight still aims at tomorrow", at(17, 0, 30), 1890},
        {"one in the morning", at(17, 1, 0), 1860},
        {"just after eight", at(17, 8, 1), 1439},
        {"seconds are cut off", at(16, 23, 30).addSecs(59), 509},
        {"over the year's end", QDateTime(QDate(2026, 12, 31), QTime(22, 0)), 600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(minutesUntilMorning(c.now), c.minutes) << c.name;
}

TEST(OwnStatusTiming, ResendsATimeLimitedStatusWithoutEndOnce)
{
    // Three things must hold for a re-send: the status is dnd or invisible, its end is zero or
    // negative, and that same code is not in the set of those already re-sent. A dnd in the set
    // does not hold back invisible.
    struct Case {
        const char* name;
        QString status;
        qint64 until;
        QSet<QString> resent;
        bool resend;
    } cases[] = {
        {"dnd without end", u"dnd"_s, 0, {}, true},
        {"invisible with a negative end", u"invisible"_s, -5, {}, true},
        {"dnd already re-sent", u"dnd"_s, 0, {u"dnd"_s}, false},
        {"another status re-sent", u"invisible"_s, 0, {u"dnd"_s}, true},
        {"dnd with an end", u"dnd"_s, 1800000000, {}, false},
        {"busy without end", u"busy"_s, 0, {}, false},
        {"unknown code", u"away"_s, 0, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needsResend(api::OwnStatus{c.status, c.until}, c.resent), c.resend) << c.name;
}

TEST(OwnStatusTiming, RereadsTwoSecondsAfterTheEndInStepsOfADay)
{
    const QDateTime now = at(16, 9, 0);
    const qint64 in90s = now.addSecs(90).toSecsSinceEpoch();
    EXPECT_EQ(rereadAt({u"busy"_s, in90s}, now), now.addSecs(92));
    // The edge is inclusive: an end equal to now still gets its reread, one a second earlier does
    // not.
    EXPECT_EQ(rereadAt({u"busy"_s, now.toSecsSinceEpoch()}, now), now.addSecs(2)) << "ends now";
    EXPECT_EQ(rereadAt({u"busy"_s, now.toSecsSinceEpoch() - 1}, now), std::nullopt) << "ended";
    EXPECT_EQ(rereadAt({u"busy"_s, 0}, now), std::nullopt) << "no end";

    // The step is the time left, held between zero and a day, so a time already past gives 0 ms
    // and not a negative wait.
    EXPECT_EQ(timerStep(now.addSecs(92), now), 92000ms);
    EXPECT_EQ(timerStep(now.addYears(2), now), 24h);
    EXPECT_EQ(timerStep(now.addSecs(-5), now), 0ms);
}

class OwnStatusReader : public LocalServerTest {
protected:
    void SetUp() override
    {
        // The order matters: the server must be up before sign-in, and the read that sign-in
        // causes must finish before the log is cleared, so each test counts from zero.
        LocalServerTest::SetUp();
        f.signIn(server().address(), server().signIn());
        f.settled(ownStatusProvider);
        server().clearRequests();
    }
    void scriptStatus(const QString& status, qint64 until)
    {
        // Only GET is scripted, so a test can give POST an answer of its own.
        server().script({{"path", "/api/phone/status"}, {"method", "GET"},
            {"json", QJsonObject{{"status", status}, {"until", until}}}});
    }
    // GET and POST share one path in the log, so the reads are what remains after taking away the
    // posts.
    int reads() { return int(server().requests(u"/api/phone/status"_s).count()) - posts().count(); }
    QJsonArray posts()
    {
        QJsonArray out;
        for (const auto& r : server().requests(u"/api/phone/status"_s))
            if (r[u"method"_s] == u"POST"_s)
                out.append(r);
        return out;
    }
    // Waits for a running read to finish, then unwraps its value, so it needs a read that ended
    // with one.
    api::OwnStatus current() { return *f.settled(ownStatusProvider).settled(); }

    ProviderFixture f;
    // Keeps the provider in use for the whole test, and its end timer with it. It is declared
    // after the fixture because it listens on the fixture's container, and so it is also destroyed
    // first.
    state::Subscription sub = f.c.listen(ownStatusProvider, [](const auto&) {});
};

TEST_F(OwnStatusReader, ReadsAgainTwoSecondsAfterTheEndAndNotAfterAnEndThatStays)
{
    const qint64 end = f.clock->now().addSecs(60).toSecsSinceEpoch();
    scriptStatus(u"busy"_s, end);
    f.c.invalidate(ownStatusProvider);
    EXPECT_EQ(current().until, end);
    server().clearRequests();

    // The end is at 60 s and the reread at 62 s, so 61 s is past the end but still too early.
    f.clock->advance(61s);
    f.c.flush();
    EXPECT_EQ(reads(), 0) << "read before the end passed";
    f.clock->advance(1s);
    f.c.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reads() == 1; }, 5000));
    EXPECT_EQ(current().until, end) << "the server still reports the old end";
    // The reread got the same end, now two seconds past; arming a timer for it again would ask the
    // server over and over.
    EXPECT_EQ(f.clock->pendingTimers(), 0) << "a passed end arms no further timer";
}

TEST_F(OwnStatusReader, AFarEndIsReachedInStepsOfADay)
{
    const qint64 end = f.clock->now().addDays(3).toSecsSinceEpoch();
    scriptStatus(u"dnd"_s, end);
    f.c.invalidate(ownStatusProvider);
    EXPECT_EQ(current().until, end);
    server().clearRequests();

    // The reread is due at three days and two seconds. Each advance uses up one step of a day and
    // arms the next; after the third, the pending timer is the last two seconds, and no request
    // has been made yet.
    for (int day = 0; day < 3; ++day) {
        f.clock->advance(24h);
        f.c.flush();
        EXPECT_EQ(f.clock->pendingTimers(), 1) << "day " << day;
    }
    EXPECT_EQ(reads(), 0);
    f.clock->advance(2s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reads() == 1; }, 5000));
}

TEST_F(OwnStatusReader, ResendsATimeLimitedStatusWithoutEndOncePerSession)
{
    scriptStatus(u"dnd"_s, 0); // a server that keeps dropping the end
    f.c.invalidate(ownStatusProvider);
    // The second read follows the POST, and since it too comes back without an end, it would start
    // a loop if the re-send were not remembered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reads() == 2; }, 5000)) << "read, re-send, read again";
    EXPECT_EQ(current().status, u"dnd"_s);
    ASSERT_EQ(posts().count(), 1);
    const QJsonObject body = QJsonDocument::fromJson(posts()[0][u"body"_s].toString().toUtf8()).object();
    // The clock has not moved since the re-send, so the minutes worked out here match those sent
    // exactly.
    EXPECT_EQ(body, (QJsonObject{{"status", "dnd"}, {"minutes", minutesUntilMorning(f.clock->now())}}));
    EXPECT_EQ(current().status, u"dnd"_s);

    // The topic brings a third read with the same endless dnd, which must not be posted again.
    f.raise(u"status"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reads() == 3; }, 5000));
    EXPECT_EQ(current().status, u"dnd"_s);
    EXPECT_EQ(posts().count(), 1) << "re-sent again in the same session";

    // The record of what was re-sent must not outlive the session: the same dnd is posted once
    // more after a new sign-in.
    f.signOut();
    f.signIn(server().address(), server().signIn());
    EXPECT_TRUE(QTest::qWaitFor([&] { return posts().count() == 2; }, 5000)) << "a new session may re-send";
}

TEST_F(OwnStatusReader, AFailedResendKeepsTheFirstAnswer)
{
    scriptStatus(u"invisible"_s, 0);
    // The status beside the path is the HTTP code of the answer, not a phone status.
    server().script({{"path", "/api/phone/status"}, {"method", "POST"}, {"status", 500},
        {"json", QJsonObject{{"error", "Down."}}}});
    f.c.invalidate(ownStatusProvider);
    const auto value = f.settled(ownStatusProvider);
    ASSERT_TRUE(value.settled());
    // The failure of the POST stays out of the provider's value: the answer of the first read is
    // kept, and the single POST shows there was no retry.
    EXPECT_FALSE(value.hasError());
    EXPECT_EQ(value.settled()->status, u"invisible"_s);
    EXPECT_EQ(value.settled()->until, 0);
    EXPECT_EQ(posts().count(), 1);
}

TEST_F(OwnStatusReader, SignedOutIsAvailableWithoutARequest)
{
    f.signOut();
    // Cleared after signing out, so a request found at the end could come only from the rebuild
    // below.
    server().clearRequests();
    f.c.invalidate(ownStatusProvider);
    EXPECT_EQ(current().status, u"available"_s);
    EXPECT_EQ(current().until, 0);
    EXPECT_EQ(server().requests(u"/api/phone/status"_s).count(), 0);
}

} // namespace
