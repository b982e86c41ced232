#pragma once
// What the call screen learns from the call's live audio statistics: how loudly the other side
// speaks (the voice ring), a three-step connection quality (the bars), and whether the user
// talks into a muted microphone (the Mute button's warning).
#include "core/sip/call_info.h"

#include <QDateTime>
#include <optional>

namespace kivo::call_screen {

enum class Quality { good, fair, poor };

// Every comparison is strictly greater: a value exactly on a threshold takes the better step.
Quality qualityOf(double loss, double roundTripMs, double jitterMs);

struct VoiceState {
    double remoteLevel = 0.0;
    std::optional<Quality> quality;
    qint64 lastPacketsLost = 0;
    qint64 lastPacketsReceived = 0;
    int loudMutedReads = 0;
    QDateTime lastTalkingWhileMuted = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);

    bool operator==(const VoiceState&) const = default;
};

// One read: the sample, whether the call is muted, the raw microphone level (read only while
// muted) and the time of the read.
VoiceState applySample(const VoiceState& state, const sip::CallStats& sample, bool muted,
                       double micLevel, const QDateTime& now);

// The user has been heard through a muted microphone within the last 2 s.
bool talkingWhileMuted(const VoiceState& state, bool muted, const QDateTime& now);

// The bars' text for a quality (English).
QString qualityLabel(Quality q);

} // namespace kivo::call_screen
