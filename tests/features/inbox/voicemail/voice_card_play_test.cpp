// A voice card's clip through the recording engine, against the local Kivo server with the real
// players on a private PulseAudio server's null sink: the voicemail is downloaded once into the
// private cache, plays, and its start reports it as listened to, which marks a new voicemail read.
#include "api_test_support.h"
#include "installed.h"
#include "provider_test_support.h"
#include "sound_server_test.h"
#include "wait.h"
#include "features/inbox/voicemail/voice_card.h"
#include "features/inbox/voicemail/voicemail_view_actions.h"

#include "core/audio/media_cache.h"
#include "core/audio/player_factory.h"
#include "core/recording/recording_playback.h"
#include "core/data/data_providers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kivo::inbox {
namespace {

using namespace Qt::Literals::StringLiterals;

class VoiceCardPlay : public media::test::SoundServerTest {
protected:
    void SetUp() override
    {
        SoundServerTest::SetUp();
        if (HasFatalFailure())
            return;
        f.c.overrideWith(audio::mediaCacheFolderProvider,
                         state::overrideValue(audio::mediaCacheFolderProvider, dir->filePath(u"media"_s)));
        f.signIn(server().address(), server().signIn());
    }

    testing::ProviderFixture f;
};

TEST_F(VoiceCardPlay, AVoicemailPlaysFromThePrivateCacheAndIsMarkedHeard)
{
    auto list = f.c.listen(data::voicemailProvider, [](const auto&) {});
    auto unread = f.c.listen(data::unreadVoicemailProvider, [](std::optional<int>) {});
    KIVO_WAIT_EQ(f.c.read(data::unreadVoicemailProvider), std::optional<int>(1));

    QStringList started;
    ClipStartWatch watch(f.c, [&](const QString& clip) {
        started << clip;
        recordingListened(f.c, RecordingKind::voicemail, u"vm-1"_s, true);
    });
    const QString clip = voicemailClipId(u"vm-1"_s);
    const QString path = api::KivoApi::voicemailAudioPath(u"vm-1"_s);
    const VoiceClip card{clip, path, u"Voicemail"_s, u"Reza"_s, {}, QDateTime::currentDateTime(), std::chrono::seconds(1)};
    const auto look = [&] { return cardPlayback(f.c.read(recording::recordingPlaybackProvider), clip); };
    auto engine = f.c.listen(recording::recordingPlaybackProvider, [](const auto&) {});
    toggleVoiceClip(f.c, card);
    EXPECT_TRUE(look().loading);
    KIVO_WAIT_FOR(look().playing);
    EXPECT_EQ(started, QStringList{clip});

    const QFileInfo file(f.c.read(audio::mediaCacheProvider)->recordingFile(clip, u"mixed"_s));
    EXPECT_TRUE(file.exists());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(file.path()) & others, QFileDevice::Permissions{}) << "the cache is the user's alone";

    // The report of the start marks the new voicemail read, so the badge falls.
    KIVO_WAIT_EQ(f.c.read(data::unreadVoicemailProvider), std::optional<int>(0));

    // The one-second clip plays to its end: the engine rewinds it, ready to play again.
    KIVO_WAIT_FOR(!look().playing);
    EXPECT_EQ(f.c.read(recording::recordingPlaybackProvider).position, std::chrono::milliseconds(0));

    // Played again, from another card's clip back to this one: from the cache, not downloaded
    // a second time.
    f.c.notifier(recording::recordingPlaybackProvider).stop();
    server().clearRequests();
    toggleVoiceClip(f.c, card);
    KIVO_WAIT_FOR(look().playing);
    EXPECT_EQ(server().requests(path).size(), 0);
    EXPECT_EQ(started.size(), 2) << "every start counts";
    toggleVoiceClip(f.c, card);
    EXPECT_FALSE(look().playing) << "a tap while it plays pauses it";
    EXPECT_TRUE(look().mine);
}

} // namespace
} // namespace kivo::inbox
