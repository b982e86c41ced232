// The interface sounds with recording players: which cue a key plays in each keypad mode, the
// pools that let presses overlap, the in-call switch, ringtone previews, and the settings
// file.
#include "sound_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kivo::audio::test {
namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

// In tap mode the key's value makes no difference. In tones mode only the single characters 0 to
// 9, * and # have a sound, and anything else, including two digits at once or an empty key, is
// silent.
TEST(KeypadSounds, EachModeAndKey)
{
    const struct {
        KeypadSounds mode;
        const char* key;
        QStringList want;
    } cases[] = {
        {KeypadSounds::tap, "5", {"kivo_key_tap"}},
        {KeypadSounds::tap, "+", {"kivo_key_tap"}},
        {KeypadSounds::tones, "0", {"kivo_key_0"}},
        {KeypadSounds::tones, "9", {"kivo_key_9"}},
        {KeypadSounds::tones, "*", {"kivo_key_star"}},
        {KeypadSounds::tones, "#", {"kivo_key_hash"}},
        {KeypadSounds::tones, "+", {}},
        {KeypadSounds::tones, "12", {}},
        {KeypadSounds::tones, "", {}},
        {KeypadSounds::tones, "۵", {}}, // a Persian digit is a typed character, not a key
        {KeypadSounds::off, "5", {}},
    };
    for (const auto& c : cases) {
        // A new fixture for each row starts with an empty log and no loaded players, so no row
        // hears the one before it.
        SoundFixture f;
        // The arguments of copyWith are ringtone, keypad and in-call switch, in that order; an
        // empty one keeps the current value.
        f.sounds().setSettings(SoundSettings{}.copyWith({}, c.mode));
        // The Persian digit takes two bytes in UTF-8, so a Latin-1 conversion would turn it into
        // two characters and test the wrong thing.
        f.sounds().key(QString::fromUtf8(c.key));
        EXPECT_EQ(f.players->takeCues(), c.want) << int(c.mode) << " " << c.key;
    }
}

// Delete has one cue of its own, the same in tap and in tones mode.
TEST(KeypadSounds, DeleteIsSilentOnlyWhenKeypadSoundsAreOff)
{
    for (KeypadSounds mode : {KeypadSounds::tap, KeypadSounds::tones, KeypadSounds::off}) {
        SoundFixture f;
        f.sounds().setSettings(SoundSettings{}.copyWith({}, mode));
        f.sounds().keyDelete();
        EXPECT_EQ(f.players->takeCues(), mode == KeypadSounds::off ? QStringList{} : QStringList{"kivo_key_delete"});
    }
}

TEST(KeypadSounds, RapidPressesTakeTurnsOnThePool)
{
    SoundFixture f;
    for (int i = 0; i < 4; ++i)
        f.sounds().key(u"1"_s);
    // Only the player's name is kept from each play line: "p2 play sounds/kivo_key_tap.wav"
    // becomes "p2". With three players the fourth press wraps round to p1.
    QStringList plays;
    for (const QString& line : f.players->take())
        if (line.contains(u" play "_s))
            plays << line.section(u' ', 0, 0);
    EXPECT_EQ(plays, (QStringList{"p1", "p2", "p3", "p1"}));
    EXPECT_EQ(f.sounds().poolSize(u"kivo_key_tap"_s), 3);
}

// The first press fills the whole pool, so the second finds p2 already loaded. It logs no source
// line, only a seek to the start, which has to come before the play because a loaded player may
// stand at its end.
TEST(KeypadSounds, APressRewindsALoadedPlayerAndLoadsNothing)
{
    SoundFixture f;
    f.sounds().key(u"1"_s);
    f.players->take();
    f.sounds().key(u"2"_s);
    EXPECT_EQ(f.players->take(), (QStringList{"p2 seek 0", "p2 play sounds/kivo_key_tap.wav"}));
}

// One voice is the default. The first play makes p1 and uses it; asking for three voices adds p2
// and p3. After the release a new pool is made of p4, p5 and p6, and the third turn falls on p6
// rather than on p4.
TEST(CuePools, GrowToTheLargestVoiceCountAndKeepTheirTurn)
{
    SoundFixture f;
    f.sounds().play(u"kivo_transfer"_s);
    EXPECT_EQ(f.sounds().poolSize(u"kivo_transfer"_s), 1);
    f.sounds().play(u"kivo_transfer"_s, 3);
    EXPECT_EQ(f.sounds().poolSize(u"kivo_transfer"_s), 3);
    f.sounds().dispose();
    EXPECT_EQ(f.sounds().poolSize(u"kivo_transfer"_s), 0);
    f.players->take();
    // The turn survives the release: the next press goes on to the third player of the new pool.
    f.sounds().play(u"kivo_transfer"_s, 3);
    EXPECT_TRUE(f.players->take().endsWith(u"p6 play sounds/kivo_transfer.wav"_s));
}

