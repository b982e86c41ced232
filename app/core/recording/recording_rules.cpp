/*
 * Computes channel choices, positions, rates and talk figures from its arguments alone, with no
 * state kept between calls. recordedChannels() is the base of the other channel functions, and
 * both skips go through clampPosition(). The lane functions take bar i of both lists to be the
 * same moment. speakerTurns() yields rising fractions, an order that previousTurn() and nextTurn()
 * rely on.
 */
#include "recording_rules.h"

#include <QStringView>
#include <cmath>

namespace kivo::recording {

using namespace std::chrono_literals;

QStringList recordedChannels(const api::CallRecord& call)
{
    QStringList channels;
    for (const char* c : {"mixed", "in", "out"})
        if (call.recordings.contains(QLatin1String(c)))
            channels << QLatin1String(c);
    return channels;
}

bool hasPlayableRecording(const api::CallRecord& call) { return !recordedChannels(call).isEmpty(); }

QStringList waveChannels(const api::CallRecord& call)
{
    const QStringList recorded = recordedChannels(call);
    // A call with all three channels draws its two sides although it opens on "mixed"; one with
    // "mixed" and "in" draws only "mixed".
    if (recorded.contains(QLatin1String("in")) && recorded.contains(QLatin1String("out")))
        return {QStringLiteral("in"), QStringLiteral("out")};
    return recorded.isEmpty() ? QStringList{} : QStringList{recorded.first()};
}

double fractionOf(milliseconds position, milliseconds total)
{
    if (total <= 0ms)
        return 0;
    return std::clamp(double(position.count()) / double(total.count()), 0.0, 1.0);
}

milliseconds clampPosition(milliseconds position, milliseconds total)
{
    if (position < 0ms)
        return 0ms;
    // At a total of 60 s, 70 s becomes 60 s; with the total still unknown it stays 70 s.
    return total > 0ms && position > total ? total : position;
}

double nextRate(double rate)
{
    // Exact comparison works because 1, 1.5 and 2 have exact binary forms.
    if (rate == 1.0)
        return 1.5;
    if (rate == 1.5)
        return 2.0;
    return 1.0;
}

QString rateLabel(double rate)
{
    return rate == std::floor(rate) ? QString::number(qint64(rate)) : QString::number(rate);
}

milliseconds skipBack(milliseconds position, milliseconds total) { return clampPosition(position - 15s, total); }
milliseconds skipForward(milliseconds position, milliseconds total) { return clampPosition(position + 15s, total); }

std::optional<double> talkShare(const QList<double>& in, const QList<double>& out)
{
    const auto talking = [](const QList<double>& lane) {
        // A bar where both talk counts for each side. With 30 such bars in one lane and 10 in the
        // other, the share is 0.75.
        return std::count_if(lane.begin(), lane.end(), [](double v) { return v > 0.3; });
    };
    const auto a = talking(in);
    const auto b = talking(out);
    if (a + b == 0)
        return std::nullopt;
    return double(a) / double(a + b);
}

ShareSplit shareSplit(double share)
{
    const double p = share * 100;
    ShareSplit s;
    s.inPercent = int(std::round(p));
    // A share of 0.125 gives 13 and 88. One of 0.004 gives 0 and 100, with weights 1 and 99.
    s.outPercent = int(std::round(100 - p));
    s.inFlex = std::clamp(s.inPercent, 1, 99);
    s.outFlex = std::clamp(s.outPercent, 1, 99);
    return s;
}

QList<double> speakerTurns(const QList<double>& in, const QList<double>& out)
{
    QList<double> turns;
    if (in.isEmpty() || out.isEmpty())
        return turns;
    int current = 0; // 1: in, 2: out
    const qsizetype n = std::min(in.size(), out.size());
    for (qsizetype i = 0; i < n; ++i) {
        const double a = in[i], b = out[i];
        // A side leads only when over 1.2 times as loud as the other: 0.5 against 0.45 is nobody's
        // bar.
        const int side = a > 0.3 && a > 1.2 * b ? 1 : b > 0.3 && b > 1.2 * a ? 2 : 0;
        // Quiet or contested bars keep the last speaker, so a pause within one person's talk makes
        // no turn.
        if (side == 0)
            continue;
        // The first speaker is no turn. A change at bar 25 of 100 gives 0.25.
        if (current != 0 && side != current)
            turns << double(i) / double(in.size());
        current = side;
    }
    return turns;
}

double previousTurn(const QList<double>& turns, double progress)
{
    double to = 0;
    // The slack lets a press just after a turn reach the one before: with turns at 0.2 and 0.6,
    // 0.61 goes to 0.2 and 0.7 to 0.6.
    for (double t : turns)
        if (t < progress - 0.03)
            to = t;
    return to;
}

std::optional<double> nextTurn(const QList<double>& turns, double progress)
{
    for (double t : turns)
        if (t > progress + 0.01)
            return t;
    return std::nullopt;
}

Qt::LayoutDirection textDirectionOf(const QString& text)
{
    int rtl = 0, ltr = 0;
    Qt::LayoutDirection first = Qt::LeftToRight;
    for (char32_t c : QStringView(text).toUcs4()) {
        const bool right = (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFC);
        const bool left = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x058F);
        // Digits, spaces and punctuation have no say in the direction.
        if (!right && !left)
            continue;
        if (rtl + ltr == 0)
            first = right ? Qt::RightToLeft : Qt::LeftToRight;
        (right ? rtl : ltr) += 1;
    }
    if (rtl != ltr)
        return rtl > ltr ? Qt::RightToLeft : Qt::LeftToRight;
    return first;
}

} // namespace kivo::recording
