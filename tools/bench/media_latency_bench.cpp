// Added latency and CPU of the call media path.
//
// Two engines call each other on loopback in test mode. A's microphone is a WAV file of 200 ms
// tone bursts, one a second; the latency of a burst is the time from its onset at A's level
// meter (captured audio, before the encoder) to its onset at B's level meter (decoded audio,
// after the jitter buffer, where the output device takes it). The device buffers of a real
// sound card come on top. CPU is the process's CPU time during a steady stretch of the call,
// divided by its two call legs.
//
//   kivo-media-bench [--seconds N] [--jitter 20,40,60,200]
#include "core/sip/media/media_engine.h"
#include "core/sip/media/sdp_munging.h"
#include "core/sip/media/wav_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>

using namespace kivo::media;
using kivo::sip::MediaDirection;

namespace {

// Measures each pairing of codec and jitter size with a fresh call between two engines in this
// process. run passes the offer and answer across as plain strings, lets the call settle, then
// collects onset times from both level meters while the CPU clock runs. An onset is the first
// reading above this threshold after a quieter one. Once the call is closed, each received onset
// is paired with the latest earlier sent one, and main sorts the differences into a table row.
constexpr double kOnsetDb = -30.0;

// Counts the CPU time of all threads in the process, so both engines are included; only the
// difference of two readings is used.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Writes one second of sound: 9600 samples of tone, then 38400 of silence. At 48 samples per cycle
// the tone is exactly 200 cycles, so it stops at a zero crossing without a click.
void writeBursts(const QString& path)
{
    WavWriter w(path, 48000, 1);
    QByteArray pcm;
    for (int i = 0; i < 48000; ++i) {
        const bool on = i < 48000 / 5;
        const qint16 v = on ? qint16(12000 * std::sin(2 * M_PI * 1000 * i / 48000.0)) : qint16(0);
        pcm.append(reinterpret_cast<const char*>(&v), 2);
    }
    w.append(pcm);
}

template <class F>
bool waitFor(F f, int ms)
{
    // qWaitFor keeps processing events while it polls, which lets queued callbacks arrive during
    // the wait. It gives false when the time runs out.
    return QTest::qWaitFor(f, ms);
}

// A filled error means the call was not set up. An empty error with no latencies is also possible,
// and main treats that as a failure too.
struct Result {
    QList<double> latenciesMs;
    double cpuPercentPerLeg = 0;
    QString error;
};

Result run(const QString& dir, int jitterMs, const QString& codec, int seconds)
{
    Result result;
    EngineOptions ao;
    ao.input = InputMode::WavFile;
    ao.inputWav = dir + "/bursts.wav";
    ao.recordPath = dir + "/a.wav";
    ao.loopbackIce = true;
    ao.jitterMs = jitterMs;
    ao.levelIntervalMs = 5;
    // B starts as a copy of A's options, so both share the jitter size and the 5 ms meter
    // interval. It then sends a tone at volume zero and records to its own file.
    EngineOptions bo = ao;
    bo.input = InputMode::Tone;
    bo.toneVolume = 0.0;
    bo.recordPath = dir + "/b.wav";
    MediaEngine a(ao), b(bo);
    auto pa = a.createConnection({});
    auto pb = b.createConnection({});

    QList<qint64> sendOnsets, recvOnsets;
    bool sendLoud = false, recvLoud = false;
    QObject::connect(pa.get(), &PeerConnection::levelMeasured, [&](bool out, double db, qint64 at) {
        if (out) {
            // Readings of -60, -9, -9, -60 give one onset, at the first -9. Without the flag each
            // loud reading of a burst would count as a new one.
            if (db > kOnsetDb && !sendLoud)
                sendOnsets << at;
            sendLoud = db > kOnsetDb;
        }
    });
    QObject::connect(pb.get(), &PeerConnection::levelMeasured, [&](bool out, double db, qint64 at) {
        if (!out) {
            if (db > kOnsetDb && !recvLoud)
                recvOnsets << at;
            recvLoud = db > kOnsetDb;
        }
    });

    std::optional<kivo::sip::SdpResult> offer, answer;
    // An empty string is success here and other text is an error, so having a value only means
    // that the callback has run.
    std::optional<QString> applied;
    pa->createOffer(MediaDirection::SendRecv, [&](const kivo::sip::SdpResult& r) { offer = r; });
    if (!waitFor([&] { return offer.has_value(); }, 10000) || !offer->ok())
        return Result{{}, 0, "no offer"};
    QString offered = offer->sdp;
    // 0 and 8 are the static RTP payload types of PCMU and PCMA, both at 8000 Hz. For OPUS the
    // offer goes over unchanged.
    if (codec != QLatin1String("OPUS")) {
        const int pt = codec == QLatin1String("PCMU") ? 0 : 8;
        offered = sdp::withOnlyCodec(offered, sdp::Codec{codec, pt, 8000, 100});
    }
    pb->createAnswer(offered, MediaDirection::SendRecv, [&](const kivo::sip::SdpResult& r) { answer = r; });
    if (!waitFor([&] { return answer.has_value(); }, 10000) || !answer->ok())
        return Result{{}, 0, "no answer"};
    pa->setRemoteAnswer(answer->sdp, [&](const QString& e) { applied = e; });
    if (!waitFor([&] { return applied.has_value(); }, 10000) || !applied->isEmpty())
        return Result{{}, 0, "answer not taken"};
    if (!waitFor([&] { return pa->connectionState() == ConnectionState::Connected; }, 10000))
        return Result{{}, 0, "no connection"};

    QTest::qWait(1500); // settle: first packets, jitter buffer fill
    // Drops the onsets of the settling time but keeps the loud flags, so a burst already under way
    // is not counted as a fresh onset.
    sendOnsets.clear();
    recvOnsets.clear();
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(seconds * 1000);
    const double cpu = cpuSeconds() - cpu0;
    // Percent of one core, using the time that really passed: 0.32 s of CPU over 8 s is 4 percent,
    // or 2 per leg.
    result.cpuPercentPerLeg = 100.0 * cpu / (double(wall.elapsed()) / 1000.0) / 2.0;
    pa->close();
    pb->close();

    // Send onsets are in time order, so the last one not after r is the nearest. With sends at
    // 1.000 s and 2.000 s, a receive at 2.065 s gives 65 ms.
    for (qint64 r : recvOnsets) {
        qint64 best = -1;
        for (qint64 s : sendOnsets)
            if (s <= r)
                best = s;
        // A burst sent before the lists were cleared but heard afterwards may have no partner;
        // best then stays -1 and it is left out. The limit of one second is the spacing of the
        // bursts.
        if (best >= 0 && r - best < 1000000000LL)
            result.latenciesMs << double(r - best) / 1e6;
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"seconds", "length of each measured call", "N", "8"});
    parser.addOption({"jitter", "jitter buffer sizes to try, in ms", "LIST", "20,40,60,200"});
    parser.addHelpOption();
    parser.process(app);
    const int seconds = parser.value("seconds").toInt();

