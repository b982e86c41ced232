// What the call views ask of the server, against the local Kivo server: merging two calls
// into a room, the room's requests and their notices, and taking over a call that runs on
// another device.
#include "features/call_screen/call_ops.h"
#include "features/call_screen/continue_call.h"
#include "core/data/data_providers.h"
#include "core/sip/sip_providers.h"
#include "../../core/data/provider_test_support.h"
#include "fake_engine.h"
#include "wait.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;
using namespace kivo::testing;
using sip::CallInfo;

namespace {

// The two ids differ on purpose: the engine is asked about "c1", while the server is told
// "keep-me@kivo", so a test notices if one is used in place of the other.
CallInfo activeCall(bool held)
{
    CallInfo::Fields f;
    f.id = QStringLiteral("c1");
    f.sipCallId = QStringLiteral("keep-me@kivo");
    f.direction = sip::CallDirection::outgoing;
    f.phase = sip::CallPhase::active;
    f.held = held;
    f.remoteNumber = QStringLiteral("1203");
    return CallInfo(f);
}

// Signs in to the local server with a recording engine in place of the real one, so each test can
// check both sides: the requests the server received and the operations the engine was asked for.
class ServerActions : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        engine = std::make_shared<RecordingEngine>();
        // The engine is replaced before the sign-in and the listeners, so whatever they cause to
        // be built already gets the recording one.
        f.c.overrideWith(sip::sipServiceProvider,
                         state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));
        f.signIn(server().address(), server().signIn());
        keep.push_back(f.c.listen(sip::callNoticeProvider, [](const auto&) {}));
        keep.push_back(f.c.listen(data::roomsProvider, [](const auto&) {}));
        keep.push_back(f.c.listen(continuableCallProvider, [](const auto&) {}));
    }
    std::optional<QString> notice() { return f.c.read(sip::callNoticeProvider); }
    int requests(const QString& path) { return int(server().requests(path).size()); }
    // Sets the server's answer for a path. Without an error text the answer carries no JSON body,
    // which is how the 500 case below is made.
    void script(int status, const QString& path, const QString& error = {})
    {
        QJsonObject s{{"path", path}, {"status", status}};
        if (!error.isEmpty())
            s["json"] = QJsonObject{{"error", error}};
        server().script(s);
    }

    // Members are destroyed in reverse order, so the subscriptions in keep go before the container
    // they listen to.
    ProviderFixture f;
    std::shared_ptr<RecordingEngine> engine;
    std::vector<state::Subscription> keep;
};

} // namespace

