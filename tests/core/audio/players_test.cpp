// The real players on a private PulseAudio server with a null speaker: what they play is
// recorded from the speaker's monitor and measured, so these tests hear our own sound files
// the way a user would.
#include "audio_probe.h"
#include "installed.h"
#include "pulse_server.h"
#include "wait.h"
#include "core/audio/kivo_sounds.h"
#include "core/audio/player_factory.h"
#include "core/state/clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace kivo::audio {
namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using media::test::dominantFrequency;
using media::test::PulseServer;
using media::test::rms;

constexpr int rate = 48000;

QVector<qint16> samples(const QByteArray& pcm)
{
    QVector<qint16> out(pcm.size() / 2);
    std::memcpy(out.data(), pcm.constData(), size_t(out.size()) * 2);
    return out;
}

// The sound server must run before the first player exists: Qt's audio connects to it once.
class Players : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        if (installed(u"pulseaudio"_s))
            pulse = new PulseServer(dir->path());
    }
    static void TearDownTestSuite()
    {
        // The server goes first: Qt 6.4 still calls into an output it has deleted when the
        // server it played on goes away afterwards.
        delete pulse;
        pulse = nullptr;
        delete players;
        players = nullptr;
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(installed(u"pulseaudio"_s));
        ASSERT_TRUE(pulse && pulse->isRunning());
        if (!players)
            players = new QtPlayerFactory;
    }
    // The tap cue, kept loaded after it plays; each end it reports counts in `ends`.
    static std::unique_ptr<AudioPlayer> tapCue(int& ends)
    {
        std::unique_ptr<AudioPlayer> cue = players->create(PlayerKind::cue);
        QObject::connect(cue.get(), &AudioPlayer::completed, [&ends] { ++ends; });
        cue->setReleaseMode(ReleaseMode::stop);
        cue->setSource(assetUrl(u"sounds/kivo_key_tap.wav"_s));
        return cue;
    }
    // Records the speaker for `ms`; the event loop runs meanwhile.
    static QVector<qint16> hear(int ms) { return samples(pulse->record(u"speakers"_s, ms)); }

    static inline QTemporaryDir* dir = nullptr;
    static inline PulseServer* pulse = nullptr;
    static inline QtPlayerFactory* players = nullptr;
};

TEST_F(Players, AKeypadToneIsTheDigitsFrequencyPair)
{
    KivoSounds sounds(std::shared_ptr<PlayerFactory>(players, [](PlayerFactory*) {}), state::systemClock());
    sounds.setSettings(SoundSettings{}.copyWith({}, KeypadSounds::tones));
    QTimer presses;
    QObject::connect(&presses, &QTimer::timeout, [&] { sounds.key(u"5"_s); });
    presses.start(100); // pressed again and again while the speaker is recorded
    const QVector<qint16> heard = hear(600);
    presses.stop();
    ASSERT_GT(rms(heard), 0.05);
    EXPECT_NEAR(dominantFrequency(heard, rate, 0, -1, 600, 1000), 770, 20); // the next digits are 127 Hz or more away
    EXPECT_NEAR(dominantFrequency(heard, rate, 0, -1, 1100, 1600), 1336, 20);
}

TEST_F(Players, TheRingbackLoopsTheNetworksTone)
{
    std::unique_ptr<AudioPlayer> ringback = players->create(PlayerKind::media);
    ringback->setReleaseMode(ReleaseMode::loop);
    ringback->setSource(assetUrl(u"sounds/ringback.wav"_s));
    ringback->play();
    KIVO_WAIT_FOR(ringback->position() > 50ms);
    const QVector<qint16> heard = hear(500);
    ringback->stop();
    ASSERT_GT(rms(heard), 0.05);
    EXPECT_NEAR(dominantFrequency(heard, rate, 0, -1, 200, 1000), 425, 10);
}

