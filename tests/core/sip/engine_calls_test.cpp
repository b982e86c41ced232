// The call state machine: user agent events become call snapshots, on fake agents.
#include "fake_line_agent.h"

#include <gtest/gtest.h>

using namespace kivo::sip;
using namespace kivo::sip::test;
using namespace std::chrono_literals;

namespace {

// Builds the CANCEL that a cancelled call is reported with. Each entry becomes a Reason header of
// its own, and an empty list gives a CANCEL with no Reason header, which is a case the table below
// needs too.
SipMessage cancelWith(const QStringList& reasons)
{
    SipMessage m = SipMessage::request("CANCEL", "sip:1201@example.test");
    for (const QString& r : reasons)
        m.addHeader("Reason", r.toUtf8());
    return m;
}

} // namespace

// Walks one outgoing call through its whole life by reporting user agent events by hand, and looks
// the call up again after an event to see what the engine made of it.
TEST(EngineCalls, OutgoingPhasesAndLog)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    bool placed = false;
    bed.engine->call(QStringLiteral("1203"), std::nullopt, [&](bool ok) { placed = ok; });
    // The outcome of placing a call arrives through the callback, so the agent's last call is read
    // only once that has reported success.
    KIVO_WAIT_FOR(placed);
    FakeCall* c = line->lastCall();
    c->displayName = QStringLiteral("Sara");
    // Marks where this call's log lines start, so that whatever was logged while the line was set
    // up stays out of the exact comparison at the end.
    const qsizetype from = bed.log.size();
    line->report(c, CallEventKind::CallInitiation, Originator::Local);
    auto info = bed.find(c->id());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->phase(), CallPhase::dialing);
    EXPECT_EQ(info->direction(), CallDirection::outgoing);
    EXPECT_EQ(info->remoteNumber(), QStringLiteral("1203"));
    EXPECT_EQ(info->remoteName(), QStringLiteral("Sara"));
    EXPECT_EQ(info->sipCallId(), QStringLiteral("sip-call-id"));
    EXPECT_EQ(info->lineId(), 1);
    EXPECT_EQ(info->ourNumber(), std::nullopt);

    // The order matters: the 180 comes last and says nothing of early media, so the flag can only
    // be true if the engine kept it from the 183.
    line->report(c, CallEventKind::Progress, Originator::Remote, Cause{183, {}, QStringLiteral("Session Progress")});
    line->report(c, CallEventKind::Progress, Originator::Remote, Cause{180, {}, QStringLiteral("Ringing")});
    info = bed.find(c->id());
    EXPECT_EQ(info->phase(), CallPhase::ringing);
    EXPECT_TRUE(info->earlyMedia()) << "a 183 is remembered through a later 180";
    line->report(c, CallEventKind::Accepted, Originator::Remote, Cause{200, {}, QStringLiteral("OK")});
    EXPECT_EQ(bed.find(c->id())->phase(), CallPhase::connecting);
    line->report(c, CallEventKind::Confirmed, Originator::Local);
    info = bed.find(c->id());
    EXPECT_EQ(info->phase(), CallPhase::active);
    EXPECT_EQ(info->answeredAt(), bed.clock->now());
    // A cause without a status code: the log shows the bare reason, "ENDED (BYE)", where the
    // earlier lines have the code in front, as in "200 OK".
    line->report(c, CallEventKind::Ended, Originator::Remote, Cause{std::nullopt, QStringLiteral("BYE"), QStringLiteral("BYE")});
    EXPECT_EQ(bed.find(c->id())->endReason(), QStringLiteral("BYE"));
    EXPECT_EQ(bed.logSince(from), (QStringList{QStringLiteral("Call 1203: CALL_INITIATION"),
                                      QStringLiteral("Call 1203: PROGRESS (183 Session Progress)"),
                                      QStringLiteral("Call 1203: PROGRESS (180 Ringing)"),
                                      QStringLiteral("Call 1203: ACCEPTED (200 OK)"),
                                      QStringLiteral("Call 1203: CONFIRMED"),
                                      QStringLiteral("Call 1203: ENDED (BYE)")}));
}

