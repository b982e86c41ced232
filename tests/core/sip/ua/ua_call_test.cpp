// Calls between user agents through the test registrar, with the fake media side.
#include "fake_media.h"
#include "kamailio_server.h"
#include "ua_probe.h"

#include <gtest/gtest.h>

using namespace kivo::sip;
using namespace kivo::sip::test;

namespace {

// The order of the members matters: they are destroyed from last to first, so the probe goes
// before the agent it watches, and the agent before the media factory it was given a pointer to.
struct Line {
    FakeMediaFactory media;
    std::unique_ptr<UserAgent> ua;
    std::unique_ptr<UaProbe> probe;
};

// One server serves the whole suite, while each test gets three new agents that are registered
// before it begins. Tests start from ring() or talk(), and then compare the events each probe
// recorded on its side of the call.
class Calls : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new KamailioServer;
        ASSERT_TRUE(server->start()) << server->error().toStdString();
    }
    static void TearDownTestSuite()
    {
        // The destructor stops the Kamailio process and waits for it.
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        // Alice's display name holds quotes, so each call she makes also checks that the name is
        // escaped on the way out and restored at the far end.
        for (auto [line, user, name] : {std::tuple{&alice, "alice", "Alice \"A\" Liddell"}, std::tuple{&bob, "bob", "Bob"},
                 std::tuple{&carol, "carol", "Carol"}}) {
            UaSettings s;
            s.webSocketUrl = QUrl(server->wsUrl());
            s.uri = QStringLiteral("sip:%1@kivo.test").arg(QLatin1String(user));
            s.authorizationUser = QLatin1String(user);
            // The password is the user name followed by pw, as in alicepw, and has to match the
            // accounts in the test registrar's config.
            s.password = QLatin1String(user) + QStringLiteral("pw");
            s.displayName = QString::fromUtf8(name);
            line->ua = std::make_unique<UserAgent>(s, &line->media);
            line->probe = std::make_unique<UaProbe>(line->ua.get());
            line->ua->start();
        }
        // All three are started before the first wait, so they register side by side.
        for (Line* line : {&alice, &bob, &carol})
            ASSERT_TRUE(line->probe->waitFor(RegistrationState::Registered));
    }
    void TearDown() override
    {
        // Gone from the registrar before the next test registers the same users again, so none
        // of its calls forks to a line of this one.
        int unregistering = 0;
        // Counted up before the request is made, so the count stays right even if the callback
        // runs at once. The callbacks refer to a local variable, which is why the wait below comes
        // before this function returns.
        for (Line* line : {&alice, &bob, &carol}) {
            ++unregistering;
            line->ua->unregister([&unregistering] { --unregistering; });
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return unregistering == 0; }, 10000));
        // Stopped only after the wait, because unregistering needs the connection that stop()
        // takes down.
        for (Line* line : {&alice, &bob, &carol})
            line->ua->stop();
    }

    // alice calls bob; gives both calls once bob's rings.
    std::pair<Call*, Call*> ring(const CallOptions& options = {})
    {
        // Gives either both calls or two null pointers, so a test only has to check the second
        // one.
        QString why;
        Call* out = alice.ua->call(QStringLiteral("sip:bob@kivo.test"), options, &why);
        EXPECT_TRUE(out) << why.toStdString();
        // The order of the conditions matters: without an outgoing call there is no id to wait
        // for. The progress is matched by id, so that of another call by alice does not count.
        if (!out || !bob.probe->waitFor(CallEventKind::CallInitiation) || !alice.probe->waitFor(CallEventKind::Progress, out->id()))
            return {nullptr, nullptr};
        return {out, bob.probe->find(CallEventKind::CallInitiation)->call};
    }
    // Continues from ring() until the call is confirmed at both ends. A re-INVITE or REFER sent
    // before that would meet a call still being set up.
    std::pair<Call*, Call*> talk()
    {
        auto [out, in] = ring();
        if (!in)
            return {nullptr, nullptr};
        in->answer();
        if (!alice.probe->waitFor(CallEventKind::Confirmed, out->id()) || !bob.probe->waitFor(CallEventKind::Confirmed, in->id()))
            return {nullptr, nullptr};
        return {out, in};
    }

    static KamailioServer* server;
    Line alice, bob, carol;
};
KamailioServer* Calls::server = nullptr;

} // namespace

