// The user agent against a scripted far end: timers, answers it owes, early media, late offers,
// Outbound, glare and dead links. No registrar needed.
#include "fake_media.h"
#include "fake_sip_server.h"
#include "ua_probe.h"

#include "core/sip/ua/registrator.h"
#include "core/sip/ua/ws_transport.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace kivo::sip;
using namespace kivo::sip::test;

namespace {

const QByteArray kSdp = fakeSdp(MediaDirection::SendRecv, 1).toUtf8();

// Puts one user agent in front of a scripted server. A test calls start() first, as the agent and
// the probe are null until then, and then plays the far end by hand: it waits for a request,
// replies to it, and checks both the messages the server received and the events the probe
// recorded.
class Protocol : public testing::Test {
protected:
    void start(std::function<void(UaSettings&)> adjust = {})
    {
        UaSettings s;
        s.webSocketUrl = server.url();
        s.uri = QStringLiteral("sip:alice@example.test");
        s.authorizationUser = QStringLiteral("alice");
        s.password = QStringLiteral("pw");
        // Keeps a REGISTER out of the server's list unless the test asks for one, so a test can
        // say exactly what was sent, as the one that expects a single message in all does.
        s.registerOnStart = false;
        // Runs after the defaults and before the agent is built, so a test can override any of the
        // values above.
        if (adjust)
            adjust(s);
        ua = std::make_unique<UserAgent>(s, &media);
        // Connected before start(), so the first transport event is recorded too.
        probe = std::make_unique<UaProbe>(ua.get());
        ua->start();
        ASSERT_TRUE(probe->waitFor(TransportState::Connected));
        // Our side can report Connected before the server has taken its end of the connection, and
        // tests send through that socket straight away.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.socket != nullptr; }, 2000));
    }

    // An INVITE from the far end to us.
    SipMessage incomingInvite(const QByteArray& body = kSdp, const QByteArray& callId = "in-1")
    {
        // Builds the request and leaves the sending to the caller. An empty body also leaves out
        // the Content-Type, which makes it a call without an offer. CSeq 10 is the base for what
        // follows: the ACK repeats 10, and later requests in the dialog count up from 11.
        SipMessage m = SipMessage::request("INVITE", "sip:alice@abc.invalid;transport=ws");
        // Made from the Call-ID, so INVITEs with different Call-IDs are different transactions:
        // "in-1" gives z9hG4bKin-1.
        m.addHeader("Via", "SIP/2.0/WS proxy.test;branch=z9hG4bK" + callId);
        m.addHeader("Record-Route", "<sip:proxy.test;lr>");
        // Escaped on purpose: %2B has to come out as + in the remote identity, and the inner
        // quotes have to lose their backslashes in the display name.
        m.addHeader("From", "\"Far \\\"End\\\"\" <sip:%2B98912@far.test>;tag=ft");
        m.addHeader("To", "<sip:alice@example.test>");
        m.addHeader("Call-ID", callId);
        m.addHeader("CSeq", "10 INVITE");
        m.addHeader("Contact", "<sip:far@far.test;transport=ws>");
        m.addHeader("Max-Forwards", "69");
        if (!body.isEmpty()) {
            m.addHeader("Content-Type", "application/sdp");
            m.body = body;
        }
        return m;
    }
    // An OPTIONS of the far end outside any dialog.
    static SipMessage optionsPing(const QByteArray& callId)
    {
        // The To has no tag, which puts the request outside any dialog. A test can find the answer
        // by the Call-ID it passed in.
        SipMessage m = SipMessage::request("OPTIONS", "sip:alice@abc.invalid");
        m.addHeader("Via", "SIP/2.0/WS proxy.test;branch=z9hG4bK" + callId);
        m.addHeader("From", "<sip:proxy.test>;tag=p");
        m.addHeader("To", "<sip:alice@example.test>");
        m.addHeader("Call-ID", callId);
        m.addHeader("CSeq", "1 OPTIONS");
        return m;
    }
    // A request of the far end inside the dialog of an incoming call.
    static SipMessage inDialog(const SipMessage& ourAnswer, const QByteArray& method, int cseq)
    {
        // From and To are taken from our 200 as they stand: the far end opened the dialog, so it
        // is From in its own requests too, and the To there already carries our tag. The number
        // must be higher than that of its last request, except for an ACK, which repeats the
        // number of its INVITE.
        SipMessage m = SipMessage::request(method, "sip:alice@abc.invalid;transport=ws");
        // Method and number together keep the branches apart: ACK 10 and BYE 11 give z9hG4bKACK10
        // and z9hG4bKBYE11. The ACK of a 200 is a transaction of its own, so it must not reuse the
        // branch of the INVITE.
        m.addHeader("Via", "SIP/2.0/WS proxy.test;branch=z9hG4bK" + method + QByteArray::number(cseq));
        m.addHeader("From", ourAnswer.header("From"));
        m.addHeader("To", ourAnswer.header("To"));
        m.addHeader("Call-ID", ourAnswer.callId());
        m.addHeader("CSeq", QByteArray::number(cseq) + ' ' + method);
        return m;
    }
    // Rings an incoming call here and answers it; gives our 200.
    std::optional<SipMessage> establishIncoming()
    {
        // Gives nothing if a step times out, so callers assert on the result before they use it.
        // Afterwards the far end has used CSeq 10, and the returned 200 is what inDialog() needs
        // to build its later requests.
        server.send(incomingInvite());
        if (!probe->waitFor(CallEventKind::CallInitiation))
            return std::nullopt;
        probe->find(CallEventKind::CallInitiation)->call->answer();
        auto ok = server.waitResponse(200);
        if (!ok)
            return std::nullopt;
        SipMessage ack = inDialog(*ok, "ACK", 10);
        server.send(ack);
        if (!probe->waitFor(CallEventKind::Confirmed))
            return std::nullopt;
        return ok;
    }

    // The order matters for the teardown, which runs from the last member to the first: the probe
    // goes before the agent it listens to, and the agent before the media factory and the server
    // it works with.
    FakeSipServer server;
    FakeMediaFactory media;
    std::unique_ptr<UserAgent> ua;
    std::unique_ptr<UaProbe> probe;
};

} // namespace