TEST_F(ServerActions, MergeKeepsTheCurrentCallResumesItAndFetchesTheRooms)
{
    // The first load of the rooms has to finish before the count is taken, or its own request
    // could pass for the fetch that follows the merge.
    f.settled(data::roomsProvider);
    const int before = requests(QStringLiteral("/api/phone/rooms"));
    callOps(f.c).merge(activeCall(true));
    KIVO_WAIT_FOR(engine->ops.contains(QStringLiteral("held c1 0")));
    const QJsonArray merges = server().requests(QStringLiteral("/api/phone/rooms/merge"));
    ASSERT_EQ(merges.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(merges[0].toObject()["body"].toString().toUtf8()).object();
    EXPECT_EQ(body["keepCallId"].toString(), QStringLiteral("keep-me@kivo"));
    KIVO_WAIT_FOR(requests(QStringLiteral("/api/phone/rooms")) > before);
    EXPECT_FALSE(notice());

    // Emptied so that the check at the end sees only what the second merge asks for. That merge is
    // given a call that is not held, so no "held c1 0" may appear.
    engine->ops.clear();
    callOps(f.c).merge(activeCall(false));
    KIVO_WAIT_FOR(requests(QStringLiteral("/api/phone/rooms/merge")) == 2);
    // One more than the first merge needed: if before was 1, that merge brought the count to at
    // least 2, and this wait ends at 3 or more.
    KIVO_WAIT_FOR(requests(QStringLiteral("/api/phone/rooms")) > before + 1);
    EXPECT_TRUE(engine->ops.isEmpty()) << "a call that was not held is left as it is";
}

// A 404 gets a text of the app's own in place of the server's "Not found.", a 409 passes the
// server's sentence through, and a 500 without a body still has to produce some text.
TEST_F(ServerActions, MergeFailuresBecomeTheNotice)
{
    struct Case {
        int status;
        const char* error;
        const char* notice;
    };
    const Case cases[] = {
        {404, "Not found.", "This phone system can't merge calls yet."},
        {409, "Both calls must be answered.", "Both calls must be answered."},
        {500, "", "Server error (500)."},
    };
    for (const Case& k : cases) {
        // A known placeholder goes in first, so the wait below ends on this case's notice and not
        // on one left by the case before.
        f.c.notifier(sip::callNoticeProvider).show(QStringLiteral("-"));
        script(k.status, QStringLiteral("/api/phone/rooms/merge"), QString::fromUtf8(k.error));
        callOps(f.c).merge(activeCall(true));
        KIVO_WAIT_FOR(notice() != std::optional<QString>(QStringLiteral("-")));
        if (k.status != 500)
            EXPECT_EQ(notice(), QString::fromUtf8(k.notice)) << k.status;
        else
            EXPECT_TRUE(notice() && !notice()->isEmpty()) << "the client's own text, unchanged";
        server().reset();
    }
    // The list is not cleared between cases, so this one check covers all three. The call was held
    // each time, and a merge that succeeded would have resumed it.
    EXPECT_TRUE(engine->ops.isEmpty()) << "a failed merge touches no call";
}

TEST_F(ServerActions, RoomRequestsFetchTheRoomsAgainOrShowTheirFailure)
{
    const auto rooms = f.settled(data::roomsProvider);
    ASSERT_TRUE(rooms.settled() && !rooms.settled()->isEmpty());
    const api::Room room = rooms.settled()->first();
    ASSERT_FALSE(room.participants.isEmpty());
    const QString person = room.participants.last().id;
    const int before = requests(QStringLiteral("/api/phone/rooms"));

    callOps(f.c).roomMute(room.id, person, true);
    KIVO_WAIT_FOR(requests(QStringLiteral("/api/phone/rooms")) > before);
    // The request count rises as soon as the server is asked, before the answer is in the
    // provider, so the end of loading is awaited as well.
    KIVO_WAIT_FOR(!f.c.read(data::roomsProvider).isLoading());
    bool muted = false;
    const auto after = f.c.read(data::roomsProvider);
    // Looks the person up again by room and participant id. If either is gone from the new list,
    // muted stays false and the test fails.
    for (const api::Room& r : *after.settled())
        for (const api::RoomParticipant& p : r.participants)
            if (r.id == room.id && p.id == person)
                muted = p.muted;
    EXPECT_TRUE(muted) << "the view follows the server's state";

    callOps(f.c).roomRemove(room.id, QStringLiteral("nobody"));
    KIVO_WAIT_FOR(notice());
    EXPECT_EQ(*notice(), QStringLiteral("That person has left the room.")) << "the server's message, unchanged";
}

TEST_F(ServerActions, RoomRequestThatNeverReachesTheServerShowsTheClientsText)
{
    session::PhoneSession s;
    s.api = std::make_shared<api::KivoApi>(QStringLiteral("http://127.0.0.1:%1").arg(closedLoopbackPort()), QStringLiteral("t"));
    // Swaps the session for one whose address is a closed local port, so the request fails without
    // any server answer. The flush lets the change reach dependent providers before the request is
    // made.
    f.c.notifier(testSessionProvider).set(s);
    f.c.flush();
    callOps(f.c).roomMute(QStringLiteral("room-1"), QStringLiteral("p-1"), true);
    KIVO_WAIT_FOR(notice());
    EXPECT_FALSE(notice()->isEmpty());
    EXPECT_NE(*notice(), QStringLiteral("Couldn't reach the phone system. Try again."));
}

TEST_F(ServerActions, ContinueCallDialsTheServersCodeWithTheCallsParty)
{
    KIVO_WAIT_FOR(f.c.read(continuableCallProvider));
    const ContinueOffer offer = *f.c.read(continuableCallProvider);
    EXPECT_EQ(offer.call.id, QStringLiteral("1765000100.50"));
    EXPECT_EQ(offer.name, QStringLiteral("Customer"));

    auto& mover = f.c.notifier(continueCallProvider);
    // The outer optional tells whether the callback has run; the inner one holds the error text,
    // and is empty when there is nothing to show.
    std::optional<std::optional<QString>> first, second;
    mover.start(offer, [&](std::optional<QString> r) { first = r; });
    EXPECT_EQ(f.c.read(continueCallProvider), offer.call.id);
    // Comes before the event loop has run again, so the first move is still waiting for the server
    // and its callback has not fired.
    mover.start(offer, [&](std::optional<QString> r) { second = r; });
    ASSERT_TRUE(second) << "a second click while a move runs does nothing, at once";
    EXPECT_FALSE(*second);
    KIVO_WAIT_FOR(first);
    EXPECT_FALSE(*first);
    // The dialled code is "*91" followed by the call's id, 1765000100.50. Comparing the whole list
    // also proves that the second start dialled nothing.
    EXPECT_EQ(engine->ops, QStringList{QStringLiteral("continue *911765000100.50 Customer 09121234567")});
    EXPECT_EQ(engine->continuedFrom, offer.call.startedAt);
    EXPECT_FALSE(f.c.read(continueCallProvider)) << "the state is cleared after the move";
    EXPECT_EQ(requests(QStringLiteral("/api/phone/calls/move")), 1);
}

TEST_F(ServerActions, ContinueCallErrors)
{
    KIVO_WAIT_FOR(f.c.read(continuableCallProvider));
    const ContinueOffer offer = *f.c.read(continuableCallProvider);
    // Starts a move and waits up to ten seconds for its result. A callback that never comes fails
    // the expectation here and is returned as no error.
    auto run = [&] {
        std::optional<std::optional<QString>> out;
        f.c.notifier(continueCallProvider).start(offer, [&](std::optional<QString> r) { out = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return out.has_value(); }, 10000));
        return out.value_or(std::nullopt);
    };

    // Stays false for the rest of the test, so when the next run returns the server's sentence,
    // that text came from the refused move and not from the engine.
    engine->canContinue = false;
    EXPECT_EQ(run(), QStringLiteral("This device is not connected to Kivo yet. Try again in a moment."));

    const int fetched = requests(QStringLiteral("/api/phone/calls"));
    script(404, QStringLiteral("/api/phone/calls/move"), QStringLiteral("That call has ended."));
    EXPECT_EQ(run(), QStringLiteral("That call has ended."));
    KIVO_WAIT_FOR(requests(QStringLiteral("/api/phone/calls")) > fetched) << "the offer is fetched again";

    f.signOut();
    engine->ops.clear();
    std::optional<std::optional<QString>> out;
    // The offer is a copy taken while signed in, so it can still be passed after the sign-out. No
    // wait follows: the callback has to run before start returns.
    f.c.notifier(continueCallProvider).start(offer, [&](std::optional<QString> r) { out = r; });
    ASSERT_TRUE(out);
    EXPECT_FALSE(*out) << "signed out: nothing happens and nothing is shown";
    EXPECT_TRUE(engine->ops.isEmpty());
}