    QTemporaryDir dir;
    writeBursts(dir.filePath("bursts.wav"));
    std::printf("Media path on loopback: onset of 1 kHz bursts at the sender's meter -> onset at the receiver's\n"
                "meter (after jitter buffer and decoder; a sound card's own buffers come on top).\n\n");
    std::printf("%-6s %-10s %8s %8s %8s %6s %16s\n", "codec", "jitter ms", "median", "min", "max", "n", "CPU/leg (1 core)");
    // With the defaults this is 3 codecs by 4 jitter sizes, 12 calls of at least 9.5 s each, so
    // about two minutes.
    for (const QString& codec : {QStringLiteral("OPUS"), QStringLiteral("PCMU"), QStringLiteral("PCMA")}) {
        for (const QString& j : parser.value("jitter").split(',')) {
            const Result r = run(dir.path(), j.toInt(), codec, seconds);
            if (!r.error.isEmpty() || r.latenciesMs.isEmpty()) {
                std::printf("%-6s %-10s failed: %s\n", qPrintable(codec), qPrintable(j),
                            qPrintable(r.error.isEmpty() ? QStringLiteral("no bursts measured") : r.error));
                // A failed call gets its own row and the remaining combinations still run.
                continue;
            }
            QList<double> l = r.latenciesMs;
            std::sort(l.begin(), l.end());
            std::printf("%-6s %-10s %6.1fms %6.1fms %6.1fms %6lld %15.1f%%\n", qPrintable(codec), qPrintable(j),
                        l[l.size() / 2], l.first(), l.last(), qlonglong(l.size()), r.cpuPercentPerLeg);
            // Shows each row as soon as its call ends, even when the output goes to a pipe or
            // file.
            std::fflush(stdout);
        }
    }
    return 0;
}
