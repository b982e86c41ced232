/*
 * Reduces a range of 16-bit samples to one number: its level, or the candidate frequency whose
 * single-bin power is highest. Both clip the range's end the same way.
 */
#include "audio_probe.h"

#include <cmath>

namespace kivo::media::test {
namespace {

qsizetype end(const QVector<qint16>& s, qsizetype to)
{
    return to < 0 || to > s.size() ? s.size() : to;
}

} // namespace

double rms(const QVector<qint16>& samples, qsizetype from, qsizetype to)
{
    to = end(samples, to);
    if (to <= from)
        return 0.0;
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    // Full scale is 32768, so a constant 16384 gives 0.5.
    return std::sqrt(sum / double(to - from)) / 32768.0;
}

double dominantFrequency(const QVector<qint16>& samples, int rate, qsizetype from, qsizetype to, double lowHz,
                         double highHz)
{
    to = end(samples, to);
    double bestPower = -1;
    double best = 0;
    for (double f = lowHz; f <= highHz; f += 5) {
        // Goertzel
        const double w = 2 * M_PI * f / rate;
        const double coeff = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (qsizetype i = from; i < to; ++i) {
            const double s0 = samples[i] + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        // Strictly greater, so the lower frequency wins a tie. Silence or an empty range has power
        // 0 everywhere and gives lowHz, not 0.
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

} // namespace kivo::media::test
