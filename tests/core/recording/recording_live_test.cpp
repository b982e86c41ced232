// The recording engine with the real players on a private sound server, against the local Kivo
// server: a call's recording streams through the relay and plays on, also through quick runs of
// rate clicks, skips and side switches; a file shorter than its listing ends where it does; a
// room recording opens one stream per person.
#include "api_test_support.h"
#include "installed.h"
#include "sound_server_test.h"
#include "wait.h"
#include "core/recording/recording_playback.h"
#include "core/audio/media_cache.h"
#include "core/audio/player_factory.h"
#include "core/session/session_providers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kivo::recording {
namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

class RecordingLive : public media::test::SoundServerTest {
protected:
    void SetUp() override
    {
        SoundServerTest::SetUp();
        if (HasFatalFailure())
            return;
        c = std::make_unique<state::Container>();
        c->overrideWith(audio::mediaCacheFolderProvider, state::overrideValue(audio::mediaCacheFolderProvider, cache.path()));
        c->overrideWith(session::apiProvider, state::overrideValue(session::apiProvider,
            std::make_shared<api::KivoApi>(server().address(), server().signIn())));
        on = c->listen(recordingPlaybackProvider, [](const Playback&) {});
    }
    void TearDown() override
    {
        on.close();
        c.reset(); // the players go before the sound server
    }
    RecordingPlayback& engine() { return c->notifier(recordingPlaybackProvider); }
    Playback state() { return c->read(recordingPlaybackProvider); }

    QTemporaryDir cache;
    std::unique_ptr<state::Container> c;
    state::Subscription on;
};

TEST_F(RecordingLive, ACallsRecordingStreamsThroughTheRelayAndPlaysOn)
{
    // A ten-second recording of both sides and the mix.
    const QByteArray call = R"({"id": "1765008888.1", "recordings": ["mixed", "in", "out"], "recordingSeconds": 10})";
    ASSERT_EQ(server().request("POST", u"/_control/history"_s, call).status, 200);
    api::CallRecord record;
    record.id = u"1765008888.1"_s;
    record.recordings = {u"mixed"_s, u"in"_s, u"out"_s};
    record.duration = 10s;

    engine().open(record, u"Sara"_s, true);
    KIVO_WAIT_FOR(state().position > 300ms);
    EXPECT_TRUE(state().playing);
    EXPECT_EQ(state().error, std::nullopt);
    KIVO_WAIT_FOR(state().duration > 9s);
    EXPECT_FALSE(server().requests(u"/api/phone/recordings/1765008888.1/mixed"_s).isEmpty());

    engine().pause();
    const milliseconds at = state().position;
    engine().switchChannel(u"out"_s);
    KIVO_WAIT_FOR(!server().requests(u"/api/phone/recordings/1765008888.1/out"_s).isEmpty());
    EXPECT_FALSE(state().playing);
    KIVO_WAIT_FOR(state().position >= at); // the new side loads, then goes to the same place
    engine().stop();
    EXPECT_EQ(state(), Playback{});
}

// The rate button clicked round quickly: whatever the pace, the recording plays on at the last
// rate, the engine saying it plays only while it does.
TEST_F(RecordingLive, QuickRateChangesKeepItPlaying)
{
    const QByteArray call = R"({"id": "1765008888.2", "recordings": ["mixed"], "recordingSeconds": 60})";
    ASSERT_EQ(server().request("POST", u"/_control/history"_s, call).status, 200);
    api::CallRecord record;
    record.id = u"1765008888.2"_s;
    record.recordings = {u"mixed"_s};
    record.duration = 60s;

    engine().open(record, u"Sara"_s, true);
    KIVO_WAIT_FOR(state().position > 500ms);
    for (const double rate : {1.5, 2.0, 1.0}) // three clicks, each on a turn of its own
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this, rate] { engine().setRate(rate); }, Qt::QueuedConnection);
    KIVO_WAIT_FOR(state().rate == 1.0);
    const milliseconds from = state().position;
    KIVO_WAIT_FOR(state().position > from + 1500ms);
    EXPECT_TRUE(state().playing);
    EXPECT_EQ(state().error, std::nullopt);
}