TEST_F(Calls, ProgressAcceptedConfirmedThenBye)
{
    CallOptions options;
    // The tag header is sent twice in different case, the second time with a comma list, and bob
    // must see the three values under one name.
    options.extraHeaders = {{QStringLiteral("X-Kivo-Line"), QStringLiteral("+982100001203")},
        {QStringLiteral("X-Kivo-Tag"), QStringLiteral("one")}, {QStringLiteral("x-kivo-tag"), QStringLiteral("two, three")}};
    auto [out, in] = ring(options);
    ASSERT_TRUE(in);
    EXPECT_EQ(out->direction(), Call::Direction::Outgoing);
    EXPECT_EQ(in->direction(), Call::Direction::Incoming);
    EXPECT_EQ(in->remoteIdentity(), QStringLiteral("alice"));
    EXPECT_EQ(in->remoteDisplayName(), QStringLiteral("Alice \"A\" Liddell"));
    EXPECT_EQ(out->remoteIdentity(), QStringLiteral("bob"));
    // Both ends share the SIP Call-ID, which is separate from the id() by which the probes tell
    // calls apart.
    EXPECT_EQ(in->sipCallId(), out->sipCallId());
    EXPECT_FALSE(in->sipCallId().isEmpty());
    EXPECT_EQ(in->requestHeader(QStringLiteral("x-KIVO-line")), QStringList{QStringLiteral("+982100001203")});
    EXPECT_EQ(in->requestHeader(QStringLiteral("X-Kivo-Tag")), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    // The caller's own agent reports the new call too, before anything from bob; the originator
    // tells the two sides apart.
    EXPECT_EQ(alice.probe->calls.first().event.kind, CallEventKind::CallInitiation);
    EXPECT_EQ(alice.probe->calls.first().event.originator, Originator::Local);
    const SeenCallEvent* progress = alice.probe->find(CallEventKind::Progress);
    EXPECT_EQ(progress->event.originator, Originator::Remote);
    // The value 0 is no SIP status, so an event without a code fails the comparison instead of
    // reading an empty optional.
    EXPECT_EQ(progress->event.cause.statusCode.value_or(0), 180);
    EXPECT_EQ(bob.probe->find(CallEventKind::CallInitiation)->event.originator, Originator::Remote);

    in->answer();
    ASSERT_TRUE(alice.probe->waitFor(CallEventKind::Confirmed));
    ASSERT_TRUE(bob.probe->waitFor(CallEventKind::Confirmed));
    // The same answer is seen from two sides: it is remote for alice, who receives it, and local
    // for bob, who gave it.
    EXPECT_EQ(alice.probe->find(CallEventKind::Accepted)->event.originator, Originator::Remote);
    EXPECT_EQ(bob.probe->find(CallEventKind::Accepted)->event.originator, Originator::Local);
    EXPECT_TRUE(out->isEstablished());
    EXPECT_EQ(alice.media.log.remoteSdps.size(), 1); // bob's answer
    EXPECT_EQ(bob.media.log.remoteSdps.size(), 1);   // alice's offer
    // One challenge is expected, and the INVITE sent again with credentials is taken without
    // another.
    EXPECT_EQ(alice.probe->receivedCount("SIP/2.0 407 "), 1) << "the proxy challenged the INVITE";

    out->end();
    ASSERT_TRUE(bob.probe->waitFor(CallEventKind::Ended));
    const CallEvent& ended = bob.probe->find(CallEventKind::Ended)->event;
    EXPECT_EQ(ended.originator, Originator::Remote);
    EXPECT_EQ(ended.cause.causeWord, causes::Bye);
    const CallEvent& mine = alice.probe->find(CallEventKind::Ended)->event;
    EXPECT_EQ(mine.originator, Originator::Local);
    // Bob's 200 may arrive after both sides have reported the end, so it is waited for. The CSeq
    // line, which ends in BYE, tells it from the 200s to other requests.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::any_of(alice.probe->received.begin(), alice.probe->received.end(),
            [](const QByteArray& m) { return m.startsWith("SIP/2.0 200 ") && m.contains(" BYE\r\n"); });
    }, 5000)) << "BYE answered";
    // The media session is closed once on each side, whichever side hung up.
    EXPECT_EQ(alice.media.log.closed, 1);
    EXPECT_EQ(bob.media.log.closed, 1);
}

