// The real device path: a private PulseAudio server with null devices stands in for the sound
// card.
#include "audio_probe.h"
#include "call_fixture.h"
#include "installed.h"
#include "pulse_server.h"

#include <QFile>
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

// The last `seconds` of a test-mode recording (16-bit mono at 48 kHz).
QVector<qint16> lastOf(const QString& path, double seconds)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() <= 44)
        return {};
    const qint64 want = qint64(seconds * 48000) * 2;
    const qint64 from = std::max<qint64>(44, f.size() - want) & ~qint64(1);
    f.seek(from);
    const QByteArray data = f.readAll();
    QVector<qint16> samples(data.size() / 2);
    memcpy(samples.data(), data.constData(), size_t(samples.size()) * 2);
    return samples;
}

// Whatever the format the sound server captures in, the far end hears the microphone from the
// moment the call is up, and all of it. The microphone opens with the call, before the far end
// answers (a source's first audio can take seconds: the server's own sine source hands over
// two seconds at a time, the first two seconds after it was opened), so by the time the call
// is up the far end hears it as long as the near end hears the far end's tone; a source that
// delivers in long blocks still goes out at the pace it was captured, none of it dropped. The
// other sources are the monitors of null sinks in each format with a sine playing into them.
TEST_F(Devices, EveryCaptureFormatIsHeardFromTheMomentTheCallIsUp)
{
    struct Row {
        const char* name;
        QStringList source;  // the module that makes the microphone
        QString microphone;  // the source Kivo takes as its default
    };
    const Row rows[] = {
        {"float mono 44.1 kHz, in long blocks", {"module-sine-source", "source_name=sine441", "rate=44100", "frequency=700"},
            "sine441"},
        {"float mono 48 kHz, in long blocks", {"module-sine-source", "source_name=sine48", "rate=48000", "frequency=700"},
            "sine48"},
        {"float mono 44.1 kHz", {"module-null-sink", "sink_name=f1", "format=float32le", "channels=1", "rate=44100"}, "f1"},
        {"16-bit stereo 48 kHz", {"module-null-sink", "sink_name=s2", "format=s16le", "channels=2", "rate=48000"}, "s2"},
        {"16-bit mono 44.1 kHz", {"module-null-sink", "sink_name=s1", "format=s16le", "channels=1", "rate=44100"}, "s1"},
        {"float stereo 48 kHz", {"module-null-sink", "sink_name=f2", "format=float32le", "channels=2", "rate=48000"}, "f2"},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(pulse->pactl(QStringList{"load-module"} + r.source)) << "the sound server made no such source";
        QString source = r.microphone;
        if (r.source.first() == "module-null-sink") {
            ASSERT_TRUE(pulse->pactl({"load-module", "module-sine", "sink=" + r.microphone, "frequency=700"}));
            source += ".monitor";
        }
        ASSERT_TRUE(pulse->pactl({"set-default-source", source}));

        EngineOptions device;
        device.loopbackIce = true;
        ++n;
        const QString heardThere = dir.filePath(QStringLiteral("heard-there-%1.wav").arg(n));
        const QString heardHere = dir.filePath(QStringLiteral("heard-here-%1.wav").arg(n));
        device.recordPath = heardHere;
        CallPair call(device, toneOptions(660, heardThere));
        bool microphone = false;
        QObject::connect(call.a.pc.get(), &PeerConnection::levelMeasured, [&](bool outgoing, double rmsDb, qint64) {
            microphone = microphone || (outgoing && rmsDb > -60.0);
        });
        // The call rings at the far end until the microphone has spoken: the sending side
        // measures silence from the start, before a source that hands over long blocks has
        // given its first.
        const auto offer = offerFrom(*call.a.pc, kivo::sip::MediaDirection::SendRecv);
        ASSERT_TRUE(offer.ok()) << offer.error.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return microphone; }, 15000)) << "the microphone did not open with the call";
        const auto answer = answerFrom(*call.b.pc, offer.sdp, kivo::sip::MediaDirection::SendRecv);
        ASSERT_TRUE(answer.ok()) << answer.error.toStdString();
        ASSERT_EQ(applyAnswer(*call.a.pc, answer.sdp), QString());
        ASSERT_TRUE(call.waitConnected());

        // Each side records what it hears from its first packet on: once the near end has
        // heard four seconds of the far end, the far end has heard as much of the microphone,
        // less the moment its first packet took.
        ASSERT_TRUE(QTest::qWaitFor([&] { return recordedSeconds(heardHere) >= 4.0; }, 20000));
        const double there = recordedSeconds(heardThere);
        EXPECT_GE(there, 3.0) << "the far end heard " << there << " s of the microphone";
        const QVector<qint16> last = lastOf(heardThere, 3.0);
        for (qsizetype at = 0; at + 24000 <= last.size(); at += 24000) {
            const QVector<qint16> half = last.mid(at, 24000);
            EXPECT_GT(rms(half), 0.05) << "silent at " << at / 48000.0 << " s of the last three";
            EXPECT_NEAR(dominantFrequency(half, 48000), 700, 15) << "at " << at / 48000.0 << " s of the last three";
        }
        EXPECT_TRUE(call.a.failures.isEmpty()) << call.a.failures.join("; ").toStdString();
        call.close();
    }
}

