#pragma once
// Loudness bars of a recorded WAV file. Plain functions of their arguments, with no access to
// the app's state, so they run on a worker thread; Qt Core only, so the fuzz target builds them.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::recording {

// `bins` bars between 0 and 1 (the loudest is 1, quiet passages lifted by a square root) from
// the first channel of a 16-bit WAV file; none when the bytes are not such a file, or hold
// fewer frames than `bins`. Every chunk size is checked against the length before it is used,
// and only the headers and the sampled frames are read (at most 799 frames per bar), so a
// multi-hour file costs little.
std::optional<QList<double>> wavePeaks(QByteArrayView file, int bins);

// Copies `size` bytes at `offset` of a file of known length into `out`; false when it cannot.
using ReadAt = std::function<bool(qint64 offset, char* out, qint64 size)>;
std::optional<QList<double>> wavePeaks(qint64 length, const ReadAt& read, int bins);

// The same for the file at `path`, read in place two bytes per sampled frame, never whole;
// none when it cannot be opened.
std::optional<QList<double>> wavePeaksOfFile(const QString& path, int bins);

// The bars drawn until the real ones are known: the same for the same call on every run.
QList<double> placeholderBars(const QString& callId, int bins);

} // namespace kivo::recording
