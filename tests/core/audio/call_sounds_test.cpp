// The call sounds and the sound events as the calls change: ringtone, ringback, the
// call-waiting cue and its timing, the in-call cues and the voicemail chime.
#include "sound_fixture.h"
#include "core/audio/call_sounds.h"

#include <gtest/gtest.h>

namespace kivo::audio::test {
namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using Stage = CallView::Stage;

// The exact player log of a ringtone start: stop, loop mode, source, play. Tests compare the whole
// list, so one extra call or another order fails them.
const QStringList ringtone{"p1 stop", "p1 mode loop", "p1 source sounds/kivo_ringtone.m4a", "p1 play sounds/kivo_ringtone.m4a"};
const QStringList ringback{"p1 stop", "p1 mode loop", "p1 source sounds/ringback.wav", "p1 play sounds/ringback.wav"};

// start() is a separate step so that a test can set calls or settings before the provider is first
// built. `on` is declared after `f` and so is destroyed before the container it subscribes to.
struct CallSoundsTest : ::testing::Test {
    SoundFixture f;
    state::Subscription on;
    void start()
    {
        on = f.c.keepAlive(callSoundsProvider);
        // Drops whatever building the provider logged, so the tests see only what later changes
        // cause.
        f.players->take();
    }
};

// The ringtone ends at connecting, before the call is active; the step to active then logs
// nothing, not even a second stop.
TEST_F(CallSoundsTest, RingtoneWhileRingingInStopsWhenAnswered)
{
    start();
    f.show(call("a", false, Stage::ringing));
    EXPECT_EQ(f.players->take(), ringtone);
    f.show(call("a", false, Stage::connecting));
    EXPECT_EQ(f.players->take(), QStringList{"p1 stop"});
    f.show(call("a", false, Stage::active));
    EXPECT_EQ(f.players->take(), QStringList{});
}

// Dialing alone is silent, and the ringback begins with the far end's ringing. Once early media
// has stopped it, active, ended and the call's removal must not touch the player again.
TEST_F(CallSoundsTest, RingbackStopsForGoodOnEarlyMedia)
{
    start();
    f.show(call("a", true, Stage::dialing));
    EXPECT_EQ(f.players->take(), QStringList{});
    f.show(call("a", true, Stage::ringing));
    EXPECT_EQ(f.players->take(), ringback);
    CallView early = call("a", true, Stage::ringing);
    early.earlyMedia = true; // 183 from the far end
    f.show(early);
    EXPECT_EQ(f.players->take(), QStringList{"p1 stop"});
    early.stage = Stage::active;
    f.show(early);
    early.stage = Stage::ended;
    f.show(early);
    f.show(std::nullopt);
    EXPECT_EQ(f.players->take(), QStringList{});
}

TEST_F(CallSoundsTest, NoRingbackForACallTakenOverFromAnotherDevice)
{
    start();
    CallView continued = call("a", true, Stage::ringing);
    continued.continued = true;
    f.show(continued);
    EXPECT_EQ(f.players->take(), QStringList{});
}

// The log stays empty although the shown call has another id: the loop goes on without a stop and
// a new play, which would be heard as a jump back to the beginning.
TEST_F(CallSoundsTest, TheNextRingingCallKeepsTheRingtoneLooping)
{
    start();
    f.show(call("a", false, Stage::ringing));
    f.players->take();
    f.show(call("b", false, Stage::ringing));
    EXPECT_EQ(f.players->take(), QStringList{});
}

// The call rings before the provider exists and start() throws away the log of that moment. The
// single stop at connecting therefore shows that the ringtone had already been playing.
TEST_F(CallSoundsTest, TheChoiceAtStartIsAppliedAtOnce)
{
    f.show(call("a", false, Stage::ringing));
    start();
    f.show(call("a", false, Stage::connecting));
    EXPECT_EQ(f.players->take(), QStringList{"p1 stop"});
}

TEST_F(CallSoundsTest, TheRingtoneIsTheOneChosenWhenTheCallStartsRinging)
{
    f.sounds().setSettings(SoundSettings{}.copyWith(Ringtone::phone));
    start();
    f.show(call("a", false, Stage::ringing));
    EXPECT_TRUE(f.players->take().contains(u"p1 source sounds/system_ringtone_default.m4a"_s));
    // The choice changes while A rings. B takes over the running loop, so nothing is logged; only
    // after the ringing has ended with no call shown does C start with the new sound.
    f.sounds().setSettings(SoundSettings{}.copyWith(Ringtone::soft));
    f.show(call("b", false, Stage::ringing));
    EXPECT_EQ(f.players->take(), QStringList{});
    f.show(std::nullopt);
    f.show(call("c", false, Stage::ringing));
    EXPECT_TRUE(f.players->take().contains(u"p1 source sounds/kivo_ringtone_soft.m4a"_s));
}

// The fake clock pins the period to the millisecond: no cue at 3999, one at 4000, and two more, at
// 8000 and 12000, when it advances by another 8000.
TEST_F(CallSoundsTest, CallWaitingCueAtOnceThenEveryFourSecondsUntilAnswered)
{
    start();
    const CallView a = call("a", false, Stage::active);
    f.show(a);
    f.show(a, {call("b", false, Stage::ringing)});
    EXPECT_EQ(f.players->takeCues(), QStringList{"kivo_call_waiting"});
    f.clock->advance(3999ms);
    EXPECT_EQ(f.players->takeCues(), QStringList{});
    f.clock->advance(1ms);
    EXPECT_EQ(f.players->takeCues(), QStringList{"kivo_call_waiting"});
    f.clock->advance(8000ms);
    EXPECT_EQ(f.players->takeCues(), (QStringList{"kivo_call_waiting", "kivo_call_waiting"}));
    // B is answered and A goes on hold: B is the shown call now.
    CallView held = a;
    held.held = true;
    f.show(call("b", false, Stage::connecting), {held});
    f.clock->advance(20000ms);
    EXPECT_EQ(f.players->takeCues(), QStringList{});
    // Silence alone would not show that the repeat has ended; a timer left running would keep
    // firing for the rest of the call.
    EXPECT_EQ(f.clock->pendingTimers(), 0);
}

// B's cue at 0 would have repeated at 4000. C replaces B at 3000 and sounds at once, so 4000
// passes in silence and the next cue comes at 7000, four seconds after C's first.
TEST_F(CallSoundsTest, AnotherRingingCallRestartsTheCueAndItsPeriod)
{
    start();
    const CallView a = call("a", false, Stage::active);
    f.show(a, {call("b", false, Stage::ringing)});
    f.clock->advance(3000ms);
    f.players->take();
    f.show(a, {call("c", false, Stage::ringing)}); // B gave up, C rings
    EXPECT_EQ(f.players->takeCues(), QStringList{"kivo_call_waiting"});
    f.clock->advance(1000ms);
    EXPECT_EQ(f.players->takeCues(), QStringList{});
    f.clock->advance(3000ms);
    EXPECT_EQ(f.players->takeCues(), QStringList{"kivo_call_waiting"});
    f.show(a); // C cancelled
    f.clock->advance(10000ms);
    EXPECT_EQ(f.players->takeCues(), QStringList{});
}

// Unlike the ringtone, the cue answers only to a change seen after the start. The 10 seconds cover
// more than two periods, so no repeat timer may have been set up either.
TEST_F(CallSoundsTest, ACallAlreadyWaitingAtStartIsNotAnnounced)
{
    f.show(call("a", false, Stage::active), {call("b", false, Stage::ringing)});
    start();
    f.clock->advance(10000ms);
    EXPECT_EQ(f.players->takeCues(), QStringList{});
}

TEST_F(CallSoundsTest, TheCallWaitingCueIgnoresTheInCallSwitch)
{
    // The third argument of copyWith is the switch for in-call sounds; the two empty ones leave
    // the other settings alone. A waiting call must be heard even with it off.
    f.sounds().setSettings(SoundSettings{}.copyWith({}, {}, false));
    start();
    f.show(call("a", false, Stage::active), {call("b", false, Stage::ringing)});
    EXPECT_EQ(f.players->takeCues(), QStringList{"kivo_call_waiting"});
}

TEST(CallSoundsLifetime, TheContainerReleasesThePlayerAndTheCue)
{
    auto players = std::make_shared<FakePlayers>();
    std::shared_ptr<state::FakeClock> clock;
    {
        SoundFixture f;
        // The log and the clock are shared out of the inner scope, so they can still be examined
        // once the fixture and its container are destroyed.
        players = f.players;
        clock = f.clock;
        auto on = f.c.keepAlive(callSoundsProvider);
        f.show(call("a", false, Stage::active), {call("b", false, Stage::ringing)});
        players->take();
    }
    EXPECT_TRUE(players->take().contains(u"p1 released"_s));
    EXPECT_EQ(clock->pendingTimers(), 0);
}

// ------------------------------------------------------------------ sound events

struct SoundEventsTest : ::testing::Test {
    SoundFixture f;
    // The initializer uses `f`, so `f` has to be declared first. No log is cleared here because
    // these tests look only at cues.
    state::Subscription on = f.c.keepAlive(soundEventsProvider);
};

// Five changes follow the first ringing state, yet only three give a cue: active, muted and ended.
// An end reason that arrives after the end, and the call's removal, must not play the end cue
// again.
TEST_F(SoundEventsTest, TheShownCallsChangesPlayTheirCues)
{
    CallView c = call("a", true, Stage::ringing);
    f.show(c);
    c.stage = Stage::active;
    c.answered = true;
    f.show(c);
    c.muted = true;
    f.show(c);
    c.stage = Stage::ended;
    f.show(c);
    c.endReason = u"bye"_s;
    f.show(c);
    f.show(std::nullopt);
    EXPECT_EQ(f.players->takeCues(), (QStringList{"kivo_call_connected", "kivo_mute", "kivo_call_ended"}));
}

TEST_F(SoundEventsTest, InCallSoundsOffSilencesConnectAndEnd)
{
    f.sounds().setSettings(SoundSettings{}.copyWith({}, {}, false));
    CallView c = call("a", false, Stage::ringing);
    f.show(c);
    c.stage = Stage::active;
    f.show(c);
    c.stage = Stage::ended;
    f.show(c);
    EXPECT_EQ(f.players->takeCues(), QStringList{});
}

TEST_F(SoundEventsTest, TheVoicemailChimeOnlyForMoreUnreadInOneSession)
{
    // Builds a loaded list with the unread voicemails first: (3, 1) gives four entries, of which
    // the first three are new.
    auto voicemails = [](int unread, int read) {
        QList<api::Voicemail> list;
        for (int i = 0; i < unread + read; ++i) {
            api::Voicemail v;
            v.isNew = i < unread;
            list << v;
        }
        return VoicemailList::data(list);
    };
    auto session = std::make_shared<api::KivoApi>(u"https://kivo.test"_s, u"t"_s);
    f.session(session);
    f.voicemails(voicemails(3, 1)); // the first loaded list
    EXPECT_EQ(f.players->takeCues(), QStringList{});
    // The reloading state in between must not reset the comparison: 4 unread is still measured
    // against the 3 from before, and chimes.
    f.voicemails(voicemails(3, 1).reloading());
    f.voicemails(voicemails(4, 0));
    EXPECT_EQ(f.players->takeCues(), QStringList{"kivo_notification_in_app"});
    f.voicemails(voicemails(3, 1));
    f.voicemails(voicemails(3, 2)); // more voicemails, none of them new
    EXPECT_EQ(f.players->takeCues(), QStringList{});
    // Signing in again finds the same unread voicemails: nothing new.
    f.session(nullptr);
    // The empty list brings the count to 0, so the next 3 unread would look like an increase if
    // counts were compared across sessions. The first list of the new session only sets the
    // starting point.
    f.voicemails(voicemails(0, 0));
    f.session(std::make_shared<api::KivoApi>(u"https://kivo.test"_s, u"t2"_s));
    f.voicemails(voicemails(3, 2));
    EXPECT_EQ(f.players->takeCues(), QStringList{});
}

TEST_F(SoundEventsTest, DisposingReleasesThePools)
{
    f.sounds().notification();
    EXPECT_EQ(f.sounds().poolSize(u"kivo_notification_in_app"_s), 1);
    // The subscription is closed first so that nothing holds the provider; invalidate() and
    // flush() then carry out its disposal at once, and the pool that held one player is emptied.
    on.close();
    f.c.invalidate(soundEventsProvider);
    f.c.flush();
    EXPECT_EQ(f.sounds().poolSize(u"kivo_notification_in_app"_s), 0);
}

} // namespace
} // namespace kivo::audio::test
