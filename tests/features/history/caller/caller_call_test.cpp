// A caller page's call beyond its entry: the transcript under it follows the one recording
// engine only while the engine holds that call, and plays it from where the conversation asks;
// "Message" texts the number through the texting hook on the only SMS channel, or asks which of
// several and sends on the one picked.
#include "features/history/caller/call_transcript_model.h"
#include "features/history/caller/caller_page_model.h"
#include "core/call_ui/texting.h"
#include "core/recording/recording_call.h"

#include "../history_fixtures.h"
#include "../../../core/recording/playback_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace kivo::recording::test;
using namespace Qt::StringLiterals;

namespace {

// Key of the fake player behind call "c1". The fixture's log lines begin with it, so the expected
// "restart 12000", "pause" and "play" entries are all built from this prefix and break together if
// the key's form changes.
const QString talkPlayer = u"rec-c1"_s;

// Packs a call the way setCall takes it, so the model is fed through the same QVariant form that
// recordingCallOf unpacks elsewhere.
QVariant recordOf(api::CallRecord call) { return recording::recordingCallValue(call); }

} // namespace

// One continuous sequence: each step starts from the player state the step before left behind, so
// moving a block changes what the later expectations mean.
TEST(CallTranscript, FollowsTheEngineOnlyWhileItHoldsTheCall)
{
    PlaybackFixture f;
    f.signIn();
    // The 90 seconds here are the fallback length, seen as 90000 ms until a player reports its own
    // and again after the engine turns to another call.
    api::CallRecord talk = callWith("c1", {u"in"_s, u"out"_s}, 90s);
    talk.direction = api::CallRecordDirection::inbound;
    CallTranscriptModel model(&f.c);
    model.setCall(recordOf(talk));
    model.setName(u"Reza"_s);
    EXPECT_EQ(model.callId(), u"c1"_s);
    EXPECT_FALSE(model.live());
    EXPECT_EQ(model.position(), -1) << "no position while the engine holds nothing";
    EXPECT_EQ(model.duration(), 90000) << "the call's own length until the engine knows one";

    // The conversation's play action opens the call titled with the page's name, from where it asks.
    QSignalSpy changed(&model, &CallTranscriptModel::changed);
    // A position of zero or more is a jump: 12000 ms reaches the player as "restart 12000". The
    // spy is made just before, so the setup calls above do not count as changes.
    model.playFrom(12000, true);
    EXPECT_TRUE(model.live());
    EXPECT_EQ(f.state().title, u"Reza"_s);
    EXPECT_TRUE(f.players->take().contains(talkPlayer + u" restart 12000"_s));
    EXPECT_TRUE(model.playing());
    // The player now says 95 seconds where the record says 90. The two differ on purpose: a
    // duration of 95000 shows that the model reads the engine while it holds the call.
    f.player(talkPlayer)->reportDuration(95s);
    f.player(talkPlayer)->reportPosition(14s);
    // Flushed before the count and the values are read, so that updates still pending in the
    // container have gone out by then.
    f.c.flush();
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(model.position(), 14000);
    EXPECT_EQ(model.duration(), 95000);

    model.pause();
    EXPECT_FALSE(model.playing());
    // Taking the log also empties it. The exact one-entry comparison after the next step relies on
    // that, since the earlier restart and pause would otherwise still be listed.
    EXPECT_TRUE(f.players->take().contains(talkPlayer + u" pause"_s));
    // With -1 no restart is logged, just "play": the player keeps its 14 seconds instead of being
    // sent back to a position.
    model.playFrom(-1, true); // on from where it stands
    EXPECT_EQ(f.players->take(), QStringList{talkPlayer + u" play"_s});

    // Another recording in the engine: this call's transcript no longer follows it.
    f.engine().open(callWith("c2", {u"mixed"_s}), u"Ali"_s, true);
    // Nothing learned from the player of "c1" may linger: the position goes back from 14000 to -1
    // and the duration from the reported 95000 to the record's 90000.
    EXPECT_FALSE(model.live());
    EXPECT_FALSE(model.playing());
    EXPECT_EQ(model.position(), -1);
    EXPECT_EQ(model.duration(), 90000);
    // The model has to check that its own call is the one held before it passes a pause on, or a
    // page left open would stop an unrelated recording.
    model.pause();
    EXPECT_TRUE(f.state().playing) << "pausing a call the engine does not hold leaves the other playing";
}

namespace {

// The Inbox's side of the seam: what it was asked to send, and the failure it answers with.
struct MessageFixture : ::testing::Test {
    // Declared first and so destroyed last of these members. The page models are locals of the
    // test bodies, and they are gone before the container they point to.
    state::Container c;
    QList<api::StartChannel> channels;
    bool canSend = true;
    // The text both hooks hand to their callback. The failure test sets it before sending; the
    // tests that expect the page to be left do not touch it.
    QString failure;
    // One line for each request in the order made, written before the callback runs, so a request
    // that fails is recorded as well.
    QStringList sent;