// Rate clicks, skips and side switches in quick runs on a relayed recording, as a user makes
// them: whatever the run, the recording moves on afterwards and says it plays.
TEST_F(RecordingLive, RateSkipAndSideRunsKeepItMoving)
{
    const QByteArray call = R"({"id": "1765008888.3", "recordings": ["mixed", "in", "out"], "recordingSeconds": 600})";
    ASSERT_EQ(server().request("POST", u"/_control/history"_s, call).status, 200);
    api::CallRecord record;
    record.id = u"1765008888.3"_s;
    record.recordings = {u"mixed"_s, u"in"_s, u"out"_s};
    record.duration = 600s;

    struct Step {
        double rate = 0;       // a rate click...
        milliseconds skip{0};  // ...or a skip by this much...
        const char* side = ""; // ...or another side
    };
    const Step r1{1.0}, r15{1.5}, r2{2.0}, ahead{0, 15s}, back{0, -15s}, in{0, 0ms, "in"}, out{0, 0ms, "out"};
    const struct {
        const char* name;
        QList<Step> steps;
    } runs[] = {
        {"round the rates", {r15, r2, r1}},
        {"round the rates twice", {r15, r2, r1, r15, r2, r1}},
        {"a side, a rate, a skip", {out, r15, ahead}},
        {"skips both ways", {ahead, ahead, back, ahead}},
        {"rates between skips", {r2, ahead, r15, back, r1}},
        {"sides back and forth at a rate", {r15, in, out, in, r1}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        engine().open(record, u"Sara"_s, true);
        KIVO_WAIT_FOR(state().position > 500ms);
        for (const Step& step : run.steps) {
            if (step.rate > 0)
                engine().setRate(step.rate);
            else if (step.skip != 0ms)
                engine().seek(state().position + step.skip);
            else
                engine().switchChannel(QString::fromLatin1(step.side));
            // The next click once a little more has been heard from where this one left it.
            const milliseconds after = state().position;
            KIVO_WAIT_FOR(state().position > after + 400ms);
        }
        const milliseconds from = state().position;
        KIVO_WAIT_FOR(state().position > from + 1500ms);
        EXPECT_TRUE(state().playing);
        EXPECT_EQ(state().error, std::nullopt);
        engine().stop();
    }
}

// A recording whose file holds less than its listed length: the playback ends where the file
// does, ready to play again from the start.
TEST_F(RecordingLive, AFileShorterThanItsListingEndsAtItsRealEnd)
{
    const auto wav = [](int seconds, int claimedSeconds) {
        QByteArray samples(seconds * 16000, '\0');
        for (qsizetype i = 0; i + 1 < samples.size(); i += 2)
            samples[i + 1] = char((i / 2) % 20 < 10 ? 0x20 : 0xe0); // a square tone, 400 Hz
        const quint32 claimed = quint32(claimedSeconds * 16000);
        QByteArray head("RIFF");
        const auto put = [&head](quint32 v, int bytes) {
            for (int b = 0; b < bytes; ++b)
                head.append(char((v >> (8 * b)) & 0xff));
        };
        put(36 + claimed, 4);
        head += "WAVEfmt ";
        put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
        head += "data";
        put(claimed, 4);
        return head + samples;
    };
    const struct {
        const char* name;
        int seconds, claimed;
        milliseconds skipTo; // a skip past the real end once it plays; zero: none
    } cases[] = {{"a short file", 3, 3, 0ms},
                 {"a header that claims more", 3, 30, 0ms},
                 {"a skip past its end", 3, 3, 20s},
                 {"a skip past its end, the header claiming more", 3, 30, 20s}};
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString id = u"1765008889.%1"_s.arg(++n);
        const QByteArray call = QJsonDocument(QJsonObject{{u"id"_s, id}, {u"recordings"_s, QJsonArray{u"mixed"_s}}}).toJson();
        ASSERT_EQ(server().request("POST", u"/_control/history"_s, call).status, 200);
        server().script(QJsonObject{{u"path"_s, u"/api/phone/recordings/%1/mixed"_s.arg(id)},
                                    {u"bodyBase64"_s, QString::fromLatin1(wav(k.seconds, k.claimed).toBase64())},
                                    {u"contentType"_s, u"audio/wav"_s}});
        api::CallRecord record;
        record.id = id;
        record.recordings = {u"mixed"_s};
        record.duration = 30s; // as listed

        engine().open(record, u"Sara"_s, true);
        KIVO_WAIT_FOR(state().position > 1s);
        if (k.skipTo > 0ms)
            engine().seek(k.skipTo);
        KIVO_WAIT_FOR(!state().playing);
        EXPECT_EQ(state().position, 0ms);
        EXPECT_EQ(state().error, std::nullopt);
        engine().stop();
    }
}

TEST_F(RecordingLive, ARoomRecordingOpensOneStreamPerPerson)
{
    api::CallRecord room;
    room.id = u"rec-1"_s;
    room.duration = 170s;
    room.kindLabel = u"Conference recording"_s;
    const QString track = u"/api/phone/rooms/room-1/recordings/rec-1/mix?with=%1"_s;
    engine().openLayers(room, u"Weekly sync"_s, {{u"p-1"_s, track.arg(u"p-1")}, {u"p-2"_s, track.arg(u"p-2")}}, true,
                        {{u"p-2"_s, 0.5}});
    KIVO_WAIT_FOR(state().position > 300ms);
    EXPECT_TRUE(state().playing);
    const QJsonArray asked = server().requests(u"/api/phone/rooms/room-1/recordings/rec-1/mix"_s);
    QSet<QString> people;
    for (const QJsonValue& r : asked)
        people << r[u"query"_s].toString();
    EXPECT_EQ(people, (QSet<QString>{u"with=p-1"_s, u"with=p-2"_s}));
}

} // namespace
} // namespace kivo::recording
