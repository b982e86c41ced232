// Time from a key press to the keypad sound at the speaker.
//
// The app's own KivoSounds plays key "5" on the default speaker (a null sink of a private
// sound server, see keypad-latency.sh) while the speaker's monitor is recorded with a 5 ms
// buffer. Presses start being timed once one has been heard. The latency of a press is the
// time from the call to KivoSounds::key to the arrival of the first loud sample of the
// recording; the recording's own buffering is included, so the figure is an upper bound of the
// time the sound needs to reach the sink.
//
//   kivo-keypad-bench [--presses N] [--mode tap|tones]
#include "core/audio/kivo_sounds.h"
#include "core/audio/player_factory.h"
#include "core/state/clock.h"

#include <QAudioSource>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace kivo;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addOption({u"presses"_qs, u"How many presses to time."_qs, u"N"_qs, u"50"_qs});
    args.addOption({u"mode"_qs, u"Keypad sounds: tap or tones."_qs, u"MODE"_qs, u"tones"_qs});
    args.process(app);
    const int presses = args.value(u"presses"_qs).toInt();
    const bool tap = args.value(u"mode"_qs) == u"tap"_qs;

    QAudioDevice capture;
    QElapsedTimer waited;
    waited.start();
    while (capture.isNull() && waited.elapsed() < 5000) {
        for (const QAudioDevice& d : QMediaDevices::audioInputs())
            if (d.id() == "capture")
                capture = d;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (capture.isNull()) {
        std::fprintf(stderr, "kivo-keypad-bench: no recording device named \"capture\" (run keypad-latency.sh)\n");
        return 1;
    }

    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSource recorder(capture, format);
    recorder.setBufferSize(48000 * 2 * 5 / 1000);
    QIODevice* heard = recorder.start();

    audio::KivoSounds sounds(std::make_shared<audio::QtPlayerFactory>(), state::systemClock());
    sounds.setSettings(audio::SoundSettings{}.copyWith({}, tap ? audio::KeypadSounds::tap : audio::KeypadSounds::tones));

    QElapsedTimer clock;
    clock.start();
    qint64 pressedAt = -1;
    QList<double> latencies;
    int missed = 0;
    int done = 0;
    // Until a press is heard, the sound server is still adjusting to the new output stream (an
    // idle null sink first finishes a block of two seconds): those presses are not counted.
    bool warm = false;
    QObject::connect(heard, &QIODevice::readyRead, [&] {
        const QByteArray data = heard->readAll();
        if (pressedAt < 0)
            return;
        const auto* s = reinterpret_cast<const qint16*>(data.constData());
        for (qsizetype i = 0; i < data.size() / 2; ++i) {
            if (std::abs(int(s[i])) > 1500) {
                if (warm)
                    latencies << double(clock.nsecsElapsed() / 1000 - pressedAt) / 1000.0;
                warm = true;
                pressedAt = -1;
                return;
            }
        }
    });
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (warm && pressedAt >= 0)
            ++missed; // nothing heard since the last press
        if (warm && done++ >= presses) {
            presser.stop();
            app.quit();
            return;
        }
        pressedAt = clock.nsecsElapsed() / 1000;
        sounds.key(u"5"_qs);
    });
    presser.start(250); // long enough for each sound to end before the next
    app.exec();

    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) { return latencies.isEmpty() ? 0.0 : latencies[qsizetype(q * double(latencies.size() - 1))]; };
    const QJsonObject result{{"mode", tap ? "tap" : "tones"}, {"presses", presses}, {"heard", latencies.size()},
                             {"missed", missed}, {"medianMs", at(0.5)}, {"p95Ms", at(0.95)},
                             {"maxMs", latencies.isEmpty() ? 0.0 : latencies.last()}};
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
