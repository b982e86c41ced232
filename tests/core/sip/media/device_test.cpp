// The real device path: a private PulseAudio server with null devices stands in for the sound
// card.
#include "audio_probe.h"
#include "call_fixture.h"
#include "installed.h"
#include "pulse_server.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kivo::media;
using namespace kivo::media::test;

namespace {

class Devices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installed(QStringLiteral("pulseaudio")));
        pulse = std::make_unique<PulseServer>(dir.path());
        ASSERT_TRUE(pulse->isRunning()) << pulse->output().toStdString();
    }
    void TearDown() override { pulse.reset(); }

    QList<AudioDevice> listed(MediaEngine& engine)
    {
        std::optional<QList<AudioDevice>> result;
        engine.listDevices([&](const QList<AudioDevice>& d, const QString&) { result = d; });
        // An empty list on a time-out would pass every check that a device is gone.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 12000))
            ADD_FAILURE() << "the engine did not list the devices";
        return result.value_or(QList<AudioDevice>{});
    }

    QString select(MediaEngine& engine, const QString& kind, const QString& id)
    {
        std::optional<QString> result;
        engine.selectDevice(kind, id, [&](const QString& e) { result = e; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 3000))
            ADD_FAILURE() << "the engine did not answer the choice of a device";
        return result.value_or(QStringLiteral("no answer"));
    }

    static bool has(const QList<AudioDevice>& list, const QString& kind, const QString& id)
    {
        return std::any_of(list.begin(), list.end(), [&](const AudioDevice& d) { return d.kind == kind && d.id == id; });
    }

    QTemporaryDir dir;
    std::unique_ptr<PulseServer> pulse;
};

TEST_F(Devices, ListsEachKindUnderADefaultAndFollowsDevicesComingAndGoing)
{
    MediaEngine engine;
    const QList<AudioDevice> first = listed(engine);
    ASSERT_GE(first.size(), 4);
    EXPECT_EQ(first.first(), (AudioDevice{"default", "audioinput", "Default"}));
    EXPECT_TRUE(has(first, "audioinput", "mic"));
    EXPECT_TRUE(has(first, "audiooutput", "default"));
    EXPECT_TRUE(has(first, "audiooutput", "speakers"));
    EXPECT_FALSE(has(first, "audioinput", "speakers.monitor")); // an output's echo is no microphone

    QSignalSpy changed(&engine, &MediaEngine::devicesChanged);
    const QString module = pulse->pactl({"load-module", "module-null-sink", "sink_name=headset"}).value_or("").trimmed();
    ASSERT_FALSE(module.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return has(listed(engine), "audiooutput", "headset"); }, 5000));
    EXPECT_GE(changed.count(), 1);

    QSignalSpy removed(&engine.devices(), &AudioDevices::removed);
    ASSERT_TRUE(pulse->pactl({"unload-module", module}));
    ASSERT_TRUE(removed.wait(5000));
    EXPECT_EQ(removed.first(), (QVariantList{"audiooutput", "headset"}));
    EXPECT_FALSE(has(listed(engine), "audiooutput", "headset"));
}

TEST_F(Devices, SelectionAcceptsListedDevicesOnly)
{
    MediaEngine engine;
    ASSERT_FALSE(listed(engine).isEmpty());
    EXPECT_EQ(select(engine, "audioinput", "mic"), QString());
    EXPECT_EQ(engine.selectedDevice("audioinput"), "mic");
    EXPECT_FALSE(select(engine, "audioinput", "speakers").isEmpty()); // an output is no input
    EXPECT_FALSE(select(engine, "videoinput", "default").isEmpty());
    EXPECT_EQ(engine.selectedDevice("audioinput"), "mic");
    EXPECT_EQ(select(engine, "audioinput", "default"), QString());
    EXPECT_EQ(engine.selectedDevice("audioinput"), "default");
}

// Which sink plays the call: the sink name of the engine's playback stream.
QString playingOn(const PulseServer& pulse)
{
    const QString sinks = pulse.pactl({"list", "short", "sinks"}).value_or("");
    const QString inputs = pulse.pactl({"list", "short", "sink-inputs"}).value_or("");
    for (const QString& input : inputs.split('\n', Qt::SkipEmptyParts)) {
        const QString sinkIndex = input.section('\t', 1, 1);
        for (const QString& sink : sinks.split('\n', Qt::SkipEmptyParts))
            if (sink.section('\t', 0, 0) == sinkIndex)
                return sink.section('\t', 1, 1);
    }
    return {};
}