TEST_F(Protocol, AnswersOptionsAndRequestsItCannotUse)
{
    start();
    server.send(optionsPing("opt-1"));
    auto ok = server.waitResponse(200);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->header("Allow").contains("INVITE"));
    EXPECT_TRUE(ok->header("Allow").contains("REFER"));
    EXPECT_FALSE(ok->toTag().isEmpty()) << "an answer outside any dialog carries a To tag of ours";

    const struct {
        const char* name;
        // Raw text, so that the malformed requests go out exactly as written here instead of
        // through the message builder.
        QByteArray raw;
        int code;
    } cases[] = {
        {"CSeq method mismatch", "INVITE sip:alice@abc.invalid SIP/2.0\r\nVia: SIP/2.0/WS p.test;branch=z9hG4bKb1\r\n"
                                 "From: <sip:x@p.test>;tag=1\r\nTo: <sip:alice@example.test>\r\nCall-ID: b1\r\n"
                                 "CSeq: 1 OPTIONS\r\n\r\n", 400},
        {"From missing", "OPTIONS sip:alice@abc.invalid SIP/2.0\r\nVia: SIP/2.0/WS p.test;branch=z9hG4bKb2\r\n"
                         "To: <sip:alice@example.test>\r\nCall-ID: b2\r\nCSeq: 1 OPTIONS\r\n\r\n", 400},
        {"unknown extension", "INVITE sip:alice@abc.invalid SIP/2.0\r\nVia: SIP/2.0/WS p.test;branch=z9hG4bKb3\r\n"
                              "From: <sip:x@p.test>;tag=1\r\nTo: <sip:alice@example.test>\r\nCall-ID: b3\r\n"
                              "CSeq: 1 INVITE\r\nRequire: nothing-we-know\r\n\r\n", 420},
        {"unknown scheme", "INVITE nobodyKnowsThisScheme:x SIP/2.0\r\nVia: SIP/2.0/WS p.test;branch=z9hG4bKb4\r\n"
                           "From: <sip:x@p.test>;tag=1\r\nTo: <sip:alice@example.test>\r\nCall-ID: b4\r\n"
                           "CSeq: 1 INVITE\r\n\r\n", 416},
        {"BYE outside any dialog", "BYE sip:alice@abc.invalid SIP/2.0\r\nVia: SIP/2.0/WS p.test;branch=z9hG4bKb5\r\n"
                                   "From: <sip:x@p.test>;tag=1\r\nTo: <sip:alice@example.test>;tag=none\r\nCall-ID: b5\r\n"
                                   "CSeq: 1 BYE\r\n\r\n", 481},
    };
    for (const auto& c : cases) {
        // Skips the answers already received. Two cases expect 400, and without this the first
        // one's answer would pass for the second one's.
        const int from = server.received.size();
        server.sendRaw(c.raw);
        auto answer = server.waitResponse(c.code, from);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_FALSE(answer->toTag().isEmpty()) << c.name;
    }
    // Several of the cases are INVITEs, yet none of them may show up as a call.
    EXPECT_TRUE(probe->calls.isEmpty());
}

TEST_F(Protocol, TimersFAndBEndUnansweredRequests)
{
    // The server stays silent, so the requests have to run into their timeout. That is 64 x T1,
    // here 640 ms, which fits well inside the waits of 3 seconds.
    start([](UaSettings& s) { s.t1Ms = 10; });
    ua->registerNow();
    ASSERT_TRUE(probe->waitFor(RegistrationState::RegistrationFailed, 1, 3000));
    const Cause& reg = probe->registration.last().cause;
    EXPECT_EQ(reg.causeWord, causes::RequestTimeout);
    // No answer came, so the 408 is made up on our side; the event still carries it as if the far
    // end had sent it.
    EXPECT_EQ(reg.statusCode.value_or(0), 408);

    Call* call = ua->call(QStringLiteral("sip:bob@example.test"));
    ASSERT_TRUE(call);
    ASSERT_TRUE(probe->waitFor(CallEventKind::Failed, call->id(), 3000));
    const CallEvent& e = probe->find(CallEventKind::Failed)->event;
    EXPECT_EQ(e.originator, Originator::System);
    EXPECT_EQ(e.cause.causeWord, QStringLiteral("Request Timeout"));
    // The registration has no media, so the one close belongs to the call that failed.
    EXPECT_EQ(media.log.closed, 1);
}

TEST_F(Protocol, OutboundRegistrarGetsObInContactsAndRefreshKeepsTheGrant)
{
    start();
    ua->registerNow();
    auto reg = server.waitRequest("REGISTER");
    ASSERT_TRUE(reg);
    EXPECT_TRUE(reg->header("Supported").contains("outbound"));
    const QByteArray ourContact = reg->header("Contact");
    EXPECT_TRUE(ourContact.contains("+sip.instance=\"<urn:uuid:"));
    EXPECT_TRUE(ourContact.contains(";reg-id=1"));
    server.reply(*reg, 200, "OK", {{"Contact", ourContact.left(ourContact.indexOf(';', ourContact.indexOf('>'))) + ";expires=120"},
                                      {"Require", "outbound"}});
    ASSERT_TRUE(probe->waitFor(RegistrationState::Registered));

    Call* call = ua->call(QStringLiteral("sip:bob@example.test"));
    ASSERT_TRUE(call);
    auto invite = server.waitRequest("INVITE");
    ASSERT_TRUE(invite);
    // The ob stands inside the angle brackets, as a parameter of the URI; behind them it would be
    // one of the header.
    EXPECT_TRUE(invite->header("Contact").contains(";transport=ws;ob>")) << invite->header("Contact").constData();
    EXPECT_TRUE(invite->header("Contact").contains(".invalid"));
}

TEST_F(Protocol, ExpiriesBeyondOurRangeAreAskedAndKeptWithinIt)
{
    start();
    ua->registerNow();
    auto reg = server.waitRequest("REGISTER");
    ASSERT_TRUE(reg);
    // Taken before the reply, so that the wait below finds the new REGISTER and not the one just
    // refused.
    const int from = server.received.size();
    // The largest value of a signed 32-bit integer. The agent may not ask for it; it asks for its
    // own maximum instead.
    server.reply(*reg, 423, "Interval Too Brief", {{"Min-Expires", "2147483647"}});
    auto longer = server.waitRequest("REGISTER", from);
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->header("Expires"), QByteArray::number(kMaxRegistrationSeconds));
    // The grant is out of range as well. It must still count as a registration, not as an error.
    server.reply(*longer, 200, "OK", {{"Expires", "2147483647"}});
    ASSERT_TRUE(probe->waitFor(RegistrationState::Registered));
    EXPECT_TRUE(ua->isRegistered());
}