TEST_F(Calls, HoldAndResumeAreSeenOnBothSides)
{
    auto [out, in] = talk();
    ASSERT_TRUE(in);
    ASSERT_TRUE(out->hold());
    ASSERT_TRUE(alice.probe->waitFor(CallEventKind::Hold));
    ASSERT_TRUE(bob.probe->waitFor(CallEventKind::Hold));
    EXPECT_EQ(alice.probe->find(CallEventKind::Hold)->event.originator, Originator::Local);
    EXPECT_EQ(bob.probe->find(CallEventKind::Hold)->event.originator, Originator::Remote);
    EXPECT_TRUE(out->isOnHold());
    EXPECT_TRUE(in->isRemotelyHeld());
    // The two directions mirror each other: alice offers sendonly, which is the last SDP bob's
    // media got, and his answer says recvonly, which is the last one hers got.
    EXPECT_TRUE(bob.media.log.remoteSdps.last().contains(QStringLiteral("a=sendonly")));
    EXPECT_TRUE(alice.media.log.remoteSdps.last().contains(QStringLiteral("a=recvonly")));

    // Resume the other way: by UPDATE.
    ASSERT_TRUE(out->unhold(OfferMethod::Update));
    ASSERT_TRUE(alice.probe->waitFor(CallEventKind::Unhold));
    ASSERT_TRUE(bob.probe->waitFor(CallEventKind::Unhold));
    EXPECT_EQ(bob.probe->find(CallEventKind::Unhold)->event.originator, Originator::Remote);
    EXPECT_FALSE(out->isOnHold());
    EXPECT_TRUE(bob.probe->sentCount("SIP/2.0 200 OK") >= 2);
    EXPECT_TRUE(std::any_of(alice.probe->sent.begin(), alice.probe->sent.end(), [](const QByteArray& m) { return m.startsWith("UPDATE "); }));

    // And bob holds alice by re-INVITE.
    ASSERT_TRUE(in->hold());
    // Alice already has a Hold event from the first part, and waiting for that kind could be met
    // by the old one. Her last event is an Unhold until bob's hold arrives, so this looks at the
    // last event instead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alice.probe->calls.last().event.kind == CallEventKind::Hold; }, 5000));
    EXPECT_EQ(alice.probe->calls.last().event.originator, Originator::Remote);
    // The event carries the message that caused it, here bob's request and not an answer to one of
    // hers.
    EXPECT_TRUE(alice.probe->calls.last().event.message->isRequest());
}

TEST_F(Calls, CancelWhileRingingEndsTheCalleesCallAsCanceled)
{
    auto [out, in] = ring();
    ASSERT_TRUE(in);
    // Taken before the cancel, so the checks below do not need the call object after the call has
    // ended.
    const QString inId = in->id();
    out->end();
    ASSERT_TRUE(bob.probe->waitFor(CallEventKind::Failed, inId));
    const CallEvent& theirs = bob.probe->find(CallEventKind::Failed, inId)->event;
    EXPECT_EQ(theirs.originator, Originator::Remote);
    EXPECT_EQ(theirs.cause.causeWord, QStringLiteral("Canceled"));
    ASSERT_TRUE(theirs.message);
    // What ends the call for bob is the CANCEL itself, so that is the message his event carries.
    EXPECT_EQ(theirs.message->method, "CANCEL");
    ASSERT_TRUE(alice.probe->waitFor(CallEventKind::Failed));
    const CallEvent& mine = alice.probe->find(CallEventKind::Failed)->event;
    EXPECT_EQ(mine.originator, Originator::Local);
    EXPECT_EQ(mine.cause.causeWord, causes::Canceled);
    // 487 Request Terminated is the final answer to an INVITE that was canceled. Alice still
    // counts as the originator, since her end() led to it.
    EXPECT_EQ(mine.cause.statusCode.value_or(0), 487);
}