// The elapsed header moves the start of the call back from its arrival. With 90 in the header, a
// call that arrives at T and is answered at T + 3 s counts as answered at T - 90 s.
TEST(EngineCalls, IncomingReadsItsHeaders)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = line->rings(QStringLiteral("09121234567"),
        {{QStringLiteral("x-kivo-line"), {QStringLiteral("+982100001203")}}, {QStringLiteral("x-kivo-elapsed"), {QStringLiteral("90")}}});
    // Taken before the clock moves on, because the expected answer time is counted from the
    // arrival and not from the answer or the confirmation.
    const QDateTime arrived = bed.clock->now();
    auto info = bed.find(c->id());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isIncomingRinging());
    EXPECT_EQ(info->ourNumber(), QStringLiteral("+982100001203"));
    EXPECT_EQ(info->remoteName(), QString());
    bed.clock->advance(3s);
    bed.engine->answer(c->id());
    EXPECT_EQ(c->answers, 1);
    // Answering moves the call to connecting at once, before the user agent has reported anything.
    EXPECT_EQ(bed.find(c->id())->phase(), CallPhase::connecting);
    line->report(c, CallEventKind::Accepted, Originator::Local);
    line->report(c, CallEventKind::Confirmed);
    EXPECT_EQ(bed.find(c->id())->answeredAt(), arrived.addSecs(-90));
}

// A bad header costs only its own information: the call still rings and can be answered, with no
// own number and with the confirmation as its answer time.
TEST(EngineCalls, UnusableHeadersAreIgnored)
{
    // Zero, one second more than a day, and a text that ends in the letter O instead of a digit.
    // The line header in the same call is unusable as well, since it has a space inside.
    for (const char* bad : {"0", "86401", "1O"}) {
        EngineBed bed;
        FakeAgent* line = bed.oneLine();
        FakeCall* c = line->rings(QStringLiteral("1204"),
            {{QStringLiteral("x-kivo-elapsed"), {QString::fromLatin1(bad)}}, {QStringLiteral("x-kivo-line"), {QStringLiteral("+98 21")}}});
        EXPECT_EQ(bed.find(c->id())->ourNumber(), std::nullopt) << bad;
        // Sets the confirmation apart from the arrival, so the check below can tell which of the
        // two times was used.
        bed.clock->advance(3s);
        bed.engine->answer(c->id());
        line->report(c, CallEventKind::Confirmed);
        EXPECT_EQ(bed.find(c->id())->answeredAt(), bed.clock->now()) << bad;
    }
}

// Two limits are checked: a call that is still ringing makes the next one busy, and so do three
// live calls even when none of them rings.
TEST(EngineCalls, BusyRule)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* first = line->rings(QStringLiteral("1203"));
    FakeCall* second = line->rings(QStringLiteral("1204"));
    EXPECT_EQ(second->ends, QList<int>{486});
    EXPECT_FALSE(bed.find(second->id()));
    EXPECT_TRUE(bed.log.contains(QStringLiteral("Busy: rejecting another call from 1204")));
    // The refused call still reports its own failure later. That event must not bring the call
    // into the list. The log line is made from the code and the last text of the cause, not from
    // the middle one.
    line->report(second, CallEventKind::Failed, Originator::Local, Cause{486, QStringLiteral("Busy"), QStringLiteral("Busy Here")});
    EXPECT_FALSE(bed.find(second->id())) << "its end is only logged";
    EXPECT_EQ(bed.log.last(), QStringLiteral("Call 1204: FAILED (486 Busy Here)"));

    // Calls that talk leave room for others to ring, up to three.
    bed.engine->answer(first->id());
    line->report(first, CallEventKind::Confirmed);
    FakeCall* another = first;
    for (const char* from : {"1205", "1206"}) {
        another = line->rings(QString::fromLatin1(from));
        EXPECT_TRUE(another->ends.isEmpty()) << from;
        EXPECT_TRUE(bed.find(another->id())->isIncomingRinging());
        // Each call has to be answered before the next one rings, or the next would be refused
        // because of the ringing call and the limit of three would never be reached.
        bed.engine->answer(another->id());
        line->report(another, CallEventKind::Confirmed);
    }
    // 1203, 1205 and 1206 are all confirmed by now, so only their number can be the ground for
    // this refusal.
    FakeCall* fourth = line->rings(QStringLiteral("1207"));
    EXPECT_EQ(fourth->ends, QList<int>{486}) << "three calls are live";
}

