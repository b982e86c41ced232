#include "wave_peaks.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace kivo::recording {

namespace {

// Where the samples of a usable file lie.
struct Layout {
    qint64 dataAt = 0;
    qint64 frameBytes = 0;
    qint64 frames = 0;
};

std::optional<Layout> layoutOf(qint64 length, const ReadAt& read, int bins)
{
    char head[24];
    if (bins <= 0 || length < 44 || !read(0, head, 4) || std::memcmp(head, "RIFF", 4) != 0)
        return std::nullopt;

    qint64 channels = 1;
    int width = 0;
    qint64 dataAt = -1;
    qint64 dataLength = 0;
    // 64-bit positions: a hostile size near 4 GiB cannot wrap around to an earlier chunk, and
    // every read is checked against the length first.
    for (qint64 p = 12; p + 8 <= length;) {
        if (!read(p, head, 8))
            return std::nullopt;
        const qint64 size = qFromLittleEndian<quint32>(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            // The channel count and the sample width lie inside the chunk's first 16 bytes.
            if (p + 24 > length || !read(p + 8, head + 8, 16))
                return std::nullopt;
            channels = qFromLittleEndian<quint16>(head + 10);
            width = qFromLittleEndian<quint16>(head + 22);
        } else if (std::memcmp(head, "data", 4) == 0) {
            dataAt = p + 8;
            dataLength = std::min(size, length - dataAt);
            break;
        }
        p += 8 + size + (size & 1);
    }
    if (dataAt < 0 || width != 16 || channels < 1)
        return std::nullopt;
    const Layout l{dataAt, channels * 2, dataLength / (channels * 2)};
    if (l.frames < bins)
        return std::nullopt;
    return l;
}

// The root mean square of the first channel over bar `i`: every sample when the bar spans
// fewer than 800 frames, else 400 in 25 evenly spread runs of 16 neighbouring frames (a read
// costs far more than the bytes it brings, so few reads of a run each beat one per sample).
// None when a read fails.
std::optional<double> barLevel(const Layout& l, const ReadAt& read, int i, int bins)
{
    constexpr qint64 kRuns = 25, kRun = 16;
    const qint64 start = l.frames * i / bins;
    const qint64 end = l.frames * (i + 1) / bins;
    const qint64 span = end - start;
    const bool whole = span < 2 * kRuns * kRun;
    const qint64 runs = whole ? 1 : kRuns;
    const qint64 run = whole ? span : kRun;
    std::vector<char> frames(size_t(run * l.frameBytes));
    double sum = 0;
    qint64 count = 0;
    for (qint64 r = 0; r < runs; ++r) {
        const qint64 first = whole ? start : start + (span - run) * r / (runs - 1);
        if (run > 0 && !read(l.dataAt + first * l.frameBytes, frames.data(), run * l.frameBytes))
            return std::nullopt;
        for (qint64 f = 0; f < run; ++f) {
            const double s = qFromLittleEndian<qint16>(frames.data() + f * l.frameBytes) / 32768.0;
            sum += s * s;
            ++count;
        }
    }
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

// Bars [from, to) of `peaks`; false when a read fails.
bool levels(const Layout& l, const ReadAt& read, int bins, int from, int to, QList<double>& peaks)
{
    for (int i = from; i < to; ++i) {
        const auto v = barLevel(l, read, i, bins);
        if (!v)
            return false;
        peaks[i] = *v;
    }
    return true;
}

// The loudest bar becomes 1 and quiet passages are lifted; silence stays all zero.
QList<double> scaled(QList<double> peaks)
{
    const double loudest = *std::max_element(peaks.begin(), peaks.end());
    if (loudest > 0)
        for (double& v : peaks)
            v = std::sqrt(v / loudest);
    return peaks;
}

} // namespace

std::optional<QList<double>> wavePeaks(qint64 length, const ReadAt& read, int bins)
{
    const auto layout = layoutOf(length, read, bins);
    if (!layout)
        return std::nullopt;
    QList<double> peaks(bins, 0.0);
    if (!levels(*layout, read, bins, 0, bins, peaks))
        return std::nullopt;
    return scaled(std::move(peaks));
}

std::optional<QList<double>> wavePeaks(QByteArrayView file, int bins)
{
    return wavePeaks(file.size(), [file](qint64 at, char* out, qint64 size) {
        if (at < 0 || size < 0 || at + size > file.size())
            return false;
        std::memcpy(out, file.data() + at, size_t(size));
        return true;
    }, bins);
}

std::optional<QList<double>> wavePeaksOfFile(const QString& path, int bins)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    const qint64 length = f.size();
#ifdef Q_OS_UNIX
    // Positioned reads of the sampled frames only. (A memory map pays a page fault per sample,
    // several times the cost of a read of two bytes from the page cache.)
    const int fd = f.handle();
    const ReadAt read = [fd, length](qint64 at, char* out, qint64 size) {
        return at >= 0 && at + size <= length && ::pread(fd, out, size_t(size), off_t(at)) == ssize_t(size);
    };
    return wavePeaks(length, read, bins);
#else
    return wavePeaks(length, [&f, length](qint64 at, char* out, qint64 size) {
        return at >= 0 && at + size <= length && f.seek(at) && f.read(out, size) == size;
    }, bins);
#endif
}

QList<double> placeholderBars(const QString& callId, int bins)
{
    // qHash is seeded per process; the bars must not change between runs.
    quint32 seed = 2166136261u;
    for (QChar c : callId)
        seed = (seed ^ c.unicode()) * 16777619u;
    QRandomGenerator rng(seed);
    QList<double> bars;
    bars.reserve(std::max(0, bins));
    for (int i = 0; i < bins; ++i)
        bars << 0.25 + 0.35 * rng.generateDouble();
    return bars;
}

} // namespace kivo::recording