TEST_F(Calls, DeclinedAndUnknownTargetsFailWithTheirCause)
{
    auto [out, in] = ring();
    ASSERT_TRUE(in);
    // Ending an incoming call that is still ringing refuses it with the given status, so alice
    // sees 486 Busy Here.
    in->end(486);
    ASSERT_TRUE(alice.probe->waitFor(CallEventKind::Failed));
    const CallEvent& busy = alice.probe->find(CallEventKind::Failed)->event;
    EXPECT_EQ(busy.originator, Originator::Remote);
    EXPECT_EQ(busy.cause.statusCode.value_or(0), 486);
    EXPECT_EQ(busy.cause.causeWord, causes::Busy);
    EXPECT_EQ(busy.cause.reasonPhrase, QStringLiteral("Busy Here"));
    EXPECT_EQ(bob.probe->find(CallEventKind::Failed)->event.originator, Originator::Local);

    Call* nobody = alice.ua->call(QStringLiteral("sip:nobody@kivo.test"));
    ASSERT_TRUE(nobody);
    ASSERT_TRUE(alice.probe->waitFor(CallEventKind::Failed, nobody->id()));
    // Alice has already recorded a failure for the busy call, so both the wait and the lookup name
    // the new call's id.
    const CallEvent& notFound = alice.probe->find(CallEventKind::Failed, nobody->id())->event;
    EXPECT_EQ(notFound.cause.statusCode.value_or(0), 404);
    EXPECT_EQ(notFound.cause.causeWord, causes::NotFound);
}

// Alice asks bob to call carol, and follows the outcome through the subscription that refer()
// returns. Bob reports back on the call that he makes.
TEST_F(Calls, ReferToAThirdAgentReportsNotifySuccess)
{
    auto [out, in] = talk();
    ASSERT_TRUE(in);
    QString why;
    ReferSubscription* sub = out->refer(QStringLiteral("sip:carol@kivo.test"), &why);
    ASSERT_TRUE(sub) << why.toStdString();
    bool accepted = false, succeeded = false, failed = false;
    QObject::connect(sub, &ReferSubscription::accepted, [&] { accepted = true; });
    QObject::connect(sub, &ReferSubscription::succeeded, [&] { succeeded = true; });
    QObject::connect(sub, &ReferSubscription::failed, [&] { failed = true; });
    // Both kinds of failure set the same flag, so either one ends the wait below early and fails
    // the test.
    QObject::connect(sub, &ReferSubscription::requestFailed, [&] { failed = true; });

    ASSERT_TRUE(bob.probe->waitFor(CallEventKind::Refer));
    // Nothing in the test acts for bob here: his agent takes the REFER and places the call on its
    // own.
    ASSERT_TRUE(carol.probe->waitFor(CallEventKind::CallInitiation));
    Call* atCarol = carol.probe->find(CallEventKind::CallInitiation)->call;
    // The new call comes from bob, not from alice, who only asked for it.
    EXPECT_EQ(atCarol->remoteIdentity(), QStringLiteral("bob"));
    atCarol->answer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return succeeded || failed; }, 10000));
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(succeeded);
    EXPECT_FALSE(failed);
    // The first call outlives the transfer, so it is ended here and bob's side is awaited.
    out->end();
    ASSERT_TRUE(bob.probe->waitFor(CallEventKind::Ended, in->id()));
}