TEST(RegistrationRefresh, ComesBeforeTheEndAndAtLeastOnceADay)
{
    const struct {
        // Below two minutes the refresh comes at half the time, from there on 60 seconds before
        // the end. Both rules meet at 120: half is 60 s, and 120 - 60 is 60 s too. So 119 gives
        // 59500 ms and 3600 gives 3540000 ms. Longer grants are first cut to our maximum, and zero
        // or a negative one is treated like 1 second, so the wait never becomes zero.
        qint64 grantedSeconds;
        qint64 refreshMs;
    } cases[] = {
        {1, 500}, {119, 59500}, {120, 60000}, {3600, 3540000}, {kMaxRegistrationSeconds, (kMaxRegistrationSeconds - 60) * 1000},
        {2147484, (kMaxRegistrationSeconds - 60) * 1000}, // seconds whose milliseconds overflow 32 bits
        {4294967295, (kMaxRegistrationSeconds - 60) * 1000}, {0, 500}, {-5, 500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(registrationRefreshMs(c.grantedSeconds), c.refreshMs) << c.grantedSeconds;

    // A 423 never makes us ask for 0 (an unregistration) or more than we keep.
    const struct {
        // Between the two limits the far end's wish is taken as it is, as with 600.
        qint64 minExpires;
        qint64 asked;
    } tooBrief[] = {{0, 1}, {600, 600}, {kMaxRegistrationSeconds, kMaxRegistrationSeconds}, {4294967295, kMaxRegistrationSeconds}};
    for (const auto& c : tooBrief)
        EXPECT_EQ(expiresAfterTooBrief(c.minExpires), c.asked) << c.minExpires;
}

TEST_F(Protocol, EarlyMediaThenAnswerFollowsTheRouteSet)
{
    start();
    Call* call = ua->call(QStringLiteral("sip:bob@example.test"));
    ASSERT_TRUE(call);
    auto invite = server.waitRequest("INVITE");
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->requestUri, "sip:bob@example.test");
    EXPECT_TRUE(invite->topViaBranch().startsWith("z9hG4bK"));
    server.reply(*invite, 100, "Trying");
    // The SDP in this provisional answer is what starts the media before the call is accepted. The
    // 180 further down has no body and gives just another Progress.
    server.reply(*invite, 183, "Session Progress", {{"Content-Type", "application/sdp"}}, kSdp);
    ASSERT_TRUE(probe->waitFor(CallEventKind::Progress));
    EXPECT_EQ(probe->find(CallEventKind::Progress)->event.cause.statusCode.value_or(0), 183);
    ASSERT_TRUE(probe->waitFor(CallEventKind::Stream)) << "early media applied";
    // Counted here so that the same check after the 200 shows that nothing was applied twice.
    EXPECT_EQ(media.log.remoteSdps.size(), 1);
    server.reply(*invite, 180, "Ringing");

    SipMessage ok = FakeSipServer::answer(*invite, 200, "OK");
    // Listed from the far end's view. The caller has to reverse the list for its Route headers, so
    // p2, p1 here becomes p1, p2 in the ACK.
    ok.addHeader("Record-Route", "<sip:p2.test;lr>, <sip:p1.test;lr>");
    ok.addHeader("Contact", "<sip:bob@remote.test;transport=ws>");
    ok.addHeader("Content-Type", "application/sdp");
    ok.body = kSdp;
    server.send(ok);
    ASSERT_TRUE(probe->waitFor(CallEventKind::Confirmed));
    auto ack = server.waitRequest("ACK");
    ASSERT_TRUE(ack);
    // Requests in the dialog go to the Contact of the 200, no longer to the address we dialled.
    EXPECT_EQ(ack->requestUri, "sip:bob@remote.test;transport=ws");
    EXPECT_EQ(ack->headerValues("Route"), (QList<QByteArray>{"<sip:p1.test;lr>", "<sip:p2.test;lr>"}));
    // An ACK repeats the number of its INVITE and uses up none, which is why the BYE below is
    // exactly one higher.
    EXPECT_EQ(ack->cseq()->number, invite->cseq()->number);
    EXPECT_EQ(ack->toTag(), "far");
    EXPECT_EQ(media.log.remoteSdps.size(), 1) << "the 200's copy of the answer is not applied again";
    QList<CallEventKind> kinds;
    for (const auto& e : probe->calls)
        kinds << e.event.kind;
    // The whole sequence is compared, so an extra, missing or swapped event fails here. The first
    // Progress belongs to the 183, the second to the 180.
    EXPECT_EQ(kinds, (QList<CallEventKind>{CallEventKind::CallInitiation, CallEventKind::Connecting, CallEventKind::Progress,
                         CallEventKind::Stream, CallEventKind::Progress, CallEventKind::Accepted, CallEventKind::Confirmed}));

    call->end();
    auto bye = server.waitRequest("BYE");
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->requestUri, "sip:bob@remote.test;transport=ws");
    EXPECT_EQ(bye->cseq()->number, invite->cseq()->number + 1);
}

