// The clip player against the local Kivo server, with a recording player: toggling, the cache
// and its names, failures, progress and the end of a session.
#include "api_test_support.h"
#include "sound_fixture.h"
#include "core/audio/clip_player.h"
#include "core/audio/media_cache.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kivo::audio::test {
namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

const QString greeting = u"/api/phone/voicemail-greetings/default/101/unavailable/audio"_s;
const QString voicemail = u"/api/phone/voicemails/vm-1/audio"_s;

// Runs the clip player over real HTTP with a fake audio output, so downloads and cache files are
// real while playback is a log. The tests drive the fake player by hand to report duration,
// position, end and failure.
class ClipPlayerTest : public kivo::testing::LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        // The folder is overridden before anything reads the cache, so its files land in the
        // fixture's own directory, where the tests can list them.
        f.c.overrideWith(mediaCacheFolderProvider, state::overrideValue(mediaCacheFolderProvider, cacheDir()));
        f.session(std::make_shared<api::KivoApi>(server().address(), server().signIn()));
        // The callback does nothing; the subscription it returns is held in `on` for the length of
        // the test.
        on = f.c.listen(clipPlayerProvider, [](const ClipState&) {});
        f.players->take();
    }
    QString cacheDir() const { return f.path("media"); }
    ClipPlayer& clips() { return f.c.notifier(clipPlayerProvider); }
    ClipState state() { return f.c.read(clipPlayerProvider); }
    FakePlayer& player() { return *f.players->last; }
    // qWaitFor runs the event loop, which the download needs to make progress. Settled means only
    // that loading is over: it is also true after a failure, or when nothing was started.
    bool settled() { return QTest::qWaitFor([&] { return !state().loading; }, 10000); }
    // Counts the requests the server logged, so a clip served from the cache adds nothing.
    int downloads(const QString& path) { return int(server().requests(path).size()); }

    SoundFixture f;
    state::Subscription on;
};

// A toggle on the current clip stops it, and one on another id switches to that. The id and the
// loading flag are checked before the event loop runs, so toggle() must set them itself and not
// wait for the download.
TEST_F(ClipPlayerTest, ToggleStartsStopsAndSwitches)
{
    clips().toggle(u"greeting-a"_s, greeting);
    EXPECT_EQ(state().clipId, u"greeting-a"_s);
    EXPECT_TRUE(state().loading);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state().playing);
    // The id's dash appears in the file name as _002D, its code point in four hex digits, after
    // the prefix "kivo-".
    EXPECT_EQ(f.players->take(), (QStringList{"p1 stop", "p1 mode stop", "p1 source kivo-greeting_002Da.wav",
                                               "p1 play kivo-greeting_002Da.wav"}));

    clips().toggle(u"greeting-a"_s, greeting);
    EXPECT_EQ(state(), ClipState{});
    EXPECT_EQ(f.players->take(), QStringList{"p1 stop"});

    clips().toggle(u"greeting-a"_s, greeting);
    ASSERT_TRUE(settled());
    clips().toggle(u"vm-1"_s, voicemail); // another clip while A plays: A stops, B starts
    EXPECT_EQ(state().clipId, u"vm-1"_s);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state().playing);
    EXPECT_TRUE(f.players->take().endsWith(u"p1 play kivo-vm_002D1.wav"_s));
}

TEST_F(ClipPlayerTest, AClipStoppedWhileItLoadsNeverPlays)
{
    // Fetches the genuine audio first, so the delayed reply scripted below carries a playable
    // file. Otherwise the clip could stay silent just because its bytes were unusable.
    const QByteArray audio = server().request("GET", greeting, {}, {{"Authorization", "Bearer " + server().signIn().toUtf8()}}).body;
    ASSERT_TRUE(audio.startsWith("RIFF"));
    server().script({{"path", greeting}, {"delay", 0.3}, {"contentType", "audio/wav"},
                     {"bodyBase64", QString::fromLatin1(audio.toBase64())}});
    // The reply is held back for 0.3 s and both toggles run without a turn of the event loop
    // between them, so the second one meets a clip that is still loading.
    clips().toggle(u"greeting-a"_s, greeting);
    clips().toggle(u"greeting-a"_s, greeting);
    EXPECT_EQ(state(), ClipState{});
    // The download completes in the same turn of the event loop that writes the file.
    KIVO_WAIT_FOR(QFileInfo::exists(QDir(cacheDir()).filePath(u"kivo-greeting_002Da.wav"_s)));
    // Stops are allowed in the log, so the check looks only for the word "play" in the joined
    // text.
    EXPECT_FALSE(f.players->take().join(u'\n').contains(u"play"_s));
    EXPECT_EQ(state(), ClipState{});
}

