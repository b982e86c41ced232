// The recording engine with the real players on a private sound server, against the local Kivo
// server: a call's recording streams through the relay and plays on; a room recording opens one
// stream per person.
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
