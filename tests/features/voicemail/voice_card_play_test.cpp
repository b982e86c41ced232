// A voice card's clip against the local Kivo server with the real players on a private
// PulseAudio server's null sink: the voicemail is downloaded once into the private cache, plays,
// and its start reports it as listened to, which marks a new voicemail read.
#include "api_test_support.h"
#include "installed.h"
#include "provider_test_support.h"
#include "sound_server_test.h"
#include "wait.h"
#include "features/voicemail/voice_card.h"
#include "features/voicemail/voicemail_view_actions.h"

#include "core/audio/media_cache.h"
#include "core/audio/player_factory.h"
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
    auto unread = f.c.listen(data::unreadVoicemailProvider, [](int) {});
    KIVO_WAIT_EQ(f.c.read(data::unreadVoicemailProvider), 1);

    QStringList started;
    ClipStartWatch watch(f.c, [&](const QString& clip) {
        started << clip;
        recordingListened(f.c, RecordingKind::voicemail, u"vm-1"_s, true);
    });
    const QString clip = voicemailClipId(u"vm-1"_s);
    const QString path = api::KivoApi::voicemailAudioPath(u"vm-1"_s);
    toggleVoiceClip(f.c, clip, path);
    EXPECT_TRUE(cardPlayback(f.c.read(audio::clipPlayerProvider), clip).loading);
    KIVO_WAIT_FOR(cardPlayback(f.c.read(audio::clipPlayerProvider), clip).playing);
    EXPECT_EQ(started, QStringList{clip});

    const QFileInfo file(f.c.read(audio::mediaCacheProvider)->clipFile(clip));
    EXPECT_TRUE(file.exists());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(file.path()) & others, QFileDevice::Permissions{}) << "the cache is the user's alone";

    // The report of the start marks the new voicemail read, so the badge falls.
    KIVO_WAIT_EQ(f.c.read(data::unreadVoicemailProvider), 0);

    // The one-second clip plays to its end and the card returns to its idle look.
    KIVO_WAIT_FOR(!cardPlayback(f.c.read(audio::clipPlayerProvider), clip).mine);

    // Played again: from the cache, not downloaded a second time.
    server().clearRequests();
    toggleVoiceClip(f.c, clip, path);
    KIVO_WAIT_FOR(cardPlayback(f.c.read(audio::clipPlayerProvider), clip).playing);
    EXPECT_EQ(server().requests(path).size(), 0);
    EXPECT_EQ(started.size(), 2) << "every start counts";
    toggleVoiceClip(f.c, clip, path);
    EXPECT_FALSE(cardPlayback(f.c.read(audio::clipPlayerProvider), clip).mine) << "a tap while it plays stops it";
}

} // namespace
} // namespace kivo::inbox