// The first half runs on the default settings, where in-call sounds are on. With the switch off,
// the mute cue disappears and the notification is still heard.
TEST(InCallCues, FollowTheSwitchTheNotificationDoesNot)
{
    SoundFixture f;
    f.sounds().inCall(u"kivo_mute"_s);
    f.sounds().notification();
    EXPECT_EQ(f.players->takeCues(), (QStringList{"kivo_mute", "kivo_notification_in_app"}));
    f.sounds().setSettings(SoundSettings{}.copyWith({}, {}, false));
    f.sounds().inCall(u"kivo_mute"_s);
    f.sounds().notification();
    EXPECT_EQ(f.players->takeCues(), QStringList{"kivo_notification_in_app"});
}

TEST(RingtonePreview, StopsAfterItsOwnTimeAndANewPreviewReplacesIt)
{
    SoundFixture f;
    f.sounds().previewRingtone(Ringtone::kivo);
    // The lists are compared exactly, so this also shows that a preview sets no release mode: that
    // would have logged a "mode" line.
    EXPECT_EQ(f.players->take(), (QStringList{"p1 source sounds/kivo_ringtone.m4a", "p1 play sounds/kivo_ringtone.m4a"}));
    f.clock->advance(1000ms);
    f.sounds().previewRingtone(Ringtone::soft);
    // The old player is released before the new one gets its source, so two previews never sound
    // together.
    EXPECT_EQ(f.players->take(), (QStringList{"p1 released", "p2 source sounds/kivo_ringtone_soft.m4a",
                                               "p2 play sounds/kivo_ringtone_soft.m4a"}));
    f.clock->advance(1600ms); // the first preview's time is up: it no longer exists
    EXPECT_EQ(f.players->take(), QStringList{});
    // This makes 2600 ms since the second preview began, whose time counts from its own start. At
    // 1600 ms it was still playing.
    f.clock->advance(1000ms);
    EXPECT_EQ(f.players->take(), QStringList{"p2 stop"});
    // Running out of time stops the player but keeps it; only this call releases it. A second call
    // finds no player and does nothing.
    f.sounds().stopRingtonePreview();
    EXPECT_EQ(f.players->take(), (QStringList{"p2 stop", "p2 released"}));
    f.sounds().stopRingtonePreview();
    EXPECT_EQ(f.players->take(), QStringList{});
}

TEST(RingtonePreview, LeavingTheSettingsStopsItAtOnce)
{
    SoundFixture f;
    f.sounds().previewRingtone(Ringtone::bright);
    f.sounds().stopRingtonePreview();
    f.players->take();
    f.clock->advance(3000ms);
    EXPECT_EQ(f.players->take(), QStringList{});
    // Silence alone could hide a timer that fires on nothing, so the timer itself must be gone
    // too.
    EXPECT_EQ(f.clock->pendingTimers(), 0);
}

TEST(SoundSettingsController, ReadsTheFileOnceAndSavesEveryUpdate)
{
    SoundFixture f;
    {
        // The inner block closes the file, which writes out its buffer, before the first read of
        // the provider starts loading it.
        QFile file(f.path("sounds.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"ringtone": "bright", "keypad": "tones", "inCall": false})");
    }
    EXPECT_EQ(f.c.read(soundSettingsProvider), SoundSettings{}); // the defaults until the file is read
    KIVO_WAIT_EQ(f.c.read(soundSettingsProvider), (SoundSettings{Ringtone::bright, KeypadSounds::tones, false}));
    EXPECT_EQ(f.sounds().settings().keypad, KeypadSounds::tones); // every sound obeys at once

    f.c.notifier(soundSettingsProvider).update({Ringtone::soft, KeypadSounds::off, true});
    EXPECT_EQ(f.sounds().settings(), (SoundSettings{Ringtone::soft, KeypadSounds::off, true}));
    // An update reaches the sounds at once but the file only later, so the test waits for the
    // store to go idle before opening it.
    ASSERT_TRUE(SoundFixture::settle(*f.c.read(soundsFileProvider)));
    QFile file(f.path("sounds.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(SoundSettings::fromJson(QJsonDocument::fromJson(file.readAll()).object()),
              (SoundSettings{Ringtone::soft, KeypadSounds::off, true}));
    // Neither the group nor other users may read the saved settings.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions{});
}

// The three contents are text that is not JSON, valid JSON that is an array instead of an object,
// and an empty file.
TEST(SoundSettingsController, AnUnreadableFileLeavesTheSettingsAlone)
{
    for (const char* content : {"not json", "[1, 2]", ""}) {
        SoundFixture f;
        // These values differ from the defaults and are set before the settings provider is first
        // read. The check below therefore tells keeping the current settings apart from falling
        // back to the defaults.
        f.sounds().setSettings({Ringtone::soft, KeypadSounds::tones, true});
        {
            QFile file(f.path("sounds.json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        f.c.read(soundSettingsProvider);
        ASSERT_TRUE(SoundFixture::settle(*f.c.read(soundsFileProvider)));
        EXPECT_EQ(f.c.read(soundSettingsProvider), (SoundSettings{Ringtone::soft, KeypadSounds::tones, true})) << content;
    }
}

} // namespace
} // namespace kivo::audio::test