TEST_F(Players, EveryRingtoneDecodesAndRings)
{
    for (Ringtone r : {Ringtone::kivo, Ringtone::soft, Ringtone::bright}) {
        std::unique_ptr<AudioPlayer> ringtone = players->create(PlayerKind::media);
        QString failure;
        QObject::connect(ringtone.get(), &AudioPlayer::failed, [&](const QString& m) { failure = m; });
        ringtone->setReleaseMode(ReleaseMode::loop);
        ringtone->setSource(assetUrl(ringtoneAsset(r)));
        ringtone->play();
        KIVO_WAIT_FOR(ringtone->duration() > 3s || !failure.isEmpty());
        EXPECT_EQ(failure, QString()) << info(r).name;
        KIVO_WAIT_FOR(ringtone->position() > 50ms);
        // A ringtone has its pauses, and a busy machine may start the recording in one: listen
        // a window at a time until it rings, for a few of its loops at most.
        double loudest = 0;
        for (int window = 0; window < 8 && loudest <= 0.03; ++window)
            loudest = std::max(loudest, rms(hear(700)));
        EXPECT_GT(loudest, 0.03) << info(r).name;
        ringtone->stop();
    }
}

TEST_F(Players, SeveralPlayersAreMixed)
{
    std::unique_ptr<AudioPlayer> ringback = players->create(PlayerKind::media);
    ringback->setReleaseMode(ReleaseMode::loop);
    ringback->setSource(assetUrl(u"sounds/ringback.wav"_s));
    ringback->play();
    KIVO_WAIT_FOR(ringback->position() > 50ms);
    std::unique_ptr<AudioPlayer> key = players->create(PlayerKind::cue);
    key->setSource(assetUrl(u"sounds/kivo_key_hash.wav"_s));
    QTimer presses;
    QObject::connect(&presses, &QTimer::timeout, [&] {
        key->seek(0ms);
        key->play();
    });
    presses.start(100);
    // On a busy machine the first press can reach the mixer late: record once the key sounds.
    KIVO_WAIT_FOR(key->position() > 20ms);
    const QVector<qint16> heard = hear(500);
    presses.stop();
    ringback->stop();
    EXPECT_NEAR(dominantFrequency(heard, rate, 0, -1, 300, 500), 425, 10);
    // "#" is 941 + 1477 Hz; its neighbours are 1336 and 1633 Hz, so 20 Hz still tells them apart
    // when a loaded machine drops a few frames of the recording.
    EXPECT_NEAR(dominantFrequency(heard, rate, 0, -1, 1300, 1600), 1477, 20);
}

TEST_F(Players, AClipFromAFilePlaysToItsEnd)
{
    const QString file = dir->filePath(u"kivo-clip.wav"_s);
    ASSERT_TRUE(QFile::copy(u":/kivo/assets/sounds/kivo_call_connected.wav"_s, file));
    std::unique_ptr<AudioPlayer> clip = players->create(PlayerKind::media);
    bool ended = false;
    QObject::connect(clip.get(), &AudioPlayer::completed, [&] { ended = true; });
    clip->setReleaseMode(ReleaseMode::stop);
    clip->setSource(QUrl::fromLocalFile(file));
    clip->play();
    KIVO_WAIT_FOR(ended);
    EXPECT_NEAR(double(clip->duration().count()), 730, 20);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(Players, ACuePlayerReportsItsEndAndStaysLoaded)
{
    int ends = 0;
    std::unique_ptr<AudioPlayer> cue = tapCue(ends);
    cue->play();
    KIVO_WAIT_FOR(ends == 1);
    EXPECT_FALSE(cue->isPlaying());
    cue->seek(0ms);
    cue->play();
    KIVO_WAIT_FOR(ends == 2);
}

// The app's players are never torn down, and a stream left open on the sound server when the
// process ends crashes the exit now and again: quitting lets the speaker go for good.
TEST_F(Players, QuittingLetsTheSpeakerGo)
{
    const auto streams = [] { return pulse->pactl({u"list"_s, u"short"_s, u"sink-inputs"_s}).value_or(u"?"_s).trimmed().toStdString(); };
    int ends = 0;
    std::unique_ptr<AudioPlayer> cue = tapCue(ends);
    cue->play();
    KIVO_WAIT_FOR(ends == 1);
    ASSERT_NE(streams(), "") << "the cue opened no stream";

    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    KIVO_WAIT_EQ(streams(), "");

    // A sound asked for while the app ends is over at once, and opens nothing.
    cue->seek(0ms);
    cue->play();
    KIVO_WAIT_FOR(ends == 2);
    EXPECT_EQ(streams(), "");

    cue.reset();
    delete players; // the next test gets a mixer of its own
    players = nullptr;
}

} // namespace
} // namespace kivo::audio
