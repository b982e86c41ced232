// A voice card's clip through the one recording engine, with players that only record what they
// are asked: the clip as the engine's record, the card's look of the engine, its play button,
// and the report of each start.
#include "playback_fixture.h"
#include "wait.h"
#include "features/inbox/voicemail/voice_card.h"

#include <gtest/gtest.h>

namespace kivo::inbox {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using recording::test::PlaybackFixture;

// The id goes into both the clip id and the audio path, so two ids give two clips that the engine
// can tell apart. The 30 seconds are what the progress below is measured against.
VoiceClip clip(const QString& id)
{
    return {voicemailClipId(id), u"/api/phone/voicemails/%1/audio?preview=1"_s.arg(id), u"Voicemail"_s, u"Reza"_s,
            u"Ext. 101"_s, QDateTime::currentDateTime(), 30s};
}

TEST(VoiceCard, TheClipAsTheEngineAndTheSheetTakeIt)
{
    const api::CallRecord r = voiceClipRecord(clip(u"7"_s));
    EXPECT_EQ(r.id, u"vm-7"_s);
    EXPECT_EQ(r.recordings, QStringList{u"mixed"_s});
    EXPECT_EQ(r.audioPath, u"/api/phone/voicemails/7/audio?preview=1"_s) << "played from its own path, into the cache";
    EXPECT_EQ(r.kindLabel, u"Voicemail"_s);
    EXPECT_EQ(r.sourceLabel, u"Ext. 101"_s);
    EXPECT_EQ(r.originName, u"Reza"_s);
    EXPECT_EQ(r.direction, api::CallRecordDirection::inbound);
    EXPECT_EQ(r.duration, 30s);
}

TEST(VoiceCard, OnlyTheClipTheEngineHoldsShowsItsPlayback)
{
    // Another clip, playing at 15 of its 30 seconds. The states below are copies of it, each
    // changed in a few fields, and their progress stays 15 / 30 = 0.5.
    recording::Playback other;
    other.call = voiceClipRecord(clip(u"2"_s));
    other.playing = true;
    other.position = 15s;
    // Differs from the one above only in the call, so the clip's id alone decides whether the card
    // shows the playback.
    recording::Playback mine = other;
    mine.call = voiceClipRecord(clip(u"1"_s));
    recording::Playback loading = mine;
    loading.loading = true;
    loading.playing = false;
    // Copied from the loading state with its flag still set. The card is nevertheless expected not
    // to load, so an error outranks loading.
    recording::Playback failed = loading;
    failed.error = u"Audio is unavailable (404)."_s;

    struct Case {
        const char* name;
        recording::Playback engine;
        CardPlayback card;
    };
    // The card's values are, in order: whether the clip is its own, playing, loading, and the
    // progress from 0 to 1. Empty braces are the idle look.
    const Case cases[] = {
        {"nothing open", recording::Playback{}, {}},
        {"another clip", other, {}},
        {"this clip", mine, {true, true, false, 0.5}},
        {"loading", loading, {true, false, true, 0.5}},
        {"failed", failed, {true, false, false, 0.5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(cardPlayback(k.engine, voicemailClipId(u"1"_s)), k.card);
    }
}

TEST(VoiceCard, ThePlayButtonSwitchesClipsAndReportsEveryStart)
{
    PlaybackFixture f;
    f.signIn();
    // With both clips already in the cache, playing them needs no download.
    f.cached(u"vm-1"_s, u"mixed"_s);
    f.cached(u"vm-2"_s, u"mixed"_s);
    QStringList started;
    ClipStartWatch watch(f.c, [&](const QString& id) { started << id; });

    toggleVoiceClip(f.c, clip(u"1"_s));
    KIVO_WAIT_FOR(f.state().playing);
    EXPECT_EQ(started, QStringList{u"vm-1"_s});
    // The player's name is the clip's id after "rec-".
    f.player(u"rec-vm-1"_s)->reportPosition(5s);
    EXPECT_EQ(started.size(), 1) << "a position update is no start";

    toggleVoiceClip(f.c, clip(u"1"_s));
    EXPECT_FALSE(f.state().playing) << "a tap while it plays pauses it";
    // No wait is needed this time, since the clip is already open and only resumes.
    toggleVoiceClip(f.c, clip(u"1"_s));
    EXPECT_TRUE(f.state().playing);
    EXPECT_EQ(started, (QStringList{u"vm-1"_s, u"vm-1"_s})) << "a resume counts again";

    toggleVoiceClip(f.c, clip(u"2"_s));
    // The first clip is still playing at the tap, so waiting for playing alone could end before
    // the switch. The id shows that the second clip has taken over.
    KIVO_WAIT_FOR(f.state().playing && f.state().call->id == u"vm-2"_s);
    EXPECT_EQ(started.last(), u"vm-2"_s);
    EXPECT_FALSE(cardPlayback(f.state(), voicemailClipId(u"1"_s)).mine) << "the other card is idle again";
}

TEST(VoiceCard, AFailedClipOpensAnewOnTheNextTap)
{
    PlaybackFixture f;
    f.signIn(); // the server refuses: nothing cached, the download fails
    toggleVoiceClip(f.c, clip(u"9"_s));
    KIVO_WAIT_FOR(f.state().error.has_value());
    const CardPlayback look = cardPlayback(f.state(), voicemailClipId(u"9"_s));
    EXPECT_FALSE(look.loading);
    EXPECT_FALSE(look.playing);
    // With the file now in place, the same tap can succeed. The failed clip has to be opened
    // again, not resumed, and its old error has to go.
    f.cached(u"vm-9"_s, u"mixed"_s);
    toggleVoiceClip(f.c, clip(u"9"_s));
    KIVO_WAIT_FOR(f.state().playing);
    EXPECT_EQ(f.state().error, std::nullopt);
}

} // namespace
} // namespace kivo::inbox