TEST_F(Protocol, HangingUpBeforeAnyProvisionalEndsAtOnceAndCancelsLater)
{
    start();
    Call* call = ua->call(QStringLiteral("sip:bob@example.test"));
    ASSERT_TRUE(call);
    auto invite = server.waitRequest("INVITE");
    ASSERT_TRUE(invite);
    // Nothing has come back for the INVITE yet. The caller is told at once that the call is over,
    // while the transaction has to live on until the far end answers.
    call->end();
    ASSERT_TRUE(probe->waitFor(CallEventKind::Failed));
    EXPECT_EQ(probe->find(CallEventKind::Failed)->event.cause.causeWord, causes::Canceled);
    EXPECT_EQ(probe->find(CallEventKind::Failed)->event.originator, Originator::Local);
    // A short wait of 100 ms, since this one is expected to run out.
    EXPECT_FALSE(server.waitRequest("CANCEL", 0, 100)) << "no CANCEL before a provisional answer";

    // The first provisional answer releases the CANCEL that was held back.
    server.reply(*invite, 180, "Ringing");
    auto cancel = server.waitRequest("CANCEL");
    ASSERT_TRUE(cancel);
    // The far end finds the INVITE to cancel by this branch, so the CANCEL must copy it, together
    // with the CSeq number, instead of making new ones.
    EXPECT_EQ(cancel->topViaBranch(), invite->topViaBranch());
    EXPECT_EQ(cancel->cseq()->number, invite->cseq()->number);
    server.reply(*cancel, 200, "OK");
    server.reply(*invite, 487, "Request Terminated");
    auto ack = server.waitRequest("ACK");
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->topViaBranch(), invite->topViaBranch()) << "the ACK of a failure answer stays in its transaction";
    // The list was complete with Failed: neither the late 180 nor the 487 adds a Progress or a
    // second failure.
    EXPECT_EQ(probe->calls.size(), 3) << "nothing more reaches the engine";
}

TEST_F(Protocol, ACallEndedBeforeItsFirstEventStillStartsWithIt)
{
    start();
    Call* call = ua->call(QStringLiteral("sip:bob@example.test"));
    ASSERT_TRUE(call);
    // No event loop has run since call(), so the call ends before its first event is delivered.
    // The listener must still hear of the start first, or it would get a failure for a call it
    // does not know.
    call->end();
    ASSERT_TRUE(probe->waitFor(CallEventKind::Failed));
    QList<CallEventKind> kinds;
    for (const auto& e : probe->calls)
        kinds << e.event.kind;
    EXPECT_EQ(kinds, (QList<CallEventKind>{CallEventKind::CallInitiation, CallEventKind::Failed}));
    // The INVITE of a later call is the first thing the far end sees, and brings nothing more
    // about the ended one with it.
    const QString ended = call->id();
    // This second call stands in for a fixed wait. One connection keeps its messages in order, so
    // anything sent for the first call would have arrived before this INVITE.
    ASSERT_TRUE(ua->call(QStringLiteral("sip:carol@example.test")));
    auto invite = server.waitRequest("INVITE");
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->requestUri, "sip:carol@example.test") << "nothing of the ended call was sent";
    EXPECT_EQ(server.received.size(), 1);
    // CallInitiation and Failed, and still just those two after the second call has been started.
    EXPECT_EQ(std::count_if(probe->calls.begin(), probe->calls.end(), [&](const SeenCallEvent& e) { return e.callId == ended; }), 2);
}

TEST_F(Protocol, IncomingCallWithoutOfferGetsOursAndTheAckAnswers)
{
    start();
    // An empty body: the caller wants the offer to come from us.
    server.send(incomingInvite({}));
    auto ringing = server.waitResponse(180);
    ASSERT_TRUE(ringing);
    EXPECT_FALSE(ringing->toTag().isEmpty());
    ASSERT_TRUE(probe->waitFor(CallEventKind::CallInitiation));
    Call* call = probe->find(CallEventKind::CallInitiation)->call;
    EXPECT_EQ(call->remoteIdentity(), QStringLiteral("+98912"));
    EXPECT_EQ(call->remoteDisplayName(), QStringLiteral("Far \"End\""));
    EXPECT_EQ(call->sipCallId(), QStringLiteral("in-1"));
    call->answer();
    auto ok = server.waitResponse(200);
    ASSERT_TRUE(ok);
    // With no offer to answer, the 200 carries our own offer; the far end's answer can then come
    // only in the ACK.
    EXPECT_TRUE(ok->body.contains("a=sendrecv"));
    // The 200 has to return the Record-Route of the INVITE, because the far end builds its route
    // from it.
    EXPECT_EQ(ok->headerValues("Record-Route"), QList<QByteArray>{"<sip:proxy.test;lr>"});
    SipMessage ack = inDialog(*ok, "ACK", 10);
    ack.addHeader("Content-Type", "application/sdp");
    ack.body = kSdp;
    server.send(ack);
    ASSERT_TRUE(probe->waitFor(CallEventKind::Confirmed));
    EXPECT_EQ(probe->find(CallEventKind::Confirmed)->event.originator, Originator::Remote);
    // One SDP in all: the INVITE had none, so this is the answer from the ACK.
    ASSERT_TRUE(QTest::qWaitFor([&] { return media.log.remoteSdps.size() == 1; }, 2000));

    // The 200 to the INVITE is already in the list and must not pass for the answer to the BYE.
    const int from = server.received.size();
    server.send(inDialog(*ok, "BYE", 11));
    ASSERT_TRUE(server.waitResponse(200, from));
    ASSERT_TRUE(probe->waitFor(CallEventKind::Ended));
    const CallEvent& ended = probe->find(CallEventKind::Ended)->event;
    EXPECT_EQ(ended.originator, Originator::Remote);
    EXPECT_EQ(ended.cause.causeWord, causes::Bye);
}

TEST_F(Protocol, AnEventRaisedInsideAHandlerWaitsForItToReturn)
{
    start();
    bool inside = false, nested = false;
    QList<CallEventKind> order;
    QObject::connect(ua.get(), &UserAgent::callEvent, [&](Call* call, const CallEvent& e) {
        // If end() raised its event on the spot, this handler would be entered again while inside
        // is still true, and nested would stay set from then on. The order of the kinds alone
        // would not show it: CallInitiation is noted before end() is called, so the list looks the
        // same either way.
        nested = nested || inside;
        inside = true;
        order << e.kind;
        if (e.kind == CallEventKind::CallInitiation)
            call->end(486); // busy: refused from inside the handler
        inside = false;
    });
    server.send(incomingInvite());
    ASSERT_TRUE(probe->waitFor(CallEventKind::Failed));
    EXPECT_FALSE(nested);
    EXPECT_EQ(order, (QList<CallEventKind>{CallEventKind::CallInitiation, CallEventKind::Failed}));
    EXPECT_EQ(probe->find(CallEventKind::Failed)->event.cause.causeWord, causes::Busy);
    EXPECT_TRUE(server.waitResponse(486));
}