TEST_F(ClipPlayerTest, AClipIsDownloadedOnceUnderASafeNameInAPrivateFolder)
{
    const QString id = u"greet/unavailable 1"_s;
    // The slash becomes _002F and the space _0020; the final 1 in "_00201" is the id's own digit,
    // not part of the code.
    const QString file = QDir(cacheDir()).filePath(u"kivo-greet_002Funavailable_00201.wav"_s);
    server().clearRequests();
    clips().open(id, greeting);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(QFileInfo::exists(file));
    // Masks out the owner's bits: the test demands that group and others have no rights at all, on
    // the folder as well as on the file.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(cacheDir()) & others, QFileDevice::Permissions{});
    EXPECT_EQ(QFile::permissions(file) & others, QFileDevice::Permissions{});

    // open() on the current clip plays it again, where toggle() would stop it. The count stays at
    // 1 because the file is already there.
    clips().open(id, greeting);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state().playing);
    EXPECT_EQ(downloads(greeting), 1);

    // The file on disk decides whether to download: once it is removed, the same id is requested
    // again and the count goes to 2.
    QFile::remove(file);
    clips().open(id, greeting);
    ASSERT_TRUE(settled());
    EXPECT_EQ(downloads(greeting), 2);
}

TEST_F(ClipPlayerTest, FailuresLeaveNoClipCurrent)
{
    // The reply succeeds with 44 bytes, so this case fails on its content and not on its HTTP
    // status.
    server().script({{"path", voicemail}, {"bodyBase64", QString::fromLatin1(QByteArray(44, 'x').toBase64())},
                     {"contentType", "audio/wav"}});
    const struct {
        const char* name;
        QString path;
        QString error;
    } cases[] = {
        {"no such audio", u"/api/phone/voicemails/vm-404/audio"_s, u"Audio is not available."_s},
        {"an empty recording", voicemail, u"This recording is empty."_s},
    };
    for (const auto& c : cases) {
        clips().open(QString::fromLatin1(c.name), c.path);
        ASSERT_TRUE(settled());
        // The wanted state has an error and is otherwise at its defaults, so the comparison also
        // proves that no clip id, loading or playing flag remains.
        ClipState want;
        want.error = c.error;
        EXPECT_EQ(state(), want) << c.name;
        // A file left behind would be taken as a cached clip the next time the same id is opened.
        EXPECT_FALSE(QFileInfo::exists(f.c.read(mediaCacheProvider)->clipFile(QString::fromLatin1(c.name)))) << c.name;
    }

    f.session(nullptr);
    clips().open(u"greeting-a"_s, greeting);
    ASSERT_TRUE(settled());
    EXPECT_EQ(state().error, u"Signed out."_s);
    EXPECT_EQ(state().clipId, std::nullopt);
}

TEST_F(ClipPlayerTest, APlayerFailureIsShownWithItsReason)
{
    clips().open(u"greeting-a"_s, greeting);
    ASSERT_TRUE(settled());
    // The failure arrives after playback has begun, so the playing state must give way to the
    // error, with the player's own reason in brackets.
    player().reportFailure(u"no output device"_s);
    ClipState want;
    want.error = u"Could not play this clip (no output device)."_s;
    EXPECT_EQ(state(), want);
}

// Duration and position come from the player's reports and not from the download. The end of the
// clip clears both along with the id, leaving the same state as a stop.
TEST_F(ClipPlayerTest, ProgressFollowsThePlayerUntilTheEnd)
{
    clips().open(u"greeting-a"_s, greeting);
    ASSERT_TRUE(settled());
    EXPECT_EQ(state().duration, 0ms); // the player did not know it yet
    player().reportDuration(500ms);
    player().reportPosition(200ms);
    EXPECT_EQ(state().clipId, u"greeting-a"_s);
    EXPECT_TRUE(state().playing);
    EXPECT_EQ(state().duration, 500ms);
    EXPECT_EQ(state().position, 200ms);
    player().reportEnd();
    EXPECT_EQ(state(), ClipState{});
}