TEST_F(Calls, ATransferThatCannotReachItsTargetReportsTheFailure)
{
    auto [out, in] = talk();
    ASSERT_TRUE(in);
    ReferSubscription* sub = out->refer(QStringLiteral("sip:nobody@kivo.test"));
    ASSERT_TRUE(sub);
    // Holds the status of the failed transfer; 0 means no failure yet, which is what the wait
    // tests.
    int failedCode = 0;
    bool succeeded = false;
    QObject::connect(sub, &ReferSubscription::failed, [&](int code, const QString&) { failedCode = code; });
    QObject::connect(sub, &ReferSubscription::succeeded, [&] { succeeded = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return failedCode != 0; }, 10000));
    // The code is the one bob's call to the unknown user got, passed on to alice through the
    // subscription.
    EXPECT_EQ(failedCode, 404);
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(out->isEstablished()) << "the call stays up when the transfer fails";

    QString why;
    // A target with a line break is refused at once: there is no subscription, and the reason is
    // filled in.
    EXPECT_FALSE(out->refer(QStringLiteral("sip:carol@127.0.0.1\r\nX: 1"), &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(Calls, HeaderInjectionIsRefusedBeforeAnythingIsSent)
{
    // The number of messages sent so far is also the index of the next one, which the check on the
    // allowed call relies on.
    const int before = alice.probe->sent.size();
    QString why;
    // Each target tries another way out of its place in the message: a line break, a closing angle
    // bracket, an open quote or a bare line feed.
    for (const char* target : {"sip:bob@127.0.0.1\r\nX-Evil: 1", "sip:bob@127.0.0.1>;evil", "\"sip:bob@127.0.0.1",
             "sip:bob@127.0.0.1\nVia: x"}) {
        EXPECT_FALSE(alice.ua->call(QString::fromUtf8(target), {}, &why)) << target;
        EXPECT_FALSE(why.isEmpty());
    }
    CallOptions bad;
    // Three ways to break an extra header follow: a line break in the value, an unbalanced quote,
    // and a line break in the name.
    bad.extraHeaders = {{QStringLiteral("X-Kivo-Line"), QStringLiteral("1203\r\nX-Evil: 1")}};
    EXPECT_FALSE(alice.ua->call(QStringLiteral("sip:bob@kivo.test"), bad, &why));
    bad.extraHeaders = {{QStringLiteral("X-Name"), QStringLiteral("\"unbalanced")}};
    EXPECT_FALSE(alice.ua->call(QStringLiteral("sip:bob@kivo.test"), bad, &why));
    bad.extraHeaders = {{QStringLiteral("X-Evil: 1\r\nX"), QStringLiteral("v")}};
    EXPECT_FALSE(alice.ua->call(QStringLiteral("sip:bob@kivo.test"), bad, &why));
    // A call that is allowed takes the same way out after them: its INVITE is the first message.
    Call* allowed = alice.ua->call(QStringLiteral("sip:bob@kivo.test"));
    ASSERT_TRUE(allowed);
    // Had one of the refused calls sent anything, that message would stand at this index instead
    // of the INVITE.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alice.probe->sent.size() > before; }, 5000));
    EXPECT_TRUE(alice.probe->sent[before].startsWith("INVITE sip:bob@kivo.test ")) << alice.probe->sent[before].constData();
    allowed->end();

    for (const char* name : {"Eve\r\nX-Evil: 1", "Eve \"the", "Eve\n"}) {
        // A copy of settings that work, so the display name is the only thing that can be refused.
        UaSettings s = alice.ua->settings();
        s.displayName = QString::fromUtf8(name);
        // Declared before the agent so that it outlives it, as in Line.
        FakeMediaFactory media;
        UserAgent eve(s, &media);
        UaProbe probe(&eve);
        EXPECT_FALSE(eve.settingsProblem().isEmpty()) << name;
        eve.start();
        // An agent with bad settings reports Disconnected when started, without ever having been
        // connected, so its name never reaches the wire.
        ASSERT_TRUE(probe.waitFor(TransportState::Disconnected)) << name;
        EXPECT_EQ(probe.count(TransportState::Connected), 0);
        EXPECT_TRUE(probe.sent.isEmpty());
    }
}

TEST_F(Calls, MuteAndDtmfGoToTheMediaSide)
{
    auto [out, in] = talk();
    ASSERT_TRUE(in);
    out->mute();
    out->mute();
    out->unmute();
    EXPECT_TRUE(out->sendDtmf(QStringLiteral("12#")));
    // The second mute() changes nothing and is not passed on, so two entries are left from three
    // calls.
    EXPECT_EQ(alice.media.log.mutes, (QList<bool>{true, false}));
    // The digits reach the media side as one string, not one at a time.
    EXPECT_EQ(alice.media.log.dtmf, QStringList{QStringLiteral("12#")});
    EXPECT_TRUE(alice.probe->find(CallEventKind::Muted));
    EXPECT_TRUE(alice.probe->find(CallEventKind::Unmuted));
}
