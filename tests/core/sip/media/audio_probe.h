#pragma once
// Measures recorded call audio: loudness and the dominant frequency.
#include <QVector>

namespace kivo::media::test {

// RMS of samples [from, to) on a 0..1 scale.
double rms(const QVector<qint16>& samples, qsizetype from = 0, qsizetype to = -1);

// The frequency between lowHz and highHz (5 Hz steps) with the most energy in [from, to).
double dominantFrequency(const QVector<qint16>& samples, int rate, qsizetype from = 0, qsizetype to = -1,
                         double lowHz = 100, double highHz = 3000);

} // namespace kivo::media::test