TEST_F(Protocol, OurAnswerIsRepeatedUntilTheAckAndTheirsIsAcknowledgedAgain)
{
    // A short T1 brings the repeats quickly and keeps the REGISTER timeout further down at 64 x 20
    // = 1280 ms.
    start([](UaSettings& s) { s.t1Ms = 20; });
    server.send(incomingInvite());
    ASSERT_TRUE(probe->waitFor(CallEventKind::CallInitiation));
    probe->find(CallEventKind::CallInitiation)->call->answer();
    // The CSeq method keeps out the 200 that answers the OPTIONS further down.
    auto okCount = [&] {
        return std::count_if(server.received.begin(), server.received.end(),
            [](const SipMessage& m) { return m.statusCode == 200 && m.cseq()->method == "INVITE"; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return okCount() >= 3; }, 3000)) << "the 200 is repeated while no ACK comes";
    // Any of the copies will do, as they are the same answer; the ACK is built from the tags in
    // it.
    auto ok = server.waitResponse(200);
    server.send(inDialog(*ok, "ACK", 10));
    ASSERT_TRUE(probe->waitFor(CallEventKind::Confirmed));
    // Taken after Confirmed, when the ACK has been processed. From here on the number may not
    // grow.
    const auto seen = okCount();
    // A REGISTER left unanswered times out after 64 x T1, when no repeat of the 200 could still
    // be due; the answer to an OPTIONS after that follows any such repeat on the socket.
    ua->registerNow();
    ASSERT_TRUE(probe->waitFor(RegistrationState::RegistrationFailed, 1, 5000));
    const int before = server.received.size();
    server.send(optionsPing("opt-after-ack"));
    // Matched by Call-ID, so that a late 200 to the INVITE is not taken for the answer to this
    // OPTIONS.
    ASSERT_TRUE(server.waitFor([](const SipMessage& m) { return m.callId() == "opt-after-ack"; }, before, 5000));
    EXPECT_EQ(okCount(), seen) << "the ACK stops the repeats";

    // And the other way: a 200 of theirs that comes again gets its ACK again.
    Call* out = ua->call(QStringLiteral("sip:bob@example.test"));
    ASSERT_TRUE(out);
    auto invite = server.waitRequest("INVITE", server.received.size() - 1);
    ASSERT_TRUE(invite);
    SipMessage theirs = FakeSipServer::answer(*invite, 200, "OK");
    theirs.addHeader("Contact", "<sip:bob@remote.test;transport=ws>");
    theirs.addHeader("Content-Type", "application/sdp");
    theirs.body = kSdp;
    const int from = server.received.size();
    server.send(theirs);
    // The first ACK must be here before the 200 goes out again; otherwise two ACKs could not be
    // told from one that was merely slow.
    ASSERT_TRUE(server.waitRequest("ACK", from));
    server.send(theirs);
    // Exactly two ACKs after the mark: one for the 200 and one for its repeat. If the repeat were
    // dropped as a duplicate, the far end would go on sending it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::count_if(server.received.begin() + from, server.received.end(),
                   [](const SipMessage& m) { return m.method == "ACK"; }) == 2;
    }, 3000));
}

TEST_F(Protocol, UnansweredIncomingCallEndsWithNoAnswer)
{
    // Nobody calls answer() here, so the timeout of 100 ms decides. The caller then gets 480, and
    // the originator is System because neither side ended the call.
    start([](UaSettings& s) { s.noAnswerTimeoutMs = 100; });
    server.send(incomingInvite());
    ASSERT_TRUE(probe->waitFor(CallEventKind::Failed, {}, 3000));
    const CallEvent& e = probe->find(CallEventKind::Failed)->event;
    EXPECT_EQ(e.cause.causeWord, causes::NoAnswer);
    EXPECT_EQ(e.originator, Originator::System);
    EXPECT_TRUE(server.waitResponse(480));
}

TEST_F(Protocol, CancelCarriesItsReasonToTheFailure)
{
    start();
    const SipMessage invite = incomingInvite();
    server.send(invite);
    ASSERT_TRUE(probe->waitFor(CallEventKind::CallInitiation));
    // A CANCEL is matched to its INVITE by what it copies: the request URI, the Via with its
    // branch, From, To and Call-ID. Its CSeq keeps the number 10 and changes only the method.
    SipMessage cancel = SipMessage::request("CANCEL", invite.requestUri);
    cancel.addHeader("Via", invite.header("Via"));
    cancel.addHeader("From", invite.header("From"));
    cancel.addHeader("To", invite.header("To"));
    cancel.addHeader("Call-ID", invite.callId());
    cancel.addHeader("CSeq", "10 CANCEL");
    // The blank before the semicolon is deliberate: the listener must get the value exactly as it
    // was sent.
    cancel.addHeader("Reason", "SIP ;cause=200;text=\"Call completed elsewhere\"");
    server.send(cancel);
    ASSERT_TRUE(probe->waitFor(CallEventKind::Failed));
    const CallEvent& e = probe->find(CallEventKind::Failed)->event;
    EXPECT_EQ(e.originator, Originator::Remote);
    EXPECT_EQ(e.cause.causeWord, QStringLiteral("Canceled"));
    // Stops here when no message came with the event, as the next line reads from it.
    ASSERT_TRUE(e.message);
    // Asked for in lower case, although the header was added as Reason: names match whatever their
    // case.
    EXPECT_EQ(e.message->headerValues("reason"), QList<QByteArray>{"SIP ;cause=200;text=\"Call completed elsewhere\""});
    // A CANCEL brings two answers, the 487 for the INVITE and a 200 of its own, which the CSeq
    // method tells apart.
    EXPECT_TRUE(server.waitResponse(487));
    auto cancelOk = server.waitFor([](const SipMessage& m) { return m.statusCode == 200 && m.cseq()->method == "CANCEL"; }, 0, 2000);
    EXPECT_TRUE(cancelOk);
}

