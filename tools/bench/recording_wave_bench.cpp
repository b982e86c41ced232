// The waveform of a one-hour 48 kHz stereo 16-bit recording (about 690 MB), for the full and the
// slim player, read from a warm file. Besides the time it reports how much resident memory the
// process holds after a decode beyond what it held before (resident_growth_MB), and how much
// anonymous memory grew at most while decoding (anon_peak_MB): only the sampled frames are read.
//
//   build/bin/kivo-recording-wave-bench        (needs about 700 MB free in the temporary folder)
#include "core/recording/wave_peaks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <string>

namespace {

constexpr qint64 rate = 48000;
constexpr qint64 frames = rate * 3600;

// "VmRSS" or "RssAnon" of this process, in kB.
long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

struct Recording {
    QTemporaryDir dir;
    QString path;

    Recording()
    {
        path = QDir(dir.path()).filePath(QStringLiteral("hour.wav"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return;
        const qint64 dataBytes = frames * 4;
        QByteArray head("RIFF\0\0\0\0WAVEfmt ", 16);
        auto put = [&head](quint32 v, int bytes) {
            char x[4];
            qToLittleEndian(v, x);
            head.append(x, bytes);
        };
        put(16, 4);
        put(1, 2);
        put(2, 2);
        put(rate, 4);
        put(rate * 4, 4);
        put(4, 2);
        put(16, 2);
        head.append("data");
        put(quint32(dataBytes), 4);
        qToLittleEndian(quint32(head.size() - 8 + dataBytes), head.data() + 4);
        f.write(head);
        // A voice-like signal whose loudness swells and fades over minutes.
        QByteArray block(rate * 4, Qt::Uninitialized);
        for (qint64 second = 0; second < 3600; ++second) {
            const double level = 0.2 + 0.8 * std::abs(std::sin(double(second) / 90.0));
            for (qint64 i = 0; i < rate; ++i) {
                const auto s = qint16(12000 * level * std::sin(double(i) * 0.07));
                qToLittleEndian(s, block.data() + i * 4);
                qToLittleEndian(qint16(-s), block.data() + i * 4 + 2);
            }
            f.write(block);
        }
    }
};

Recording& recording()
{
    static Recording r;
    return r;
}

void BM_WaveOfAnHour(benchmark::State& state)
{
    const QString path = recording().path;
    const int bins = int(state.range(0));
    if (!kivo::recording::wavePeaksOfFile(path, bins)) { // also warms the file
        state.SkipWithError("the recording could not be written or read");
        return;
    }
    const long residentBefore = statusKb("VmRSS");
    long anonPeak = 0;
    for (auto _ : state) {
        const long anonBefore = statusKb("RssAnon");
        auto bars = kivo::recording::wavePeaksOfFile(path, bins);
        anonPeak = std::max(anonPeak, statusKb("RssAnon") - anonBefore);
        benchmark::DoNotOptimize(bars);
    }
    state.counters["resident_growth_MB"] = double(statusKb("VmRSS") - residentBefore) / 1024.0;
    state.counters["anon_peak_MB"] = double(anonPeak) / 1024.0;
}
BENCHMARK(BM_WaveOfAnHour)->Arg(110)->Arg(52)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