// With no sound server and no sound card the call runs as usual: silence goes out, what comes
// in is dropped, and hold and resume are negotiated like any other call's. The call says which
// devices it goes without.
TEST(NoSoundDevice, HoldsAndResumesAndSaysWhichDevicesAreMissing)
{
    QTemporaryDir dir;
    // No sound server answers here, whatever the machine has.
    const QByteArray previous = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", ("unix:" + dir.filePath("no-server")).toUtf8());
    EngineOptions device;
    device.loopbackIce = true;
    {
        // The device monitor has looked (and found nothing) before the call starts.
        MediaEngine probe(device);
        std::optional<QList<AudioDevice>> listed;
        probe.listDevices([&](const QList<AudioDevice>& d, const QString&) { listed = d; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed.has_value(); }, 12000));
        ASSERT_TRUE(listed->isEmpty()) << "this machine has a sound device";
    }
    const QString heard = dir.filePath("b.wav");
    CallPair call(device, toneOptions(660, heard));
    QSignalSpy missing(call.a.pc.get(), &PeerConnection::deviceMissing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return call.a.engine->devices().isReady(); }, 12000));
    ASSERT_EQ(call.negotiate(), QString());
    ASSERT_TRUE(call.waitConnected());
    ASSERT_TRUE(recordingGrows(heard, 0.5)) << "the far end hears the call (silence)";
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.a.pc->missingDevices().size() == 2; }, 10000))
        << call.a.pc->missingDevices().join(',').toStdString();
    EXPECT_EQ(missing.count(), 2) << "each device is told once";

    // hold, then resume: each a new offer and answer
    ASSERT_EQ(call.negotiate(kivo::sip::MediaDirection::SendOnly), QString());
    EXPECT_EQ(call.a.pc->direction(), kivo::sip::MediaDirection::SendOnly);
    ASSERT_EQ(call.negotiate(kivo::sip::MediaDirection::SendRecv), QString());
    EXPECT_EQ(call.a.pc->direction(), kivo::sip::MediaDirection::SendRecv);
    const double sent = sumOf(statsOf(*call.a.pc), "outbound-rtp", "packetsSent");
    EXPECT_TRUE(QTest::qWaitFor([&] { return sumOf(statsOf(*call.a.pc), "outbound-rtp", "packetsSent") > sent + 25; }, 5000))
        << "sending again after the resume";
    EXPECT_TRUE(call.a.failures.isEmpty()) << call.a.failures.join("; ").toStdString();
    EXPECT_EQ(missing.count(), 2);
    call.close();
    qputenv("PULSE_SERVER", previous);
    if (previous.isEmpty())
        qunsetenv("PULSE_SERVER");
}

// The side without a sound device answered and holds before any of its silence went out: its
// offer is made from what its sender says it sends, which was the telephone-event source's
// format alone (the far end found no codec in it, and the hold failed at once).
TEST(NoSoundDevice, TheAnsweringSideHoldsAndResumesBeforeItsSilenceStarted)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", ("unix:" + dir.filePath("no-server")).toUtf8());
    EngineOptions device;
    device.loopbackIce = true;
    CallPair call(toneOptions(660, dir.filePath("a.wav")), device);
    ASSERT_EQ(call.negotiate(), QString());
    ASSERT_TRUE(call.waitConnected());
    for (auto direction : {kivo::sip::MediaDirection::SendOnly, kivo::sip::MediaDirection::SendRecv}) {
        const auto offer = offerFrom(*call.b.pc, direction);
        ASSERT_TRUE(offer.ok()) << offer.error.toStdString();
        const auto answer = answerFrom(*call.a.pc, offer.sdp, kivo::sip::MediaDirection::SendRecv);
        ASSERT_TRUE(answer.ok()) << answer.error.toStdString() << "\n" << offer.sdp.toStdString();
        const QString applied = applyAnswer(*call.b.pc, answer.sdp);
        ASSERT_TRUE(applied.isEmpty()) << applied.toStdString();
        EXPECT_EQ(call.b.pc->direction(), direction);
    }
    EXPECT_TRUE(call.b.failures.isEmpty()) << call.b.failures.join("; ").toStdString();
    call.close();
    qputenv("PULSE_SERVER", previous);
    if (previous.isEmpty())
        qunsetenv("PULSE_SERVER");
}

} // namespace