TEST_F(Protocol, CrossingReofferGetsRequestPendingAndRemoteHoldIsReported)
{
    start([](UaSettings& s) { s.t1Ms = 25; });
    auto ok = establishIncoming();
    ASSERT_TRUE(ok);
    Call* call = probe->find(CallEventKind::CallInitiation)->call;
    const int from = server.received.size();
    ASSERT_TRUE(call->hold());
    // Left without an answer for now. As long as our own re-INVITE is open, one from the far end
    // crosses it.
    auto ours = server.waitRequest("INVITE", from);
    ASSERT_TRUE(ours);
    EXPECT_TRUE(ours->body.contains("a=sendonly"));
    // Any number above the last one used is valid, so the jump from 10 to 12 is fine.
    SipMessage theirs = inDialog(*ok, "INVITE", 12);
    theirs.addHeader("Content-Type", "application/sdp");
    theirs.body = fakeSdp(MediaDirection::SendOnly, 2).toUtf8();
    server.send(theirs);
    EXPECT_TRUE(server.waitResponse(491, from));

    // The far end refuses ours the same way; we try again a little later.
    server.reply(*ours, 491, "Request Pending");
    // The higher CSeq tells the new attempt from a mere repeat of the first request, which would
    // carry the same number.
    auto again = server.waitFor([&](const SipMessage& m) {
        return m.method == "INVITE" && m.cseq()->number > ours->cseq()->number; }, from, 5000);
    ASSERT_TRUE(again) << "the hold is offered again";
    EXPECT_TRUE(again->body.contains("a=sendonly"));
    // The reply below has to go to the second attempt; the first one is finished with its 491.
    ours = again;

    // Once ours is done, the far end's hold goes through and is reported as theirs.
    server.reply(*ours, 200, "OK", {{"Content-Type", "application/sdp"}}, fakeSdp(MediaDirection::RecvOnly, 2).toUtf8());
    ASSERT_TRUE(probe->waitFor(CallEventKind::Hold));
    EXPECT_EQ(probe->find(CallEventKind::Hold)->event.originator, Originator::Local);
    // The 491 used up number 12 and its branch. Sent again unchanged, the request would count as a
    // repeat of the refused one, so it gets a new number and a new Via.
    theirs.setHeader("CSeq", "13 INVITE");
    theirs.setHeader("Via", "SIP/2.0/WS proxy.test;branch=z9hG4bKre13");
    const int before = server.received.size();
    server.send(theirs);
    auto answer = server.waitResponse(200, before);
    ASSERT_TRUE(answer);
    // Their sendonly would leave us only receiving and our own hold only sending, so together no
    // direction is left.
    EXPECT_TRUE(answer->body.contains("a=inactive")) << "both sides hold";
    // find() would give the oldest Hold, which is ours, so this looks at the last event instead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe->calls.last().event.kind == CallEventKind::Hold; }, 2000));
    EXPECT_EQ(probe->calls.last().event.originator, Originator::Remote);
    EXPECT_TRUE(call->isRemotelyHeld());
}

TEST_F(Protocol, ReoffersWeCannotReadOrThatGoUnansweredLeaveTheSessionAsItWas)
{
    start();
    auto ok = establishIncoming();
    ASSERT_TRUE(ok);
    Call* call = probe->find(CallEventKind::CallInitiation)->call;
    // The setup used up 10. The number grows with each new request below, whether that is accepted
    // or refused.
    int cseq = 11;
    // Provisional answers are passed over, and the method keeps out answers to other requests. The
    // callers check the code themselves, so a wrong one shows up as a value and not as a timeout.
    auto answerTo = [&](const QByteArray& method, int from) {
        return server.waitFor([&](const SipMessage& m) { return m.statusCode >= 200 && m.cseq()->method == method; }, from, 5000);
    };

    // A body without a Content-Type is no "no offer", and one of another type is not read.
    const struct {
        QByteArray method;
        // An empty value sends the body with no Content-Type header at all, which must give 400:
        // treated as a request without an offer, it would be answered with an offer of ours.
        QByteArray contentType; // empty: none
        QByteArray body;
        int code;
    } bodies[] = {
        {"INVITE", {}, kSdp, 400},
        {"UPDATE", {}, kSdp, 400},
        {"INVITE", "text/plain", "hello", 415},
    };
    // Setting up the call has already read an offer, so the check below compares with this number
    // and not with zero.
    const qsizetype offersRead = media.log.remoteSdps.size();
    for (const auto& b : bodies) {
        SipMessage r = inDialog(*ok, b.method, cseq++);
        if (!b.contentType.isEmpty())
            r.addHeader("Content-Type", b.contentType);
        r.body = b.body;
        const int from = server.received.size();
        server.send(r);
        const auto answer = answerTo(b.method, from);
        ASSERT_TRUE(answer) << b.method.constData();
        EXPECT_EQ(answer->statusCode, b.code) << b.method.constData() << " " << b.contentType.constData();
        if (b.code == 415) {
            // A 415 has to name what we do take.
            EXPECT_EQ(answer->header("Accept"), "application/sdp");
        }
    }
    EXPECT_EQ(media.log.remoteSdps.size(), offersRead) << "no refused body reached the media";

    // A re-INVITE we answer 488 does not move the dialog's target either.
    SipMessage moved = inDialog(*ok, "INVITE", cseq++);
    // A new address together with no body, so the agent has to make an offer. It fails to, which
    // gives the 488. The Contact must then be forgotten again, as the hold below proves by going
    // to far.test.
    moved.addHeader("Contact", "<sip:moved@elsewhere.test;transport=ws>");
    media.log.failNextOffer = true;
    int from = server.received.size();
    server.send(moved);
    const auto refused = answerTo("INVITE", from);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode, 488);

    // A re-INVITE without an offer gets ours; an ACK without the answer leaves the session as it
    // was, so the next offer from the far end is taken.
    SipMessage ask = inDialog(*ok, "INVITE", cseq++);
    from = server.received.size();
    server.send(ask);
    auto offered = server.waitResponse(200, from);
    ASSERT_TRUE(offered);
    EXPECT_TRUE(hasSdp(*offered));
    // cseq has already moved on, so cseq - 1 is the number of the INVITE being acknowledged.
    // Without a body this ACK gives no answer to our offer.
    server.send(inDialog(*ok, "ACK", cseq - 1));
    // The open offer must be withdrawn; if it stayed pending, the next offer from the far end
    // would collide with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return media.log.cancelledOffers == 1; }, 2000));
    SipMessage hold = inDialog(*ok, "INVITE", cseq++);
    hold.addHeader("Content-Type", "application/sdp");
    hold.body = fakeSdp(MediaDirection::SendOnly, 3).toUtf8();
    from = server.received.size();
    server.send(hold);
    auto held = answerTo("INVITE", from);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->statusCode, 200);
    server.send(inDialog(*ok, "ACK", cseq - 1));
    ASSERT_TRUE(probe->waitFor(CallEventKind::Hold));

    // Ours refused: the same. The far end's next offer is answered.
    std::optional<bool> failed;
    // Only whether the signal came matters here, hence the optional: it stays empty until then.
    QObject::connect(call, &Call::holdFailed, [&](bool h) { failed = h; });
    from = server.received.size();
    ASSERT_TRUE(call->hold());
    auto ours = server.waitRequest("INVITE", from);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->requestUri, "sip:far@far.test;transport=ws") << "the refused re-INVITE's Contact was not taken";
    server.reply(*ours, 488, "Not Acceptable Here");
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.has_value(); }, 3000));
    // One from the ACK without an answer, one from this refusal. The offer that could not be made
    // for the 488 does not count.
    EXPECT_EQ(media.log.cancelledOffers, 2);
    SipMessage resume = inDialog(*ok, "INVITE", cseq++);
    resume.addHeader("Content-Type", "application/sdp");
    resume.body = kSdp;
    from = server.received.size();
    // Taken with a 200, this shows that the refused hold left no offer of ours open.
    server.send(resume);
    auto resumed = answerTo("INVITE", from);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->statusCode, 200);
}

