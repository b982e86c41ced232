// The room views' rules: titles, the records and layers the engine opens, call-again candidates,
// the story's voices, hearing, volumes, silence skipping, talk shares and keys.
#include "features/history/rooms/room_rules.h"
#include "features/history/rooms/room_story.h"

#include "../../../core/l10n/locale_guard.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QDateTime t0 = QDateTime(QDate(2026, 3, 20), QTime(23, 30), Qt::UTC);

QDateTime at(milliseconds offset) { return t0.addMSecs(offset.count()); }

api::RoomParticipant person(const QString& id, const QString& number, bool you = false)
{
    api::RoomParticipant p;
    p.id = id;
    p.number = number;
    p.name = id;
    p.you = you;
    return p;
}

Voice voice(const QString& id, QList<Span> spans) { return Voice{person(id, {}), id, std::move(spans)}; }

} // namespace

TEST(RoomTitle, NamesJoinedAsTheLanguageWrites)
{
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    struct Case {
        QStringList names;
        QString title;
    };
    const Case cases[] = {
        {{}, u"Conference"_s},
        {{u"Ann"_s}, u"Ann"_s},
        {{u"Ann"_s, u"Bo"_s}, u"Ann and Bo"_s},
        {{u"Ann"_s, u"Bo"_s, u"Cy"_s}, u"Ann, Bo and Cy"_s},
        {{u"Ann"_s, u"Bo"_s, u"Cy"_s, u"Di"_s}, u"Ann, Bo +2"_s},
        {{u"Ann"_s, u"Bo"_s, u"Cy"_s, u"Di"_s, u"Ed"_s}, u"Ann, Bo +3"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roomTitle(c.names), c.title) << c.names.join(u'|').toStdString();

    l10n::test::LocaleGuard persian(l10n::AppLanguage::fa);
    EXPECT_EQ(roomTitle({u"Ann"_s, u"Bo"_s, u"Cy"_s}), u"Ann، Bo و Cy"_s);
    EXPECT_EQ(roomTitle({u"Ann"_s, u"Bo"_s, u"Cy"_s, u"Di"_s, u"Ed"_s}), u"Ann، Bo +۳"_s);
}

TEST(RoomRecords, LayeredAndMixedRecordsOfAPart)
{
    api::Room room;
    room.id = u"r 1"_s;
    room.startedAt = t0;
    api::RoomRecording part;
    part.id = u"rec/7"_s;
    part.duration = 90s;
    const auto path = std::optional<QString>(u"/api/phone/rooms/r%201/recordings/rec%2F7"_s);

    const api::CallRecord mixed = playableRecord(room, part, path, at(1h));
    EXPECT_EQ(mixed.id, u"room-rec/7"_s);
    EXPECT_EQ(mixed.audioPath, path);
    EXPECT_EQ(mixed.startedAt, t0); // the room's start when the part has none
    EXPECT_EQ(mixed.kindLabel, u"Conference recording"_s);
    EXPECT_EQ(mixed.recordings, QStringList{u"mixed"_s});
    EXPECT_EQ(mixed.duration, 90s);

    part.tracks = {api::RoomTrack{u"p 1"_s}, api::RoomTrack{u"p2"_s}, api::RoomTrack{u"p 1"_s}};
    part.startedAt = at(5s);
    const api::CallRecord layered = playableRecord(room, part, path, at(1h));
    EXPECT_EQ(layered.id, u"room-rec/7-layers"_s);
    EXPECT_FALSE(layered.audioPath);
    EXPECT_EQ(layered.startedAt, at(5s));
    EXPECT_EQ(mixedRecord(room, part, path, at(1h)).id, u"room-rec/7"_s);

    const auto layers = recordingLayers(part, *path);
    ASSERT_EQ(layers.size(), 2); // one layer per person, the first track's person leads
    EXPECT_EQ(layers[0].first, u"p 1"_s);
    EXPECT_EQ(layers[0].second, *path + u"/mix?with=p%201"_s);
    EXPECT_EQ(layers[1].second, *path + u"/mix?with=p2"_s);

    room.startedAt.reset();
    part.startedAt.reset();
    EXPECT_EQ(playableRecord(room, part, std::nullopt, at(1h)).startedAt, at(1h));
}

TEST(RoomRecords, CallAgainOffersEachOtherNumberOnce)
{
    api::Room room;
    room.participants = {person(u"me"_s, u"101"_s, true), person(u"a"_s, u"0912"_s), person(u"b"_s, u""_s),
                         person(u"c"_s, u"0912"_s), person(u"d"_s, u"205"_s)};
    QStringList ids;
    for (const auto& p : callAgainCandidates(room))
        ids << p.id;
    EXPECT_EQ(ids, (QStringList{u"a"_s, u"d"_s}));
}

TEST(RoomStory, TurnsAreClippedToTheStoryAndToLeaving)
{
    l10n::test::LocaleGuard english(l10n::AppLanguage::en);
    api::Room room;
    api::RoomParticipant ann = person(u"ann"_s, u"1"_s);
    ann.leftAt = at(50s);
    ann.talk = {{at(-5s), at(3s)},   // began before the recording: starts at 0
                {at(10s), at(12s)},  // inside
                {at(45s), at(55s)},  // goes on after she left: ends when she left
                {at(51s), at(53s)},  // after she left: dropped
                {at(-9s), at(-1s)}}; // over before the story: dropped
    api::RoomParticipant me = person(u"me"_s, u"2"_s, true);
    me.talk = {{at(58s), at(70s)}, {at(60s), at(65s)}}; // the first runs past the end; the second starts at it
    room.participants = {ann, me};

    const auto voices = storyVoices(room, [](const api::RoomParticipant& p) { return p.name.toUpper(); }, t0, 60s);
    ASSERT_EQ(voices.size(), 2);
    EXPECT_EQ(voices[0].name, u"ANN"_s);
    EXPECT_EQ(voices[0].spans, (QList<Span>{{0s, 3s}, {10s, 12s}, {45s, 50s}}));
    EXPECT_EQ(voices[1].name, u"You"_s);
    EXPECT_EQ(voices[1].spans, (QList<Span>{{58s, 60s}}));
    EXPECT_EQ(voices[0].talked(), 10s);
    EXPECT_TRUE(voices[0].speakingAt(10s));
    EXPECT_FALSE(voices[0].speakingAt(12s));
}

TEST(RoomStory, PresenceMarksOnlyForALateJoinOrAnEarlyLeave)
{
    struct Case {
        std::optional<milliseconds> joined, left;
        std::optional<std::pair<milliseconds, milliseconds>> marks;
    };
    const Case cases[] = {
        {800ms, 60s, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {-5s, 70s, std::nullopt}, // clamped into the story
        {1200ms, 60s, std::make_pair(1200ms, 60s)},
        {1500ms, std::nullopt, std::make_pair(1500ms, 60s)},
        {0ms, 58500ms, std::make_pair(0ms, 58500ms)},
        {0ms, 59500ms, std::nullopt},
    };
    for (const Case& c : cases) {
        api::RoomParticipant p;
        if (c.joined)
            p.joinedAt = at(*c.joined);
        if (c.left)
            p.leftAt = at(*c.left);
        EXPECT_EQ(presence(p, t0, 60s), c.marks) << c.joined.value_or(-1ms).count();
    }
}

TEST(RoomStory, NextTurnMovesOnFromJustBeforeATurnAndWraps)
{
    const Voice v = voice(u"a"_s, {{10s, 12s}, {20s, 22s}});
    EXPECT_EQ(v.nextTurn(9800ms), 20s); // 0.2 s before a turn skips it
    EXPECT_EQ(v.nextTurn(9s), 10s);
    EXPECT_EQ(v.nextTurn(25s), 10s); // after the last turn: back to the first
    EXPECT_FALSE(voice(u"b"_s, {}).nextTurn(0s));
}

TEST(RoomStory, HearingNeverSilencesEveryone)
{
    const QStringList layered{u"A"_s, u"B"_s, u"C"_s};
    Heard heard; // everyone
    heard = toggledHeard(heard, layered, u"A"_s);
    EXPECT_EQ(heard, (QSet<QString>{u"B"_s, u"C"_s}));
    heard = toggledHeard(heard, layered, u"B"_s);
    EXPECT_EQ(heard, (QSet<QString>{u"C"_s}));
    heard = toggledHeard(heard, layered, u"C"_s); // the last voice stays on
    EXPECT_EQ(heard, (QSet<QString>{u"C"_s}));
    heard = toggledHeard(heard, layered, u"A"_s);
    heard = toggledHeard(heard, layered, u"B"_s);
    EXPECT_FALSE(heard); // all three again: everyone

    EXPECT_EQ(onlyHeard(std::nullopt, u"B"_s), (QSet<QString>{u"B"_s}));
    EXPECT_FALSE(onlyHeard(QSet<QString>{u"B"_s}, u"B"_s));
    EXPECT_EQ(onlyHeard(QSet<QString>{u"A"_s, u"B"_s}, u"B"_s), (QSet<QString>{u"B"_s}));
    EXPECT_TRUE(isHeard(std::nullopt, u"Z"_s));
    EXPECT_FALSE(isHeard(QSet<QString>{u"A"_s}, u"Z"_s));
}

TEST(RoomStory, VolumesFollowHearingAndReduceNoise)
{
    const QList<Voice> voices{voice(u"a"_s, {{10s, 12s}}), voice(u"b"_s, {{11s, 13s}})};
    struct Case {
        Heard heard;
        bool reduce;
        milliseconds position;
        double a, b;
    };
    const Case cases[] = {
        {std::nullopt, false, 0s, 1.0, 1.0},
        {QSet<QString>{u"b"_s}, false, 11s, 0.0, 1.0},
        {std::nullopt, true, 9650ms, 1.0, 0.12},  // 350 ms before a's turn
        {std::nullopt, true, 9649ms, 0.12, 0.12},
        {std::nullopt, true, 12349ms, 1.0, 1.0},  // 350 ms after a's turn is the edge
        {std::nullopt, true, 12350ms, 0.12, 1.0},
        {QSet<QString>{u"a"_s}, true, 11s, 1.0, 0.0}, // off stays off whatever reduce noise says
    };
    for (const Case& c : cases) {
        const auto gains = voiceGains(voices, c.heard, c.reduce, c.position);
        ASSERT_EQ(gains.size(), 2);
        EXPECT_EQ(gains[0].first, u"a"_s);
        EXPECT_DOUBLE_EQ(gains[0].second, c.a) << c.position.count();
        EXPECT_DOUBLE_EQ(gains[1].second, c.b) << c.position.count();
    }
}

TEST(RoomStory, SilenceSkipping)
{
    const QList<Voice> voices{voice(u"a"_s, {{0s, 2s}, {3400ms, 4s}, {10s, 11s}, {30s, 31s}}),
                              voice(u"b"_s, {{15s, 25s}})};
    const QDateTime now = at(0s);
    SilenceSkipper skipper;
    EXPECT_FALSE(skipper.skipAhead(voices, {}, 1s, now));   // someone speaks
    EXPECT_FALSE(skipper.skipAhead(voices, {}, 2s, now));   // a 1.4 s gap is played through
    EXPECT_EQ(skipper.skipAhead(voices, {}, 4s, now), 9600ms); // 6 s of silence: to 400 ms before
    EXPECT_FALSE(skipper.skipAhead(voices, {}, 11s, now.addMSecs(999))); // never twice within a second
    EXPECT_EQ(skipper.skipAhead(voices, {}, 11s, now.addMSecs(1000)), 14600ms);

    // A voice turned off does not count as speech: its talk is skipped too.
    SilenceSkipper onlyA;
    EXPECT_EQ(onlyA.skipAhead(voices, QSet<QString>{u"a"_s}, 16s, now), 29600ms);
    // Past the last heard turn there is nothing to skip to.
    EXPECT_FALSE(onlyA.skipAhead(voices, QSet<QString>{u"a"_s}, 32s, now.addSecs(5)));
    // Exactly 1.5 s ahead is skipped.
    SilenceSkipper edge;
    EXPECT_EQ(edge.skipAhead({voice(u"a"_s, {{1500ms, 2s}})}, {}, 0ms, now), 1100ms);
}

TEST(RoomStory, TalkSharesAreOfTheTalk)
{
    // Two voices talking at once both count in full; the silence line shrinks and goes at 1 s.
    const QList<Voice> voices{voice(u"quiet"_s, {{0s, 1s}}), voice(u"none"_s, {}),
                              voice(u"loud"_s, {{0s, 2s}, {3s, 5s}})};
    const TalkShares t = talkShares(voices, 10s);
    ASSERT_EQ(t.shares.size(), 2);
    EXPECT_EQ(t.shares[0].voice, 2);
    EXPECT_EQ(t.shares[0].turns, 2);
    EXPECT_EQ(t.shares[0].longest, 2s);
    EXPECT_EQ(t.shares[0].percent, 80);
    EXPECT_EQ(t.shares[1].percent, 20);
    EXPECT_EQ(t.totalTalk, 5s);
    EXPECT_EQ(t.silence, 5s);

    EXPECT_FALSE(talkShares(voices, 6s).silence);
    EXPECT_EQ(talkShares(voices, 6001ms).silence, 1001ms);
    // Thirds round to whole numbers each.
    const TalkShares thirds = talkShares({voice(u"a"_s, {{0s, 1s}}), voice(u"b"_s, {{0s, 1s}}), voice(u"c"_s, {{0s, 1s}})}, 3s);
    EXPECT_EQ(thirds.shares[2].percent, 33);
    // Nothing said: no shares, no division by zero.
    EXPECT_TRUE(talkShares({voice(u"a"_s, {{1s, 1s}})}, 0s).shares.isEmpty());
}

TEST(RoomStory, Keys)
{
    const QStringList layered{u"a"_s, u"b"_s, u"c"_s};
    using K = StoryKey::Kind;
    struct Case {
        int key;
        QString text;
        std::optional<milliseconds> position;
        K kind;
        milliseconds to;
        QString voice;
    };
    const Case cases[] = {
        {Qt::Key_Left, {}, 3s, K::seek, 0s, {}},
        {Qt::Key_Right, {}, 58s, K::seek, 60s, {}},
        {Qt::Key_Right, {}, std::nullopt, K::seek, 5s, {}},
        {Qt::Key_Space, u" "_s, 1s, K::playPause, 0s, {}},
        {Qt::Key_0, u"0"_s, 1s, K::hearEveryone, 0s, {}},
        {Qt::Key_2, u"2"_s, 1s, K::toggleVoice, 0s, u"b"_s},
        {0, u"۳"_s, 1s, K::toggleVoice, 0s, u"c"_s},
        {Qt::Key_4, u"4"_s, 1s, K::none, 0s, {}}, // beyond the voices: nothing
        {Qt::Key_A, u"a"_s, 1s, K::none, 0s, {}},
    };
    for (const Case& c : cases) {
        const StoryKey k = storyKey(c.key, c.text, c.position, 60s, layered);
        EXPECT_EQ(k.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(k.to, c.to) << c.text.toStdString();
        EXPECT_EQ(k.voice, c.voice) << c.text.toStdString();
    }
}

TEST(RoomRecords, RoomRowNumbersAndLength)
{
    auto call = [](const QString& number, milliseconds startOffset, std::chrono::seconds length) {
        api::CallRecord c;
        c.number = number;
        c.startedAt = at(startOffset);
        c.duration = length;
        return c;
    };
    // Newest first, as the list holds them; the first call of each number decides its place.
    const QList<api::CallRecord> calls{call(u"0912"_s, 40s, 5s), call(u"r12345678"_s, 30s, 5s),
                                       call(u"103"_s, 20s, 100s), call(u"0912"_s, 0s, 10s)};
    EXPECT_EQ(roomCallNumbers(calls), (QStringList{u"0912"_s, u"103"_s}));
    EXPECT_EQ(roomCallsLength(calls), std::chrono::seconds(120)); // to the latest end, not the newest call's
    EXPECT_TRUE(roomCallNumbers({call(u"r00000001"_s, 0s, 1s)}).isEmpty());
    EXPECT_EQ(roomCallNumbers({call(u"r0000001"_s, 0s, 1s)}), QStringList{u"r0000001"_s}); // seven digits
    EXPECT_EQ(roomCallsLength({}), std::chrono::seconds(0));
}
