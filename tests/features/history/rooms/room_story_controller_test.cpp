// The room story driving the one recording engine (fake players, fake clock): what it opens,
// the volumes it sends as voices are turned off and "Reduce noise" changes, silence skipping
// while the part plays, and its keys.
#include "features/history/rooms/room_story_controller.h"

#include "../../../core/recording/playback_fixture.h"
#include "wait.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace kivo::recording::test;
using namespace Qt::StringLiterals;

namespace {

const QDateTime t0(QDate(2026, 12, 16), QTime(9, 0));

api::RoomParticipant person(const QString& id, QList<std::pair<int, int>> talkSeconds)
{
    api::RoomParticipant p;
    p.id = id;
    p.name = id;
    p.number = id;
    for (auto [from, to] : talkSeconds)
        p.talk.append({t0.addSecs(from), t0.addSecs(to)});
    return p;
}

api::Room threeVoices(bool tracks = true)
{
    api::Room room;
    room.id = u"room-1"_s;
    room.startedAt = t0;
    room.endedAt = t0.addSecs(120);
    room.participants = {person(u"A"_s, {{0, 10}, {40, 50}}), person(u"B"_s, {{12, 20}}), person(u"C"_s, {{22, 30}})};
    api::RoomRecording rec;
    rec.id = u"rec-1"_s;
    rec.startedAt = t0;
    rec.duration = std::chrono::seconds(120);
    if (tracks)
        rec.tracks = {api::RoomTrack{u"A"_s}, api::RoomTrack{u"B"_s}, api::RoomTrack{u"C"_s}};
    room.recordings = {rec};
    return room;
}

const QString leadId = u"rec-room-rec-1-layers-A"_s;

struct StoryFixture : PlaybackFixture {
    RoomStoryController story{c, [](const api::RoomParticipant& p) { return p.name; }};

    void playing(std::chrono::milliseconds at)
    {
        player(leadId)->reportPosition(at);
        c.flush();
        QCoreApplication::processEvents(); // the story acts on a later turn
    }
    double gainOf(const QString& id)
    {
        for (const auto& [layer, gain] : state().gains)
            if (layer == id)
                return gain;
        return -1;
    }
};

} // namespace

TEST(RoomStoryController, OpensOneLayerPerPersonAndFollowsTheEngine)
{
    StoryFixture f;
    f.signIn();
    f.story.setRoom(threeVoices());
    EXPECT_FALSE(f.story.loaded());
    EXPECT_EQ(f.story.length(), 120s);
    EXPECT_EQ(f.story.layered(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    f.story.playPause();
    ASSERT_TRUE(f.story.loaded());
    EXPECT_TRUE(f.state().playing);
    EXPECT_EQ(f.state().call->id, u"room-rec-1-layers"_s);
    for (const QString& id : {u"A"_s, u"B"_s, u"C"_s})
        ASSERT_TRUE(f.player(u"rec-room-rec-1-layers-"_s + id)) << id.toStdString();
    f.playing(15s);
    EXPECT_EQ(f.story.position(), 15s);

    // Turning voices off sends their volumes at once; the last one heard stays on.
    f.story.toggle(u"A"_s);
    EXPECT_EQ(f.gainOf(u"A"_s), 0.0);
    EXPECT_EQ(f.gainOf(u"B"_s), 1.0);
    f.story.only(u"C"_s);
    EXPECT_EQ(f.story.heard(), (QSet<QString>{u"C"_s}));
    f.story.toggle(u"C"_s);
    EXPECT_EQ(f.story.heard(), (QSet<QString>{u"C"_s}));
    f.story.hear(std::nullopt);

    // Reduce noise lowers everyone between their own turns, following the position.
    f.story.setReduceNoise(true);
    EXPECT_EQ(f.gainOf(u"A"_s), 0.12);
    EXPECT_EQ(f.gainOf(u"B"_s), 1.0);
    f.playing(25s);
    EXPECT_EQ(f.gainOf(u"B"_s), 0.12);
    EXPECT_EQ(f.gainOf(u"C"_s), 1.0);
}

TEST(RoomStoryController, SkipsSilenceWhilePlaying)
{
    StoryFixture f;
    f.signIn();
    f.story.setRoom(threeVoices());
    f.story.playPause();
    f.story.setSkipSilence(true);
    f.players->take();
    f.playing(31s); // the next turn is A's at 40 s
    EXPECT_TRUE(f.players->take().contains(leadId + u" restart 39600"_s));
    f.playing(20500ms); // 1.5 s before C: skipped, but not within a second of the last skip
    const QString moves = f.players->take().join(u'|');
    EXPECT_FALSE(moves.contains(u"seek"_s) || moves.contains(u"restart"_s)) << moves.toStdString();
    f.clock->advance(1s);
    f.playing(20400ms);
    EXPECT_TRUE(f.players->take().contains(leadId + u" restart 21600"_s));
}

TEST(RoomStoryController, Keys)
{
    StoryFixture f;
    f.signIn();
    f.story.setRoom(threeVoices());
    f.story.playPause();
    f.playing(3s);
    f.players->take();
    EXPECT_TRUE(f.story.key(Qt::Key_Left, {}));
    EXPECT_TRUE(f.players->take().contains(leadId + u" restart 0"_s));
    EXPECT_FALSE(f.story.key(Qt::Key_4, u"4"_s)); // three voices: nothing
    EXPECT_TRUE(f.story.key(Qt::Key_2, u"2"_s));
    EXPECT_EQ(f.story.heard(), (QSet<QString>{u"A"_s, u"C"_s}));
    EXPECT_TRUE(f.story.key(Qt::Key_0, u"0"_s));
    EXPECT_FALSE(f.story.heard());
}

TEST(RoomStoryController, WithoutRecordingsOrTracks)
{
    StoryFixture f;
    f.signIn();
    api::Room room = threeVoices();
    room.recordings.clear();
    f.story.setRoom(room);
    f.story.playPause();
    f.story.seek(5s);
    EXPECT_TRUE(f.players->take().isEmpty()); // no part: the engine is not touched
    EXPECT_EQ(f.story.length(), 120s);        // the room's own span

    // A part without tracks plays the server's mix.
    f.story.setRoom(threeVoices(false));
    EXPECT_TRUE(f.story.layered().isEmpty());
    f.story.playPause();
    EXPECT_EQ(f.state().call->id, u"room-rec-1"_s);
    EXPECT_TRUE(f.state().gains.isEmpty());
}