// Only a SIP reason with cause 200 counts as answered elsewhere. The second row has other spacing,
// letter case and text, so the match cannot depend on the wording.
TEST(EngineCalls, CancelledCallsAndCompletedElsewhere)
{
    struct Row {
        QStringList reasons;
        bool elsewhere;
    };
    const Row rows[] = {
        {{QStringLiteral("SIP;cause=200;text=\"Call completed elsewhere\"")}, true},
        {{QStringLiteral("sip ; CAUSE = 200 ; text=\"x\"")}, true},
        {{QStringLiteral("SIP;cause=487;text=\"Request Terminated\"")}, false},
        {{}, false},
    };
    for (const Row& r : rows) {
        EngineBed bed;
        FakeAgent* line = bed.oneLine();
        FakeCall* c = line->rings(QStringLiteral("1203"));
        // The cause is the same 487 in every row, so the Reason header of the CANCEL alone decides
        // the result.
        line->report(c, CallEventKind::Failed, Originator::Remote, Cause{487, QStringLiteral("Canceled"), QStringLiteral("Request Terminated")},
            cancelWith(r.reasons));
        const auto info = bed.find(c->id());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->endReason(), r.elsewhere ? QStringLiteral("answered elsewhere") : QStringLiteral("Canceled")) << r.reasons.value(0).toStdString();
        EXPECT_EQ(bed.engine->answeredElsewhere(c->id()), r.elsewhere);
    }
}

// How long an ended call stays listed depends on how it ended and who ended it, and a transfer
// lengthens the stay after a local hangup from 2.5 s to 4 s.
TEST(EngineCalls, RemovalDelays)
{
    struct Row {
        const char* what;
        CallEventKind kind;
        Originator who;
        bool transferSent;
        std::chrono::milliseconds delay;
    };
    const Row rows[] = {
        {"hung up here", CallEventKind::Ended, Originator::Local, false, 2500ms},
        {"declined here", CallEventKind::Failed, Originator::Local, false, 2500ms},
        {"hung up by the far end", CallEventKind::Ended, Originator::Remote, false, 4000ms},
        {"failed at the far end", CallEventKind::Failed, Originator::Remote, false, 5000ms},
        {"failed in the user agent", CallEventKind::Failed, Originator::System, false, 5000ms},
        {"hung up here after a transfer", CallEventKind::Ended, Originator::Local, true, 4000ms},
    };
    for (const Row& r : rows) {
        EngineBed bed;
        FakeAgent* line = bed.oneLine();
        FakeCall* c = bed.talking(line, QStringLiteral("1203"));
        // Asking for the transfer is enough for the longer delay; the test reports no outcome for
        // it.
        if (r.transferSent)
            bed.engine->transfer(c->id(), QStringLiteral("1204"));
        line->report(c, r.kind, r.who);
        // Stops 1 ms short of the delay, then takes the last step: for 2500 ms the call must be
        // there at 2499 and gone at 2500.
        bed.clock->advance(r.delay - 1ms);
        EXPECT_TRUE(bed.find(c->id())) << r.what;
        // On an empty list, value(0) gives a default CallInfo, so a call removed too early fails
        // the check instead of reading out of range.
        EXPECT_EQ(bed.engine->currentCalls().value(0).phase(), CallPhase::ended) << "the ended call is shown meanwhile";
        bed.clock->advance(1ms);
        EXPECT_FALSE(bed.find(c->id())) << r.what;
        EXPECT_EQ(bed.lists.last(), QList<CallInfo>{});
    }
}

// The first entry of the current calls is the shown one. It follows the call that was resumed
// last, not the newest call.
TEST(EngineCalls, ShownCallFollowsResume)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* a = bed.talking(line, QStringLiteral("1203"));
    bed.engine->setHeld(a->id(), true);
    line->report(a, CallEventKind::Hold, Originator::Local);
    FakeCall* b = bed.talking(line, QStringLiteral("1204"));
    EXPECT_EQ(bed.engine->currentCalls().first().id(), b->id());
    bed.engine->setHeld(a->id(), false);
    // Exactly one hold request reaches the other call, so two calls never talk at once after a
    // resume.
    EXPECT_EQ(b->holds, QList<bool>{true}) << "resuming one holds the other";
    EXPECT_EQ(bed.engine->currentCalls().first().id(), a->id());
    EXPECT_TRUE(bed.find(b->id())->held());
    EXPECT_FALSE(bed.find(a->id())->held());

    // Hold and resume by the far end change nothing here.
    line->report(a, CallEventKind::Hold, Originator::Remote);
    // The held flag stands for a hold made on this side only, so one from the far end leaves it
    // alone.
    EXPECT_FALSE(bed.find(a->id())->held());
}

