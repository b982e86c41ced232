/*
 * Turns successive audio statistics into the values the call screen shows. applySample compares
 * each sample's running packet totals with those kept in VoiceState, so samples must be applied in
 * order and a new call needs a fresh state.
 */
#include "call_quality.h"

#include <QtMath>
#include <algorithm>

namespace kivo::call_screen {

Quality qualityOf(double loss, double rtt, double jitter)
{
    // One bad value is enough: loss 0.01, rtt 400 and jitter 10 give fair because of rtt alone.
    if (loss > 0.08 || rtt > 700 || jitter > 80)
        return Quality::poor;
    if (loss > 0.02 || rtt > 350 || jitter > 40)
        return Quality::fair;
    return Quality::good;
}

VoiceState applySample(const VoiceState& s, const sip::CallStats& sample, bool muted, double micLevel,
                       const QDateTime& now)
{
    VoiceState next = s;
    const double level = std::sqrt(std::clamp(sample.remoteLevel.value_or(0.0), 0.0, 1.0));

    // With totals going from 10 lost and 490 received to 15 and 585, loss is 5 / 100 = 0.05, which
    // is fair.
    const qint64 lost = sample.packetsLost - s.lastPacketsLost;
    const qint64 received = sample.packetsReceived - s.lastPacketsReceived;
    next.lastPacketsLost = sample.packetsLost;
    next.lastPacketsReceived = sample.packetsReceived;
    double loss = lost + received > 0 ? double(std::max<qint64>(0, lost)) / double(lost + received) : 0.0;
    loss = std::max(loss, sample.fractionLost.value_or(0.0));

    // The level rises at once but falls gradually: after 1.0, silence gives 0.55, then about 0.30.
    next.remoteLevel = std::max(level, 0.55 * s.remoteLevel);
    if (received > 0 || s.quality)
        next.quality = qualityOf(loss, sample.roundTripMs.value_or(0.0), sample.jitterMs.value_or(0.0));
    // One quiet read restarts the count, so a single click does not raise the warning.
    next.loudMutedReads = muted && micLevel > 0.025 ? s.loudMutedReads + 1 : 0;
    if (next.loudMutedReads >= 2)
        next.lastTalkingWhileMuted = now;
    return next;
}

bool talkingWhileMuted(const VoiceState& s, bool muted, const QDateTime& now)
{
    return muted && s.lastTalkingWhileMuted.msecsTo(now) < 2000;
}

QString qualityLabel(Quality q)
{
    switch (q) {
    case Quality::good:
        return QStringLiteral("Good connection");
    case Quality::fair:
        return QStringLiteral("Weak connection");
    case Quality::poor:
        return QStringLiteral("Poor connection");
    }
    return {};
}

} // namespace kivo::call_screen