// The server answers 1.5 s late; the session ends while the download waits. Once the download
// has answered, the emptied cache is still empty, and the next session fetches the clip anew.
TEST_F(ClipPlayerTest, ADownloadThatOutlivesItsSessionWritesNothing)
{
    server().script({{"path", voicemail}, {"delay", 1.5}, {"contentType", "audio/wav"},
                     {"bodyBase64", QString::fromLatin1(QByteArray(4096, 'a').toBase64())}});
    std::optional<api::ApiResult<ClipFile>> answer;
    // Something of the session may outlive it for a moment (a waveform job holds its client).
    std::shared_ptr<api::KivoApi> ended = f.c.read(session::apiProvider);
    fetchClip(ended, *f.c.read(mediaCacheProvider), u"vm-1"_s, voicemail, [&](api::ApiResult<ClipFile> r) { answer = r; });
    // Waits until the server has logged the request, so the session ends with the download under
    // way and not before it was sent.
    KIVO_WAIT_EQ(downloads(voicemail), 1);
    f.session(nullptr);
    KIVO_WAIT_FOR(answer.has_value());
    // The optional is known to be filled by now; this tests the ApiResult inside it, which must be
    // a failure even though the server did answer.
    EXPECT_FALSE(*answer);
    // Hidden files are listed too because an unfinished download lives under a name that begins
    // with a dot.
    EXPECT_EQ(QDir(cacheDir()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    f.session(std::make_shared<api::KivoApi>(server().address(), server().signIn()));
    answer.reset();
    fetchClip(f.c.read(session::apiProvider), *f.c.read(mediaCacheProvider), u"vm-1"_s, voicemail,
              [&](api::ApiResult<ClipFile> r) { answer = r; });
    KIVO_WAIT_FOR(answer.has_value());
    ASSERT_TRUE(*answer) << answer->error().message().toStdString();
    // `downloaded` tells a fresh fetch from a cache hit, so it shows that nothing from the ended
    // session was reused.
    EXPECT_TRUE(answer->value().downloaded);
}

// A recording goes to disk as it arrives: with the server stalled halfway, half of it is already
// in a private temporary file, under no name a reader would take; emptying the cache ends it.
TEST_F(ClipPlayerTest, ARecordingIsStreamedToDisk)
{
    // The body is 1 << 20 = 1048576 bytes, and the stalled server sends half, so the temporary
    // file must hold exactly 524288 bytes before the test goes on.
    const QByteArray body(1 << 20, 'r');
    server().script({{"path", voicemail}, {"stall", 30}, {"contentType", "audio/wav"},
                     {"bodyBase64", QString::fromLatin1(body.toBase64())}});
    auto cache = f.c.read(mediaCacheProvider);
    std::optional<api::ApiResult<QString>> answer;
    cache->download(f.c.read(session::apiProvider), voicemail, cache->clipFile(u"vm-1"_s),
                    [&](api::ApiResult<QString> r) { answer = r; });
    auto partial = [&] {
        const QFileInfoList files = QDir(cacheDir()).entryInfoList(QDir::Files | QDir::Hidden);
        // Requires a single file, so the final name must not exist beside the temporary one while
        // the transfer is incomplete.
        return files.size() == 1 && files[0].fileName().startsWith(u'.') && files[0].size() == body.size() / 2;
    };
    KIVO_WAIT_FOR(partial());
    EXPECT_EQ(QFile::permissions(QDir(cacheDir()).entryInfoList(QDir::Files | QDir::Hidden)[0].filePath())
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions{});
    EXPECT_FALSE(answer.has_value());
    // Emptying the cache must also end the running transfer: the caller gets a failure instead of
    // waiting out the stall, and the partial file goes.
    cache->clear();
    KIVO_WAIT_FOR(answer.has_value());
    EXPECT_FALSE(*answer);
    EXPECT_EQ(QDir(cacheDir()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// Within a session the cache keeps to its limit: the files used longest ago go first, and one
// used again counts as new.
TEST_F(ClipPlayerTest, TheCacheKeepsToItsLimit)
{
    // Each recording is 600 bytes, so a limit of 1500 holds two (1200) but not three (1800).
    f.c.overrideWith(mediaCacheLimitProvider, state::overrideValue(mediaCacheLimitProvider, qint64(1500)));
    const QString audio = QString::fromLatin1(QByteArray(600, 'a').toBase64());
    for (const char* id : {"a", "b", "c"})
        server().script({{"path", u"/api/phone/voicemails/%1/audio"_s.arg(QLatin1String(id))}, {"contentType", "audio/wav"},
                         {"bodyBase64", audio}});
    // Gives true only for a fresh download; a cache hit, a failure and a timeout all give false.
    auto fetch = [&](const char* id) -> bool {
        std::optional<api::ApiResult<ClipFile>> answer;
        fetchClip(f.c.read(session::apiProvider), *f.c.read(mediaCacheProvider), QString::fromLatin1(id),
                  u"/api/phone/voicemails/%1/audio"_s.arg(QLatin1String(id)), [&](api::ApiResult<ClipFile> r) { answer = r; });
        if (!QTest::qWaitFor([&] { return answer.has_value(); }, 10000))
            return false;
        return answer->ok() && answer->value().downloaded;
    };
    EXPECT_TRUE(fetch("a"));
    EXPECT_TRUE(fetch("b"));
    // This hit makes A more recently used than B. When C brings the total to 1800, B is the one to
    // go and A and C remain with 1200; by order of download alone A would have gone.
    EXPECT_FALSE(fetch("a")) << "from the cache";
    EXPECT_TRUE(fetch("c"));
    EXPECT_EQ(QDir(cacheDir()).entryList(QDir::Files), (QStringList{"kivo-a.wav", "kivo-c.wav"}));
}

TEST_F(ClipPlayerTest, TheEndOfTheSessionStopsTheClipAndEmptiesTheCache)
{
    f.c.read(mediaCacheProvider);
    clips().open(u"greeting-a"_s, greeting);
    ASSERT_TRUE(settled());
    // The delay keeps the second clip loading when the session ends, so the end has to deal with a
    // cached file and a download in progress together.
    server().script({{"path", voicemail}, {"delay", 0.3}});
    clips().open(u"vm-1"_s, voicemail);
    f.session(nullptr);
    // Neither check waits, so the clip must be stopped and the files removed by the time session()
    // returns.
    EXPECT_EQ(state(), ClipState{});
    EXPECT_EQ(QDir(cacheDir()).entryList(QDir::Files), QStringList{});
}

// Two keys never share a file, so one clip never plays in place of another.
TEST(MediaCache, DifferentKeysNeverShareAFile)
{
    QTemporaryDir dir;
    const MediaCache cache(dir.path());
    // At 300 characters the id is longer than the 255 bytes checked below, and its partner differs
    // only in one character added at the end, so cutting the name short would make the two
    // collide.
    const QString longId(300, u'x');
    // Each pair would meet under a simpler naming scheme. Joining with plain dashes, for example,
    // turns both ("a-b", "c") and ("a", "b-c") into a-b-c, and replacing unusual characters by "_"
    // makes a/b and a_b the same.
    const struct {
        const char* what;
        QString a, b;
    } cases[] = {
        {"a dash inside the call id or the channel", cache.recordingFile(u"a-b"_s, u"c"_s), cache.recordingFile(u"a"_s, u"b-c"_s)},
        {"mailboxes in Persian digits", cache.clipFile(u"greeting-default-۱۰۱-busy"_s), cache.clipFile(u"greeting-default-۱۰۲-busy"_s)},
        {"a character and its stand-in", cache.clipFile(u"a/b"_s), cache.clipFile(u"a_b"_s)},
        {"a clip named like a recording", cache.clipFile(u"rec-1-mix"_s), cache.recordingFile(u"1"_s, u"mix"_s)},
        {"ids too long for a file name", cache.clipFile(longId), cache.clipFile(longId + u'y')},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.a, c.b) << c.what;
        for (const QString& file : {c.a, c.b}) {
            // The file must lie directly in the cache folder: a slash in a key may not create or
            // reach another directory.
            EXPECT_EQ(QFileInfo(file).path(), dir.path()) << c.what;
            EXPECT_LE(QFileInfo(file).fileName().toUtf8().size(), 255) << c.what;
            // Names are limited to ASCII letters, digits, dot, underscore and dash, so Persian
            // digits have to be encoded and cannot be passed through or dropped.
            EXPECT_TRUE(QFileInfo(file).fileName().contains(QRegularExpression(u"^[A-Za-z0-9._-]+$"_s))) << c.what;
        }
    }
}

TEST(MediaCache, DropsTheClipsOfOneKindOnly)
{
    QTemporaryDir dir;
    const MediaCache cache(dir.path());
    for (const QString& name : {cache.clipFile(u"greeting-default-101-unavail"_s), cache.clipFile(u"greeting-default-101-busy"_s),
                                cache.clipFile(u"vm-1"_s), cache.recordingFile(u"1765000001.11"_s, u"mix"_s)}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The prefix is given as it stands in the key, with a plain dash, although the files on disk
    // carry _002D in its place; dropClips() has to match the encoded form.
    cache.dropClips(u"greeting-"_s);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"kivo-rec-1765000001.11-mix.wav", "kivo-vm_002D1.wav"}));
    // Dots stay as they are, but the slash becomes _002F, so "../x" is an ordinary part of a file
    // name. The plain dashes are the separators between "rec", the call id and the channel.
    EXPECT_EQ(cache.recordingFile(u"../x"_s, u"a/b"_s), QDir(dir.path()).filePath(u"kivo-rec-.._002Fx-a_002Fb.wav"_s));
}

} // namespace
} // namespace kivo::audio::test