// An identity offered during a call replaces the number and name shown, but only when it can be
// read and brings a change.
TEST(EngineCalls, IdentityUpdates)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("1200"));
    Q_EMIT c->identityOffered({QStringLiteral("\"Sara K\" <sip:1203@example.test>")});
    auto info = bed.find(c->id());
    EXPECT_EQ(info->remoteNumber(), QStringLiteral("1203"));
    EXPECT_EQ(info->remoteName(), QStringLiteral("Sara K"));
    EXPECT_EQ(bed.log.last(), QStringLiteral("Call 1200 is now with 1203"));

    // The log size stands in for "nothing changed": an accepted new identity adds a line, as the
    // check above shows.
    const qsizetype logged = bed.log.size();
    Q_EMIT c->identityOffered({QStringLiteral("<sip:1203@example.test>")});
    EXPECT_EQ(bed.log.size(), logged) << "the same number keeps its name: no change";
    Q_EMIT c->identityOffered({QStringLiteral("garbage")});
    Q_EMIT c->identityOffered({});
    EXPECT_EQ(bed.log.size(), logged);

    // A tel address is read like a sip one. The old name belonged to 1203, so keeping it beside
    // 1204 would name the wrong person.
    Q_EMIT c->identityOffered({QStringLiteral("<tel:1204>")});
    info = bed.find(c->id());
    EXPECT_EQ(info->remoteNumber(), QStringLiteral("1204"));
    EXPECT_EQ(info->remoteName(), QString()) << "a new number without a name clears the name";
}

// An expected room is good for one call, for 45 s, and only from the line's own domain.
TEST(EngineCalls, ExpectedRoomIsAnsweredOnce)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    EXPECT_EQ(bed.engine->expectRoom(QStringLiteral("room-7")), bed.clock->now().addSecs(45));
    FakeCall* first = line->rings(QStringLiteral("room-7"));
    EXPECT_EQ(first->answers, 0) << "answered as a step of its own";
    KIVO_WAIT_FOR(first->answers == 1);
    EXPECT_TRUE(bed.log.contains(QStringLiteral("Joining room room-7")));
    line->report(first, CallEventKind::Ended, Originator::Remote);

    bed.engine->expectRoom(QStringLiteral("room-8"));
    // One second past the 45 s that the expectation lasts.
    bed.clock->advance(46s);
    FakeCall* late = line->rings(QStringLiteral("room-8"));
    // The answer is given as queued work, so a count of zero proves something only after that work
    // has run.
    ASSERT_TRUE(bed.queuedWorkDone());
    EXPECT_EQ(late->answers, 0) << "too late";
    // Ends the unanswered call, because while it rings the next one would be refused as busy and
    // the check on it would mean nothing.
    line->report(late, CallEventKind::Failed, Originator::Remote);
    FakeCall* again = line->rings(QStringLiteral("room-8"));
    ASSERT_TRUE(bed.queuedWorkDone());
    EXPECT_EQ(again->answers, 0) << "the entry went with the late call";
    line->report(again, CallEventKind::Failed, Originator::Remote);

    // A call named like the room from outside the line's domain is not answered, and the room's
    // own call still is.
    bed.engine->expectRoom(QStringLiteral("room-9"));
    FakeCall* spoof = line->rings(QStringLiteral("room-9"), {}, QStringLiteral("elsewhere.test"));
    ASSERT_TRUE(bed.queuedWorkDone());
    EXPECT_EQ(spoof->answers, 0) << "answered a call from another domain";
    line->report(spoof, CallEventKind::Failed, Originator::Remote);
    // The domain is compared without regard to letter case, and the refused call from elsewhere
    // has not used up the expectation.
    FakeCall* real = line->rings(QStringLiteral("room-9"), {}, QStringLiteral("EXAMPLE.test"));
    KIVO_WAIT_FOR(real->answers == 1);
}

TEST(EngineCalls, OutgoingNumbersLoseTheirAliasPrefix)
{
    EngineBed bed;
    FakeAgent* line = bed.oneLine();
    FakeCall* c = bed.talking(line, QStringLiteral("*1209121234567"));
    // The number is dialled with its prefix intact; only the number shown loses the leading *12,
    // which leaves 09121234567.
    EXPECT_EQ(line->targets.last(), QStringLiteral("sip:*1209121234567@example.test"));
    EXPECT_EQ(bed.find(c->id())->remoteNumber(), QStringLiteral("09121234567"));
}