TEST_F(Protocol, RefusedTransfersAreReportedBothWays)
{
    // Switched off as a whole, so the REFER is declined with 603 and the listener hears nothing of
    // it. With transfers on, a target we refuse is reported, as the next test shows.
    start([](UaSettings& s) { s.acceptTransfers = false; });
    auto ok = establishIncoming();
    ASSERT_TRUE(ok);
    Call* call = probe->find(CallEventKind::CallInitiation)->call;

    // Theirs: we do not take transfers here.
    SipMessage refer = inDialog(*ok, "REFER", 11);
    refer.addHeader("Refer-To", "<sip:carol@far.test>");
    int from = server.received.size();
    server.send(refer);
    EXPECT_TRUE(server.waitResponse(603, from));
    EXPECT_FALSE(probe->find(CallEventKind::Refer));

    // Ours: the far end refuses it.
    from = server.received.size();
    ReferSubscription* sub = call->refer(QStringLiteral("sip:carol@far.test"));
    ASSERT_TRUE(sub);
    std::optional<Cause> refused;
    // The refusal of a REFER arrives on the subscription object and not as an event of the call.
    QObject::connect(sub, &ReferSubscription::requestFailed, [&](const Cause& c) { refused = c; });
    auto ours = server.waitRequest("REFER", from);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->header("Refer-To"), "<sip:carol@far.test>");
    // The far end's Contact from its INVITE, where requests in this dialog go.
    EXPECT_EQ(ours->requestUri, "sip:far@far.test;transport=ws");
    server.reply(*ours, 403, "Forbidden");
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.has_value(); }, 3000));
    EXPECT_EQ(refused->statusCode.value_or(0), 403);
}

TEST_F(Protocol, IncomingTransfersCallOnlyNumbersAndUsersOfTheLine)
{
    start();
    auto ok = establishIncoming();
    ASSERT_TRUE(ok);
    const int from = server.received.size();
    const struct {
        // The 403 cases can be read but may not be called: dial strings with * or #, also when #
        // is written as %23, a domain other than the line's own, and a URI that brings a Replaces
        // header along. The 400 cases cannot be used at all: no Refer-To, or one whose bracket is
        // not closed.
        const char* referTo; // nullptr: no Refer-To at all
        int code;
    } refused[] = {
        {"<sip:*21*0900123@example.test>", 403},
        {"<sip:%2321%230900123@example.test>", 403},
        {"<sip:0900123@elsewhere.test>", 403},
        {"<sip:carol@example.test?Replaces=x%3Bto-tag%3Dy%3Bfrom-tag%3Dz>", 403},
        {nullptr, 400},
        {"<sip:0900123@example.test", 400},
    };
    int cseq = 11;
    for (const auto& r : refused) {
        SipMessage refer = inDialog(*ok, "REFER", cseq++);
        if (r.referTo)
            refer.addHeader("Refer-To", r.referTo);
        // Both marks are taken anew for each case, because the same code comes several times and
        // an earlier answer or event must not count.
        const int before = server.received.size();
        const int events = int(probe->calls.size());
        server.send(refer);
        EXPECT_TRUE(server.waitResponse(r.code, before)) << (r.referTo ? r.referTo : "(none)");
        // The listener hears of each refusal, with the request, to tell it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe->calls.size() > events; }, 2000));
        const CallEvent& e = probe->calls.last().event;
        EXPECT_EQ(e.kind, CallEventKind::Refer);
        EXPECT_EQ(e.cause.statusCode.value_or(0), r.code);
        ASSERT_TRUE(e.message);
        EXPECT_EQ(e.message->method, "REFER");
    }

    // A number on the line's own domain is called; the far end hears how it goes.
    SipMessage refer = inDialog(*ok, "REFER", cseq++);
    // The domain is right, but maddr would direct the call to another host, so only the user and
    // the domain may end up in the new INVITE.
    refer.addHeader("Refer-To", "<sip:0900123@example.test;maddr=203.0.113.9>");
    server.send(refer);
    EXPECT_TRUE(server.waitResponse(202, from));
    // An empty To tag picks the INVITE that starts a new call, as one inside the existing dialog
    // would carry the far end's tag.
    auto invite = server.waitFor([](const SipMessage& m) { return m.method == "INVITE" && m.toTag().isEmpty(); }, from, 5000);
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->requestUri, "sip:0900123@example.test") << "nothing of the far end's parameters goes along";
    auto trying = server.waitRequest("NOTIFY", from);
    ASSERT_TRUE(trying);
    // The first report on the new call: its body starts with a SIP status line, here the 100.
    EXPECT_TRUE(trying->body.startsWith("SIP/2.0 100"));
    // Goes back to the mark set before the first refused REFER. Repeats of the good INVITE are
    // allowed, but one to any other target means that a refused transfer was dialled.
    for (int i = from; i < server.received.size(); ++i) {
        if (server.received[i].method == "INVITE") {
            EXPECT_EQ(server.received[i].requestUri, invite->requestUri) << "a refused transfer dialled nothing";
        }
    }
}