// Which sources the engine records from, by name.
QStringList capturingFrom(const PulseServer& pulse)
{
    const QString sources = pulse.pactl({"list", "short", "sources"}).value_or("");
    const QString outputs = pulse.pactl({"list", "short", "source-outputs"}).value_or("");
    QStringList names;
    for (const QString& output : outputs.split('\n', Qt::SkipEmptyParts)) {
        const QString index = output.section('\t', 1, 1);
        for (const QString& source : sources.split('\n', Qt::SkipEmptyParts))
            if (source.section('\t', 0, 0) == index)
                names << source.section('\t', 1, 1);
    }
    return names;
}

TEST_F(Devices, LiveCallSwitchesDevicesAndFallsBackToTheDefaultWhenOneDisappears)
{
    const QString module = pulse->pactl({"load-module", "module-null-sink", "sink_name=headset"}).value_or("").trimmed();
    ASSERT_TRUE(pulse->pactl({"set-default-sink", "speakers"}));
    EngineOptions device;
    device.loopbackIce = true;
    auto a = std::make_unique<MediaEngine>(device);
    ASSERT_TRUE(has(listed(*a), "audiooutput", "headset"));
    EXPECT_EQ(select(*a, "audiooutput", "speakers"), QString());

    MediaEngine b(toneOptions(660, dir.filePath("b.wav")));
    auto pa = a->createConnection({});
    auto pb = b.createConnection({});
    const auto offer = offerFrom(*pa, kivo::sip::MediaDirection::SendRecv);
    ASSERT_TRUE(offer.ok()) << offer.error.toStdString();
    const auto answer = answerFrom(*pb, offer.sdp, kivo::sip::MediaDirection::SendRecv);
    ASSERT_TRUE(answer.ok());
    ASSERT_TRUE(applyAnswer(*pa, answer.sdp).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return playingOn(*pulse) == "speakers"; }, 10000));
    // the microphone (the null source "mic") reaches the far end
    const auto sent = [&] { return sumOf(statsOf(*pa), "outbound-rtp", "packetsSent"); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent() > 25; }, 5000)) << sent();

    // switch the live call's microphone, and back to the default
    EXPECT_EQ(select(*a, "audioinput", "mic"), QString());
    EXPECT_EQ(pa->inputDevice(), "mic");
    EXPECT_TRUE(QTest::qWaitFor([&] { return capturingFrom(*pulse) == QStringList{"mic"}; }, 5000))
        << capturingFrom(*pulse).join(',').toStdString();
    const double before = sent();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent() > before + 25; }, 5000));

    // switch the live call to the headset
    EXPECT_EQ(select(*a, "audiooutput", "headset"), QString());
    EXPECT_EQ(pa->outputDevice(), "headset");
    ASSERT_TRUE(QTest::qWaitFor([&] { return playingOn(*pulse) == "headset"; }, 5000));
    const QByteArray onHeadset = pulse->record("headset", 600);
    QVector<qint16> samples(onHeadset.size() / 2);
    memcpy(samples.data(), onHeadset.constData(), size_t(samples.size()) * 2);
    EXPECT_GT(rms(samples), 0.05);
    EXPECT_NEAR(dominantFrequency(samples, 48000), 660, 10);

    // unplugged mid-call: the default takes over, never silence
    ASSERT_TRUE(pulse->pactl({"unload-module", module}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pa->outputDevice() == "default"; }, 5000));
    EXPECT_EQ(a->selectedDevice("audiooutput"), "default");
    ASSERT_TRUE(QTest::qWaitFor([&] { return playingOn(*pulse) == "speakers"; }, 5000));
    const QByteArray onSpeakers = pulse->record("speakers", 600);
    samples.resize(onSpeakers.size() / 2);
    memcpy(samples.data(), onSpeakers.constData(), size_t(samples.size()) * 2);
    EXPECT_GT(rms(samples), 0.05);
    EXPECT_NEAR(dominantFrequency(samples, 48000), 660, 10);
    pa->close();
    pb->close();
}

} // namespace