    // The hooks capture the fixture and read its fields when they are called, not when they are
    // installed. That is why a test can fill in channels or failure after this constructor has
    // run.
    MessageFixture()
    {
        // The fake clock is turned into a pointer to the Clock interface first, so the override
        // holds the interface type and not the fake's.
        c.overrideWith(state::clockProvider,
                       state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(std::make_shared<state::FakeClock>())));
        call_ui::Texting a;
        a.canSendSms = [this] { return canSend; };
        a.smsChannels = [this] { return channels; };
        // Chats are logged with a different first word than texts, so a message sent by the wrong
        // route fails the comparison of the sent lines. The callback runs before the hook returns,
        // which lets the tests check the outcome without an event loop.
        a.messageColleague = [this](const QString& username, call_ui::Texting::Done done) {
            sent << u"chat "_s + username;
            done(failure);
        };
        a.textNumber = [this](const QString& number, const QString& channel, call_ui::Texting::Done done) {
            sent << u"sms "_s + number + u" on "_s + channel;
            done(failure);
        };
        c.overrideWith(call_ui::textingProvider, state::overrideValue(call_ui::textingProvider, a));
    }
};

} // namespace

TEST_F(MessageFixture, OneChannelTextsAtOnceAndLeavesThePage)
{
    channels = {{u"ch1"_s, u"Office"_s}};
    CallerPageModel page(&c);
    page.open(u"09121234567"_s, u"Reza"_s, true);
    ASSERT_EQ(page.message(), u"sms"_s);
    // Made after open, so the counts hold just what sending causes and none of the signals that
    // opening the page may emit.
    QSignalSpy left(&page, &CallerPageModel::leaveRequested), asked(&page, &CallerPageModel::smsChannelAsked);
    page.sendMessage();
    EXPECT_EQ(sent, QStringList{u"sms 09121234567 on ch1"_s});
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(asked.count(), 0);
}

TEST_F(MessageFixture, SeveralChannelsAskThenSendOnThePickedOne)
{
    channels = {{u"ch1"_s, u"Office"_s}, {u"ch2"_s, u"Sales"_s}};
    CallerPageModel page(&c);
    page.open(u"09121234567"_s, u"Reza"_s, true);
    QSignalSpy left(&page, &CallerPageModel::leaveRequested), asked(&page, &CallerPageModel::smsChannelAsked);
    page.sendMessage();
    EXPECT_TRUE(sent.isEmpty()) << "nothing is sent before a channel is picked";
    ASSERT_EQ(asked.count(), 1);
    // The signal carries the number first and the channels second. The number has to travel with
    // the question, because the answer below hands it back to textFrom.
    EXPECT_EQ(asked[0][0].toString(), u"09121234567"_s);
    EXPECT_EQ(asked[0][1].toList().size(), 2);
    EXPECT_EQ(left.count(), 0) << "the page stays for the choice";

    // The answer names the channel, so this sends at once although two channels are still on
    // offer. Leaving happens here and not when the question was asked.
    page.textFrom(asked[0][0].toString(), u"ch2"_s);
    EXPECT_EQ(sent, QStringList{u"sms 09121234567 on ch2"_s});
    EXPECT_EQ(left.count(), 1);
}

TEST_F(MessageFixture, AFailureStaysOnThePageWithItsText)
{
    channels = {{u"ch1"_s, u"Office"_s}};
    failure = u"Not allowed"_s;
    CallerPageModel page(&c);
    page.open(u"09121234567"_s, u"Reza"_s, true);
    QSignalSpy left(&page, &CallerPageModel::leaveRequested), toast(&page, &CallerPageModel::failed);
    // The request still reaches the hook. What changes is the callback's text, which turns
    // leaveRequested into failed, with that text as the signal's argument.
    page.sendMessage();
    EXPECT_EQ(left.count(), 0);
    ASSERT_EQ(toast.count(), 1);
    EXPECT_EQ(toast[0][0].toString(), u"Not allowed"_s);
}

TEST_F(MessageFixture, NoSmsWithoutChannelsOrForAnExtension)
{
    // Each row switches off one thing the one-channel test had: the permission, a number long
    // enough for SMS, or the channel. In the last row message() still says "sms", so the action is
    // offered and sending has to cope with an empty list by doing nothing.
    const struct {
        const char* name;
        QString number;
        bool canSend;
        QList<api::StartChannel> channels;
        QString message;
    } cases[] = {
        {"SMS cannot be sent", u"09121234567"_s, false, {{u"ch1"_s, u"Office"_s}}, {}},
        {"an extension-like number", u"105"_s, true, {{u"ch1"_s, u"Office"_s}}, {}},
        {"offered, but no channel is left", u"09121234567"_s, true, {}, u"sms"_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        canSend = k.canSend;
        channels = k.channels;
        // The rows share one fixture, so a line sent in an earlier row would otherwise fail this
        // one. The page is built anew once the fields hold the row's values.
        sent.clear();
        CallerPageModel page(&c);
        page.open(k.number, u"Reza"_s, true);
        EXPECT_EQ(page.message(), k.message);
        QSignalSpy left(&page, &CallerPageModel::leaveRequested), asked(&page, &CallerPageModel::smsChannelAsked);
        page.sendMessage();
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_EQ(asked.count(), 0);
        EXPECT_EQ(left.count(), 0);
    }
}