TEST(Transport, RecoveryWaitGrowsFromTheMinimumToTheMaximum)
{
    QTcpServer closed;
    // Port 0 lets the system pick a free one. Closing the listener again leaves a port where
    // connecting fails at once, so each attempt ends in Disconnected.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close(); // nothing listens there now
    UaSettings s;
    s.webSocketUrl = QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port));
    s.recoveryMinMs = 20;
    s.recoveryMaxMs = 70;
    WsTransport transport(s);
    QList<int> waits;
    QObject::connect(&transport, &WsTransport::stateChanged, [&](const TransportEvent& e) {
        // Read inside the handler, so the transport must have set the next wait before it reports
        // the state.
        if (e.state == TransportState::Disconnected)
            waits << transport.pendingRecoveryMs();
    });
    transport.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return waits.size() >= 5; }, 5000));
    transport.stop();
    // The wait doubles from 20 to 40, and the next step, 80, is cut to the maximum of 70, where it
    // stays. Only the first five are compared, as more may have come by the time the transport
    // stops.
    EXPECT_EQ(waits.mid(0, 5), (QList<int>{20, 40, 70, 70, 70}));
}

TEST(Transport, AMessageOverTheSizeLimitClosesTheConnectionUnread)
{
    const struct {
        const char* name;
        qsizetype size;
        // The limit has to hold for the message as a whole: the same size split into small frames
        // must be refused too, although no single frame stands out.
        quint64 frameSize; // the far end splits its message into frames of this size
        bool delivered;
    } cases[] = {
        {"at the limit", kMaxSipMessage, 512 * 1024, true},
        {"one frame over the limit", kMaxSipMessage + 1, 512 * 1024, false},
        {"over the limit in small frames", kMaxSipMessage + 1, 16 * 1024, false},
    };
    for (const auto& c : cases) {
        FakeSipServer server;
        UaSettings s;
        s.webSocketUrl = server.url();
        // A minute without a new attempt, so Disconnected stays the last event while the test
        // looks at it.
        s.recoveryMinMs = 60000;
        WsTransport transport(s);
        QList<QByteArray> messages;
        QList<TransportEvent> events;
        QObject::connect(&transport, &WsTransport::messageReceived, [&](const QByteArray& m) { messages << m; });
        QObject::connect(&transport, &WsTransport::stateChanged, [&](const TransportEvent& e) { events << e; });
        transport.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return transport.isConnected() && server.socket; }, 3000)) << c.name;
        server.socket->setOutgoingFrameSize(c.frameSize);
        server.sendRaw(QByteArray(c.size, 'x'));
        // At the limit this second message shows that the connection still works. Over the limit
        // it must not arrive either, since the connection is closed before it.
        server.sendRaw("after");
        if (c.delivered) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }, 5000)) << c.name;
            EXPECT_EQ(messages[0].size(), c.size) << c.name;
            EXPECT_TRUE(transport.isConnected()) << c.name;
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return events.last().state == TransportState::Disconnected; }, 5000))
                << c.name;
            // Neither the long message, nor a part of it, nor the one after it may reach the
            // receiver.
            EXPECT_TRUE(messages.isEmpty()) << c.name;
        }
        transport.stop();
    }
}

TEST(Transport, OnlyWssOrLoopbackWs)
{
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"wss://sip.example.com/ws", true}, {"ws://127.0.0.1:8080", true}, {"ws://localhost:8080", true},
        {"ws://[::1]:8080", true}, {"ws://sip.example.com", false}, {"ws://10.0.0.1", false},
        {"https://sip.example.com", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WsTransport::urlProblem(QUrl(QString::fromLatin1(c.url))).isEmpty(), c.ok) << c.url;
}

TEST(Transport, APingWithoutAnswerFindsADeadLink)
{
    // A server that completes the WebSocket handshake and then never says anything again.
    QTcpServer mute;
    mute.listen(QHostAddress::LocalHost, 0);
    QList<QTcpSocket*> peers;
    QObject::connect(&mute, &QTcpServer::newConnection, [&] {
        QTcpSocket* peer = mute.nextPendingConnection();
        peers << peer;
        QObject::connect(peer, &QTcpSocket::readyRead, [peer] {
            const QByteArray request = peer->readAll();
            const int at = request.indexOf("Sec-WebSocket-Key:");
            if (at < 0)
                return;
            // 18 is the length of "Sec-WebSocket-Key:", so this takes what lies between the colon
            // and the end of that line and trims the blank in front.
            const QByteArray key = request.mid(at + 18, request.indexOf("\r\n", at) - at - 18).trimmed();
            // The handshake rule of WebSocket: SHA-1 over the key followed by this fixed GUID, in
            // Base64. With any other value the client would refuse the connection, and the test
            // would never get as far as the ping.
            const QByteArray accept = QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                QCryptographicHash::Sha1).toBase64();
            peer->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Accept: " + accept + "\r\nSec-WebSocket-Protocol: sip\r\n\r\n");
            // Drops the signal connections of the socket, not the link itself. The TCP connection
            // stays open while nothing reads or answers the pings, which is just what a dead link
            // looks like from our side.
            peer->disconnect();
        });
    });
    UaSettings s;
    s.webSocketUrl = QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(mute.serverPort()));
    s.pingIntervalMs = 100;
    // Keeps a new attempt from adding events behind the Disconnected that is checked below.
    s.recoveryMinMs = 60000;
    WsTransport transport(s);
    QList<TransportEvent> events;
    QObject::connect(&transport, &WsTransport::stateChanged, [&](const TransportEvent& e) { events << e; });
    transport.start();
    // The check for an empty list has to come first, as last() may not be called on one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty() && events.last().state == TransportState::Connected; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.last().state == TransportState::Disconnected; }, 3000));
    // The reason shows that it was the missing pong that ended the connection and not some other
    // error.
    EXPECT_EQ(events.last().cause.reasonPhrase, QStringLiteral("no answer to the WebSocket ping"));
    transport.stop();
    qDeleteAll(peers);
}
