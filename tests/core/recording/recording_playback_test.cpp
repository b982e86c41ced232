// The recording engine with recording players and a fake clock: opening and reopening, a
// second open overtaking the first, seeking, the end of a recording, channels, layers with
// their gains, fades and alignment, the viewing count, and yielding to calls and clips.
#include "playback_fixture.h"
#include "core/recording/recording_wave.h"
#include "wait.h"

#include <QTest>
#include <gtest/gtest.h>

namespace kivo::recording::test {
namespace {

// The id of the one player of call "c1": "rec-" and the call's id. The logging player starts each
// of its lines with this name, so the expected logs below are built from it.
const QString c1 = QStringLiteral("rec-c1");

// The channel is picked by a fixed preference, mixed, then in, then out, whatever the order of the
// call's list: "out", "in", "mixed" still opens "mixed". A relayed recording needs no download, so
// the state is complete as soon as open returns, with no wait in the test.
TEST(RecordingPlayback, OpensTheFirstRecordedChannelThroughTheRelay)
{
    struct Case {
        QStringList recordings;
        const char* channel;
    };
    const Case cases[] = {{{"out", "in", "mixed"}, "mixed"}, {{"out", "in"}, "in"}, {{"out"}, "out"}};
    for (const Case& k : cases) {
        PlaybackFixture f;
        f.signIn();
        f.engine().open(callWith("c1", k.recordings), QStringLiteral("Sara"));
        const Playback s = f.state();
        EXPECT_EQ(s.channel, QLatin1String(k.channel));
        EXPECT_FALSE(s.loading);
        EXPECT_EQ(s.title, QStringLiteral("Sara"));
        EXPECT_FALSE(s.playing);
        // The whole log is compared, so an open without autoplay must not ask for play. Volumes
        // and rates never appear here; the player keeps them in fields of its own.
        EXPECT_EQ(f.players->take(), (QStringList{c1 + " mode stop",
                                                  c1 + " source api/phone/recordings/c1/" + QLatin1String(k.channel)}));
        // The log line holds only part of the address's path, so the host is checked on the source
        // itself.
        EXPECT_EQ(f.player(c1)->source.host(), QStringLiteral("127.0.0.1"));
    }
}

// A playable call is opened first, so that the failing open has a player to let go. The new call
// still takes its place in the state, which then carries the error instead of the old recording.
// The name "mix" is close to "mixed" but is no channel, and counts the same as an empty list.
TEST(RecordingPlayback, ACallWithoutAPlayableChannelSaysSo)
{
    for (const QStringList& recordings : {QStringList{}, QStringList{QStringLiteral("mix")}}) {
        SCOPED_TRACE(recordings.join(u',').toStdString());
        PlaybackFixture f;
        f.signIn();
        f.engine().open(callWith("c1", {"mixed"}), QStringLiteral("Sara"), true);
        // Empties the log, so the next check sees only what the second open asked for.
        f.players->take();
        f.engine().open(callWith("c2", recordings), QStringLiteral("Reza"), true);
        EXPECT_EQ(f.players->take(), QStringList{c1 + " released"}) << "no player for what it cannot play";
        const Playback s = f.state();
        // The call compared here has no recordings while the open one may list "mix", so a match
        // does not depend on the list.
        EXPECT_TRUE(s.isOf(callWith("c2", {})));
        EXPECT_EQ(s.error, cannotPlayText());
        EXPECT_FALSE(s.loading);
        EXPECT_FALSE(s.playing);
    }
}

// The second open finds the same call and keeps its player: no release and no new source, just a
// restart at the position given, then play. Another "source" line here would mean that the stream
// was loaded again.
TEST(RecordingPlayback, OpeningTheOpenCallAgainOnlySeeksAndPlays)
{
    PlaybackFixture f;
    f.signIn();
    f.engine().open(callWith("c1", {"mixed"}), QString());
    f.players->take();
    f.engine().open(callWith("c1", {"mixed"}), QString(), true, 0ms);
    EXPECT_EQ(f.players->take(), (QStringList{c1 + " restart 0", c1 + " play"}));
    EXPECT_TRUE(f.state().playing);
}

TEST(RecordingPlayback, AFailedOpenShowsWhyAndTheNextOpenStartsAfresh)
{
    // Nobody is signed in yet. The audio of a clip call is fetched into the cache first, so the
    // open ends in a later turn and the test has to wait for loading to clear.
    PlaybackFixture f;
    f.engine().open(clipCall("c1"), QString(), true);
    KIVO_WAIT_FOR(!f.state().loading);
    EXPECT_EQ(f.state().error, QStringLiteral("Not signed in."));
    EXPECT_FALSE(f.state().playing);

    f.signIn();
    // The server refuses downloads even after signing in, so only this file can make the second
    // open succeed.
    f.cached(QStringLiteral("c1"), QStringLiteral("mixed"));
    // The same call as before, but after a failure it must be loaded anew and not merely restarted
    // as an open recording would be.
    f.engine().open(clipCall("c1"), QString(), true);
    KIVO_WAIT_FOR(f.state().playing);
    EXPECT_EQ(f.state().error, std::nullopt);
    // Play has to be the last thing asked, after the source is set.
    EXPECT_TRUE(f.players->take().endsWith(c1 + " play"));
    EXPECT_EQ(f.player(c1)->source.fileName(), QStringLiteral("kivo-rec-c1-mixed.wav"));
}

TEST(RecordingPlayback, ASecondOpenWhileTheFirstLoadsWins)
{
    PlaybackFixture f;
    f.signIn();
    // Both files are in the cache, so either open could succeed. B can win only because the engine
    // drops A's source when it arrives late.
    f.cached(QStringLiteral("a"), QStringLiteral("mixed"));
    f.cached(QStringLiteral("b"), QStringLiteral("mixed"));
    f.engine().open(clipCall("a"), QStringLiteral("A"), true);
    // No event is processed between the two opens, so A is still loading when B takes over.
    f.engine().open(clipCall("b"), QStringLiteral("B"), true);
    KIVO_WAIT_FOR(f.state().playing);
    EXPECT_EQ(f.state().call->id, QStringLiteral("b"));
    EXPECT_EQ(f.state().title, QStringLiteral("B"));
    const QStringList log = f.players->take();
    EXPECT_TRUE(log.contains(QStringLiteral("rec-a released")));
    // A's player may be set up and released, nothing else: a "source" or "play" line would mean
    // that the late result still reached it.
    for (const QString& line : log)
        EXPECT_FALSE(line.startsWith(QStringLiteral("rec-a ")) && line != QStringLiteral("rec-a mode stop")
                     && line != QStringLiteral("rec-a released"))
            << line.toStdString();
    EXPECT_EQ(f.state().duration, 0ms); // A's length is never shown for B
    f.player(QStringLiteral("rec-b"))->reportDuration(42s);
    EXPECT_EQ(f.state().duration, 42s);
}

TEST(RecordingPlayback, StopWhileLoadingLeavesTheEngineIdle)
{
    // One view is counted before the open, since stop must clear everything but that count. The
    // idle state compared below is therefore a default one with viewing set to 1.
    PlaybackFixture f;
    f.signIn();
    f.cached(QStringLiteral("a"), QStringLiteral("mixed"));
    f.engine().viewing(true);
    f.engine().open(clipCall("a"), QStringLiteral("A"), true);
    f.engine().stop();
    Playback idle;
    idle.viewing = 1;
    EXPECT_EQ(f.state(), idle);
    // The source arrives in a later turn and is dropped.
    QTest::qWait(0);
    // Lets the late source come in, so the second comparison covers the time after its arrival and
    // not only the moment of the stop.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.state(), idle);
    EXPECT_FALSE(f.players->take().join(u'\n').contains(QStringLiteral("play")));
}

// A position is held between zero and the best length known: the player's if it has reported one,
// otherwise the call's. With a call of 60 s and a player that says 30 s, a seek to 45 s lands on
// 30 s. The state and the player must agree on the result.
TEST(RecordingPlayback, SeekKeepsInsideTheRecording)
{
    struct Case {
        std::chrono::seconds callDuration;
        milliseconds playerDuration, to, expected;
    };
    const Case cases[] = {
        {60s, 0ms, -5s, 0ms},
        {60s, 0ms, 75s, 60s},     // the call's own length, until the player knows better
        {60s, 30s, 45s, 30s},     // the player's length
        {0s, 0ms, 75s, 75s},      // no length known: any later position is taken as it is
    };
    for (const Case& k : cases) {
        PlaybackFixture f;
        f.signIn();
        f.engine().open(callWith("c1", {"mixed"}, k.callDuration), QString());
        // Zero stands for a player that has not reported its length yet.
        if (k.playerDuration > 0ms)
            f.player(c1)->reportDuration(k.playerDuration);
        f.engine().seek(k.to);
        EXPECT_EQ(f.state().position, k.expected) << k.to.count();
        EXPECT_EQ(f.player(c1)->position(), k.expected);
    }
}

TEST(RecordingPlayback, FollowsTheLeadPlayerAndRewindsAtTheEnd)
{
    PlaybackFixture f;
    f.signIn();
    f.engine().open(callWith("c1", {"mixed"}), QString(), true);
    f.player(c1)->reportPosition(12s);
    // The call lasts 60 s and the player has reported no length, so 12 s is a progress of 0.2.
    EXPECT_EQ(f.state().position, 12s);
    EXPECT_TRUE(f.state().underway());
    EXPECT_DOUBLE_EQ(f.state().progress(), 0.2);
    // A player that stops or stalls by itself is not shown playing; its own restart is.
    f.player(c1)->reportPlaying(false);
    EXPECT_FALSE(f.state().playing);
    f.player(c1)->reportPlaying(true);
    EXPECT_TRUE(f.state().playing);
    f.players->take();
    // The player has finished by itself, so the engine only rewinds it: the log holds a seek to
    // zero and no pause. The recording then stands ready to play from its start.
    f.player(c1)->reportEnd();
    EXPECT_FALSE(f.state().playing);
    EXPECT_EQ(f.state().position, 0ms);
    EXPECT_EQ(f.players->take(), QStringList{c1 + " seek 0"});
}

// The player is kept and only gets a new source, then the old position, then play. The order
// matters: the place is sought in the new side, and sound starts only from there.
TEST(RecordingPlayback, SwitchingTheChannelKeepsThePlace)
{
    PlaybackFixture f;
    f.signIn();
    f.engine().open(callWith("c1", {"mixed", "in", "out"}), QString(), true);
    // The fake clock does not move after this, so the delayed rate change never fires. The 1.5
    // found on the player below came with the switch itself.
    f.engine().setRate(1.5);
    f.player(c1)->reportPosition(20s);
    f.players->take();
    f.engine().switchChannel(QStringLiteral("out"));
    EXPECT_EQ(f.state().channel, QStringLiteral("out"));
    EXPECT_EQ(f.players->take(), (QStringList{c1 + " source api/phone/recordings/c1/out", c1 + " seek 20000", c1 + " play"}));
    EXPECT_EQ(f.player(c1)->rate, 1.5);
    // Not recorded, or the channel already playing: nothing happens.
    f.engine().switchChannel(QStringLiteral("video"));
    f.engine().switchChannel(QStringLiteral("out"));
    EXPECT_TRUE(f.players->take().isEmpty());
}

TEST(RecordingPlayback, ASideThatCannotBeFetchedSaysSo)
{
    // Of the two channels of the clip call only "mixed" is cached, so opening works and the switch
    // to "in" has to fail in its download. The state stays on the side the user chose, with the
    // text for a side and not the one for a whole recording.
    PlaybackFixture f;
    f.signIn(); // the server refuses: only what is cached plays
    f.cached(QStringLiteral("c1"), QStringLiteral("mixed"));
    f.engine().open(clipCall("c1"), QString());
    KIVO_WAIT_FOR(!f.state().loading);
    f.engine().switchChannel(QStringLiteral("in"));
    KIVO_WAIT_FOR(f.state().error.has_value());
    EXPECT_EQ(f.state().error, cannotPlaySideText());
    EXPECT_EQ(f.state().channel, QStringLiteral("in"));
}

// A waveform is kept only while a view shows it: one whose download failed is tried again the
// next time its call is shown, and nothing stays behind for calls no longer shown.
TEST(RecordingWave, AFailedWaveformIsTriedAgainWhenShownAgain)
{
    PlaybackFixture f;
    f.signIn(); // the server refuses
    const RecordingWave key{callWith("c1", {"mixed"}), 52};
    auto shown = f.c.listen(recordingWaveProvider(key), [](const auto&) {});
    KIVO_WAIT_FOR(f.c.read(recordingWaveProvider(key)).hasError());
    // Closing the last listener and flushing lets the container drop the failed result. Without
    // that, the next listener would be handed the old error.
    shown.close();
    f.c.flush();
    EXPECT_FALSE(f.c.exists(recordingWaveProvider(key))) << "a waveform nobody shows is let go";

    // The server still refuses, so data can now come only from this file.
    f.cached(QStringLiteral("c1"), QStringLiteral("mixed"));
    shown = f.c.listen(recordingWaveProvider(key), [](const auto&) {});
    KIVO_WAIT_FOR(f.c.read(recordingWaveProvider(key)).isData());
}

// A stream that fails while it plays: the recording's failure, or the side's once the user
// chose another side.
TEST(RecordingPlayback, AStreamThatFailsSaysWhichFailed)
{
    const struct {
        const char* name;
        bool switched;
        QString error;
    } cases[] = {{"the recording", false, cannotPlayText()}, {"a side switched to", true, cannotPlaySideText()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackFixture f;
        f.signIn();
        f.engine().open(callWith("c1", {"mixed", "in", "out"}), QString(), true);
        if (c.switched)
            f.engine().switchChannel(QStringLiteral("in"));
        // The player's own message is not shown; the state carries one of the engine's two texts,
        // chosen by whether the side was switched.
        f.player(c1)->reportFailure(QStringLiteral("Not Found"));
        EXPECT_EQ(f.state().error, c.error);
        EXPECT_FALSE(f.state().playing);
    }
}

// The rate button clicked quickly: the players get the last rate once the clicks settle, and a
// quick round back to the rate they play at changes nothing for them.
TEST(RecordingPlayback, RateChangesReachThePlayersOnceTheClicksSettle)
{
    // Each click starts the wait again. The clock moves one millisecond less than the settling
    // time after each of three clicks, so a wait counted from the first click would have handed
    // 1.5 to the player during the second round.
    PlaybackFixture f;
    f.signIn();
    f.engine().open(callWith("c1", {"mixed"}), QString(), true);
    LoggingPlayer* lead = f.player(c1);
    // Forgets the rates given while opening, so the list holds only what the clicks cause.
    lead->rates.clear();
    for (const double rate : {1.5, 2.0, 1.0}) {
        f.engine().setRate(rate);
        EXPECT_EQ(f.state().rate, rate) << "the button shows the new rate at once";
        f.clock->advance(RecordingPlayback::rateSettles - 1ms);
    }
    // Completes the wait of the last click. The rate is 1.0 again, which the player already has,
    // so it is not told.
    f.clock->advance(1ms);
    EXPECT_TRUE(lead->rates.isEmpty()) << "round the cycle to where it was: nothing for the player";

    f.engine().setRate(1.5);
    f.clock->advance(100ms);
    f.engine().setRate(2.0);
    f.clock->advance(RecordingPlayback::rateSettles);
    EXPECT_EQ(lead->rates, QList<double>{2.0}) << "only the last rate";
    f.engine().setRate(1.5);
    f.clock->advance(RecordingPlayback::rateSettles);
    EXPECT_EQ(lead->rates, (QList<double>{2.0, 1.5})) << "a click after the last has settled";
}

// A recording that says it plays while its position stays put: the players restart where it
// stands; one that keeps standing has failed and says so; one that stands at its end, or runs on
// past it, has ended.
TEST(RecordingPlayback, AStalledRecordingIsRestartedOrEndsOrFails)
{
    // The position is reported before the clock moves, so the wait runs from that report. A
    // negative position leaves the player silent, as a stream that has died would be.
    struct Step {
        milliseconds position; // what the lead reports before the wait; negative: nothing
        milliseconds wait;
    };
    // The playerDuration of zero means that the player reports no length and the listed 60 s
    // count.
    struct Case {
        const char* name;
        milliseconds playerDuration;
        std::vector<Step> steps;
        QStringList log;                 // what the lead was asked meanwhile
        bool playing;
        milliseconds position;
        std::optional<QString> error;
    };
    const milliseconds stall = RecordingPlayback::stallAfter;
    const QString restart = c1 + QStringLiteral(" restart 20000");
    // Two restarts in a row are allowed, and a third standstill is a failure: pause, an error, and
    // the position kept at 20 s. Moving on to 21 s clears the count, so the third case has four
    // restarts and still plays. Standing close to the end is an end: 29.5 s of 30 s, or 59.2 s of
    // the listed 60 s, gives pause and a rewind without an error. A report of 61.1 s ends the
    // recording with no clock time passing at all.
    const Case cases[] = {
        {"moving on", 0ms, {{20s, 1500ms}, {21s, 1500ms}, {22s, 1500ms}}, {}, true, 22s, std::nullopt},
        {"standing once", 0ms, {{20s, stall}, {20300ms, 1s}}, {restart}, true, 20300ms, std::nullopt},
        {"standing, moving, standing", 0ms, {{20s, stall}, {20s, stall}, {21s, stall}, {21s, stall}},
         {restart, restart, c1 + " restart 21000", c1 + " restart 21000"}, true, 21s, std::nullopt},
        {"standing for good", 0ms, {{20s, stall}, {-1ms, stall}, {-1ms, stall}},
         {restart, restart, c1 + " pause"}, false, 20s, cannotPlayText()},
        {"at the player's end", 30s, {{29500ms, stall}}, {c1 + " pause", c1 + " seek 0"}, false, 0ms, std::nullopt},
        {"at the listed end", 0ms, {{59200ms, stall}}, {c1 + " pause", c1 + " seek 0"}, false, 0ms, std::nullopt},
        {"running on past the player's end", 30s, {{30900ms, 1s}, {31100ms, 0ms}}, {c1 + " pause", c1 + " seek 0"},
         false, 0ms, std::nullopt},
        {"running on past the listed end", 0ms, {{61100ms, 0ms}}, {c1 + " pause", c1 + " seek 0"}, false, 0ms,
         std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlaybackFixture f;
        f.signIn();
        f.engine().open(callWith("c1", {"mixed"}, 60s), QString(), true);
        if (k.playerDuration > 0ms)
            f.player(c1)->reportDuration(k.playerDuration);
        // Drops the lines of the opening, so each expected log starts with what the stall handling
        // asked.
        f.players->take();
        for (const Step& step : k.steps) {
            if (step.position >= 0ms)
                f.player(c1)->reportPosition(step.position);
            f.clock->advance(step.wait);
        }
        EXPECT_EQ(f.players->take(), k.log);
        EXPECT_EQ(f.state().playing, k.playing);
        EXPECT_EQ(f.state().position, k.position);
        EXPECT_EQ(f.state().error, k.error);
    }
}

TEST(RecordingPlayback, NoStallWhileNotPlaying)
{
    PlaybackFixture f;
    f.signIn();
    f.engine().open(callWith("c1", {"mixed"}), QString(), true);
    f.player(c1)->reportPosition(5s);
    f.engine().pause();
    f.players->take();
    // Five stall periods, more than the three that make a playing recording fail.
    f.clock->advance(RecordingPlayback::stallAfter * 5);
    EXPECT_TRUE(f.players->take().isEmpty());
    EXPECT_EQ(f.state().error, std::nullopt);
    // The pause must also end the stall check's timer, not just make it do nothing when it fires.
    EXPECT_EQ(f.clock->pendingTimers(), 0);
}

// The count stays from 0 to 99: one view too many taken away leaves 0, and a hundred added give
// 99. It belongs to the views and not to the recording, so open and stop both carry it over.
TEST(RecordingPlayback, ViewingCountStaysWithinItsRange)
{
    PlaybackFixture f;
    EXPECT_EQ(f.engine().viewing(false).viewing, 0);
    for (int i = 0; i < 100; ++i)
        f.engine().viewing(true);
    EXPECT_EQ(f.state().viewing, 99);
    f.signIn();
    f.engine().open(callWith("c1", {"mixed"}), QString());
    f.engine().stop();
    EXPECT_EQ(f.state().viewing, 99); // carried through opening and closing
}

TEST(RecordingPlayback, ACurrentCallOrAClipPausesARecording)
{
    // Two things make a recording yield, a current call and a clip. A call pauses it on every
    // change while there is one, here first on ringing and then on being answered, and its end
    // resumes nothing. With clips it goes both ways: whichever starts last is the one heard.
    PlaybackFixture f;
    f.signIn();
    f.engine().open(callWith("c1", {"mixed"}), QString(), true);
    sip::CallInfo::Fields ringing;
    ringing.id = QStringLiteral("call-1");
    f.currentCall(sip::CallInfo(ringing));
    EXPECT_FALSE(f.state().playing);
    EXPECT_FALSE(f.player(c1)->playing);
    // Played again while the call rings: the call's next change (answered) pauses it again.
    f.engine().play();
    EXPECT_TRUE(f.state().playing);
    sip::CallInfo::Fields answered = ringing;
    answered.phase = sip::CallPhase::active;
    f.currentCall(sip::CallInfo(answered));
    EXPECT_FALSE(f.state().playing);
    EXPECT_FALSE(f.player(c1)->playing);
    f.currentCall(std::nullopt); // the call ends: the recording stays paused
    EXPECT_FALSE(f.state().playing);

    // A clip that starts pauses the recording; playing the recording stops the clip.
    auto& clips = f.c.notifier(audio::clipPlayerProvider);
    QFile clip(f.c.read(audio::mediaCacheProvider)->clipFile(QStringLiteral("greeting")));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write(QByteArray(100, 'x'));
    // Closed before the clip is opened, so that the bytes are on disk and not still in the file's
    // buffer.
    clip.close();
    // The recording has to be playing here, or the clip would have nothing to pause.
    f.engine().play();
    clips.open(QStringLiteral("greeting"), QStringLiteral("/greeting"));
    KIVO_WAIT_FOR(f.c.read(audio::clipPlayerProvider).playing);
    EXPECT_FALSE(f.state().playing);
    f.engine().play();
    // The clip is let go altogether and not only paused: the clip player has no clip id left.
    EXPECT_EQ(f.c.read(audio::clipPlayerProvider).clipId, std::nullopt);
    EXPECT_TRUE(f.state().playing);
}

// Layers: a room recording with one voice per person.
const LayerPaths voices{{QStringLiteral("ali"), QStringLiteral("/mix?with=ali")},
                        {QStringLiteral("sara"), QStringLiteral("/mix?with=sara")},
                        {QStringLiteral("reza"), QStringLiteral("/mix?with=reza")}};
// A layer's player is named by the call's id and the person's key. Cutting "rec-r1-sara" at its
// second dash gives back "sara", which a test below uses to check each stream's query.
const QString ali = QStringLiteral("rec-r1-ali"), sara = QStringLiteral("rec-r1-sara"), reza = QStringLiteral("rec-r1-reza");

TEST(RecordingLayers, OneStreamPerPersonAtItsGain)
{
    PlaybackFixture f;
    f.engine().openLayers(callWith("r1", {}), QString(), voices, false, {});
    EXPECT_EQ(f.state(), Playback{}); // signed out: nothing happens
    f.signIn();
    f.engine().openLayers(callWith("r1", {}), QStringLiteral("Room"), voices, true,
                          {{QStringLiteral("sara"), 0.5}, {QStringLiteral("nobody"), 0.1}});
    const Playback s = f.state();
    // Gains follow the order of the voices. A person without a gain gets 1.0, and one who has no
    // voice in the room, "nobody", is left out.
    EXPECT_EQ(s.gains, (LayerGains{{"ali", 1.0}, {"sara", 0.5}, {"reza", 1.0}}));
    EXPECT_EQ(s.channel, QStringLiteral("mixed"));
    EXPECT_TRUE(s.playing);
    for (const QString& id : {ali, sara, reza}) {
        ASSERT_TRUE(f.player(id)) << id.toStdString();
        EXPECT_TRUE(f.player(id)->playing);
        EXPECT_EQ(f.player(id)->source.query(), QStringLiteral("with=") + id.section(u'-', 2));
    }
    // A single entry: the starting gain is set at once, without a fade from full volume.
    EXPECT_EQ(f.player(sara)->volumes, QList<double>{0.5});
    // Only the first layer leads the state.
    f.player(sara)->reportPosition(9s);
    EXPECT_EQ(f.state().position, 0ms);
    f.player(ali)->reportPosition(3s);
    EXPECT_EQ(f.state().position, 3s);
}

// The end of the first layer is the end of the room. The other two never report an end, so the
// engine itself has to stop them and bring them back to zero; otherwise the next play would start
// the voices at different places.
TEST(RecordingLayers, AtTheEndEveryLayerRewindsAndPlayStartsThemAll)
{
    PlaybackFixture f;
    f.signIn();
    f.engine().openLayers(callWith("r1", {}), QString(), voices, true, {});
    f.player(ali)->reportEnd();
    EXPECT_FALSE(f.state().playing);
    for (const QString& id : {ali, sara, reza})
        EXPECT_EQ(f.player(id)->position(), 0ms);
    EXPECT_FALSE(f.player(sara)->playing);
    EXPECT_FALSE(f.player(reza)->playing);
    EXPECT_EQ(f.clock->pendingTimers(), 0); // no alignment while stopped
    f.engine().play();
    for (const QString& id : {ali, sara, reza})
        EXPECT_TRUE(f.player(id)->playing);
}

TEST(RecordingLayers, DriftBeyondNinetyMillisecondsIsCorrected)
{
    struct Case {
        milliseconds offset;
        bool sought;
    };
    const Case cases[] = {{0ms, false}, {90ms, false}, {-90ms, false}, {91ms, true}, {-91ms, true}, {2s, true}};
    for (const Case& k : cases) {
        PlaybackFixture f;
        f.signIn();
        f.engine().openLayers(callWith("r1", {}), QString(), voices, true, {});
        // The positions are written directly, without a signal, so the engine learns of the drift
        // only when its alignment timer asks the players.
        f.player(ali)->at_ = 10s;
        f.player(sara)->at_ = 10s;
        f.player(reza)->at_ = 10s + k.offset;
        f.players->take();
        f.clock->advance(RecordingPlayback::alignEvery);
        // A layer that is off is sent to where the lead stands, 10 s. Exactly 90 ms either way is
        // still left alone, since each correction is a seek.
        const bool sought = f.players->take().contains(reza + " seek 10000");
        EXPECT_EQ(sought, k.sought) << k.offset.count();
    }
}

TEST(RecordingLayers, SetGainsFadesOnlyWhatChanged)
{
    PlaybackFixture f;
    f.signIn();
    f.engine().openLayers(callWith("r1", {}), QString(), voices, true, {});
    const Playback before = f.state();
    // One name is unknown and the other already has this gain, so nothing may change.
    f.engine().setGains({{QStringLiteral("nobody"), 0.2}, {QStringLiteral("sara"), 1.0}});
    EXPECT_EQ(f.state(), before);
    // Time enough for a fade to show itself, had one been started by mistake.
    f.clock->advance(1s);
    EXPECT_EQ(f.player(sara)->volumes, QList<double>{1.0}); // only the starting volume

    f.engine().setGains({{QStringLiteral("sara"), 0.12}});
    // The state holds the target at once, while the volume is still on its way there.
    EXPECT_EQ(f.state().gains[1], std::make_pair(QStringLiteral("sara"), 0.12));
    f.clock->advance(RecordingPlayback::fadeTick * RecordingPlayback::fadeTicks);
    QList<double> expected{1.0};
    // The eight steps follow a smoothstep between the old and the new volume. At the first, t is
    // 0.125 and the curve 0.04296875, so the volume goes from 1.0 to 0.9621875; at the fourth the
    // curve is 0.5 and the volume 0.56.
    for (int k = 1; k <= 8; ++k) {
        const double t = k / 8.0;
        expected << 1.0 + (0.12 - 1.0) * t * t * (3 - 2 * t);
    }
    // Stops the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(f.player(sara)->volumes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(f.player(sara)->volumes[i], expected[i], 1e-12) << i;
    // Compared exactly, unlike the steps: the fade has to finish on the gain itself and not on a
    // rounded neighbour.
    EXPECT_EQ(f.player(sara)->volumes.last(), 0.12);
}

// The second fade runs from the 0.5 reached to 1.0, over its own eight ticks. Its first step gives
// about 0.5215; starting again from the first fade's target of 0.0 would make an audible drop.
TEST(RecordingLayers, ASecondFadeStartsFromTheVolumeReached)
{
    PlaybackFixture f;
    f.signIn();
    f.engine().openLayers(callWith("r1", {}), QString(), voices, true, {});
    f.engine().setGains({{QStringLiteral("ali"), 0.0}});
    f.clock->advance(RecordingPlayback::fadeTick * 4); // half-way: the smoothstep is at 0.5
    EXPECT_NEAR(f.player(ali)->volumes.last(), 0.5, 1e-12);
    f.engine().setGains({{QStringLiteral("ali"), 1.0}}); // turned back on quickly
    f.clock->advance(RecordingPlayback::fadeTick);
    const double t = 1 / 8.0;
    EXPECT_NEAR(f.player(ali)->volumes.last(), 0.5 + 0.5 * t * t * (3 - 2 * t), 1e-12); // no jump
    f.clock->advance(1s);
    EXPECT_EQ(f.player(ali)->volumes.last(), 1.0);
    // The starting volume, four steps of the first fade and eight of the second. A first fade left
    // running would add more entries.
    EXPECT_EQ(f.player(ali)->volumes.size(), 1 + 4 + 8);
}

TEST(RecordingLayers, TheSameRoomAgainOnlyTakesTheNewGains)
{
    // The same call with the same voices keeps its three players. The second open brings the new
    // gains, restarts the layers at 5 s and plays them, with no release and no second loading.
    PlaybackFixture f;
    f.signIn();
    f.engine().openLayers(callWith("r1", {}), QString(), voices, false, {});
    f.players->take();
    f.engine().openLayers(callWith("r1", {}), QString(), voices, true, {{QStringLiteral("reza"), 0.0}}, 5s);
    EXPECT_EQ(f.state().gains[2].second, 0.0);
    const QStringList log = f.players->take();
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("released")));
    EXPECT_TRUE(log.contains(reza + " restart 5000"));
    EXPECT_TRUE(log.contains(reza + " play"));
    // Opening one call releases every layer of the room.
    f.engine().open(callWith("c1", {"mixed"}), QString());
    for (const QString& id : {ali, sara, reza})
        EXPECT_TRUE(f.players->log.contains(id + " released"));
    // Gains belong to layers, so a recording with a single player has none.
    EXPECT_TRUE(f.state().gains.isEmpty());
}

TEST(RecordingPlayback, ProgressOfTheIdleAndTheOverrunState)
{
    // With no call there is no length to divide by, and the progress is zero.
    EXPECT_EQ(Playback{}.progress(), 0.0);
    EXPECT_FALSE(Playback{}.underway());
    Playback p;
    p.call = callWith("c1", {"mixed"}, 10s);
    // Two seconds past the listed 10 s: the progress stops at 1.0 and the total is not stretched
    // to fit.
    p.position = 12s;
    EXPECT_EQ(p.progress(), 1.0);
    EXPECT_EQ(p.total(), 10s);
}

} // namespace
} // namespace kivo::recording::test
