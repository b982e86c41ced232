#pragma once
// The arithmetic of recordings and their player, as plain functions: which channels a call
// recorded, which of them the waveform decodes, the progress fraction, the rate button, the
// 15-second skips, speaker turns and talk shares, and the direction of a text.
#include "core/api/call_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace kivo::recording {

using std::chrono::milliseconds;

// Those of "mixed", "in" and "out", in that order, that the call recorded; the first is the
// channel a recording opens on.
QStringList recordedChannels(const api::CallRecord& call);
// The call has a recording the player can play (a channel it knows); a call whose recordings
// name only other channels is not offered as recorded.
bool hasPlayableRecording(const api::CallRecord& call);
// The channels whose waveform is drawn: "in" then "out" when both sides were recorded, else
// the first recorded channel, else none.
QStringList waveChannels(const api::CallRecord& call);

// `position` as a fraction of `total`, 0..1; 0 when the total is zero.
double fractionOf(milliseconds position, milliseconds total);
// `position` kept inside 0..total; with a zero total there is no upper bound.
milliseconds clampPosition(milliseconds position, milliseconds total);
// The rate button: 1 → 1.5 → 2 → 1, and any other rate back to 1.
double nextRate(double rate);
// The rate's label without the "×": a whole rate without decimals.
QString rateLabel(double rate);
// The 15-second skips, kept inside the recording.
milliseconds skipBack(milliseconds position, milliseconds total);
milliseconds skipForward(milliseconds position, milliseconds total);

// The share of the "in" side among the bars where someone talks (above 0.3); none when
// neither side talks.
std::optional<double> talkShare(const QList<double>& in, const QList<double>& out);
// The two whole percentages of a share (each rounded by itself, so they may add to 101) and the
// two flex weights of the share bar, each kept in 1..99 so both colours always show.
struct ShareSplit {
    int inPercent = 0;
    int outPercent = 0;
    int inFlex = 1;
    int outFlex = 1;
};
ShareSplit shareSplit(double share);
// The points (fractions of the recording) where the talking side changes.
QList<double> speakerTurns(const QList<double>& in, const QList<double>& out);
// The turn a previous or next press goes to from `progress`; next gives none past the last.
double previousTurn(const QList<double>& turns, double progress);
std::optional<double> nextTurn(const QList<double>& turns, double progress);

// Right to left when the text has more right-to-left letters than left-to-right ones; a tie
// goes the way of the first counted letter; no letters at all is left to right.
Qt::LayoutDirection textDirectionOf(const QString& text);

} // namespace kivo::recording