// The name is chosen in steps: a colleague with the same number, then the call's own name, then
// the number. So 1204 is "Sara Ahmadi" with the colleague list and "Desk" without it, and the call
// with an empty name shows 0912.
TEST(ContinueOffer, WhichCallIsOfferedAndUnderWhatName)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const api::LiveCall first{QStringLiteral("1"), QStringLiteral("1204"), QStringLiteral("Desk"), t, true};
    const api::LiveCall second{QStringLiteral("2"), QStringLiteral("0912"), QStringLiteral(""), t, false};
    const api::LiveCall bare{QStringLiteral("3"), QString(), QString(), t, false};
    const QList<api::Colleague> people{{QStringLiteral("1204"), QStringLiteral("sara"), QStringLiteral("Sara Ahmadi")}};
    using Calls = state::AsyncValue<QList<api::LiveCall>>;
    CallInfo::Fields f;
    f.id = QStringLiteral("here");
    f.phase = sip::CallPhase::ended;

    EXPECT_EQ(offerOf({}, Calls::data({first, second}), people)->call.id, QStringLiteral("1")) << "the first one";
    EXPECT_EQ(offerOf({}, Calls::data({first}), people)->name, QStringLiteral("Sara Ahmadi"));
    EXPECT_EQ(offerOf({}, Calls::data({first}), {})->name, QStringLiteral("Desk"));
    EXPECT_EQ(offerOf({}, Calls::data({second}), people)->name, QStringLiteral("0912"));
    EXPECT_EQ(offerOf({}, Calls::data({bare}), people)->name, QString()) << "the capsule says \"Call in progress\"";
    EXPECT_FALSE(offerOf(CallInfo(f), Calls::data({first}), people)) << "any call here, even an ended one, hides it";
    EXPECT_FALSE(offerOf({}, Calls::loading(), people));
    EXPECT_FALSE(offerOf({}, Calls::data({}), people));
    EXPECT_EQ(offerOf({}, Calls::data({second}).reloading(), people)->call.id, QStringLiteral("2"))
        << "the last list stays while it reloads";

    EXPECT_EQ(continueWhere(true), QStringLiteral("On your other device"));
    EXPECT_EQ(continueWhere(false), QStringLiteral("On your desk phone"));
    // The longer label starts at exactly 340, so 339.5 still gets the short one.
    EXPECT_EQ(continueButtonLabel(339.5), QStringLiteral("Continue"));
    EXPECT_EQ(continueButtonLabel(340), QStringLiteral("Continue here"));
}
