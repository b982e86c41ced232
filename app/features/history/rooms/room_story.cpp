#include "room_story.h"

#include "core/l10n/digits.h"
#include "core/l10n/translation.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace kivo::history {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

milliseconds since(const QDateTime& start, const QDateTime& t)
{
    return milliseconds(start.msecsTo(t));
}

} // namespace

milliseconds Voice::talked() const
{
    milliseconds sum{0};
    for (const Span& s : spans)
        sum += s.end - s.start;
    return sum;
}

bool Voice::speakingAt(milliseconds position) const
{
    return std::any_of(spans.begin(), spans.end(),
                       [&](const Span& s) { return s.start <= position && position < s.end; });
}

std::optional<milliseconds> Voice::nextTurn(milliseconds position) const
{
    if (spans.isEmpty())
        return std::nullopt;
    for (const Span& s : spans) {
        if (s.start > position + 300ms)
            return s.start;
    }
    return spans.first().start;
}

milliseconds clampTo(milliseconds duration, milliseconds limit)
{
    if (duration < 0ms)
        return 0ms;
    return std::min(duration, limit);
}

QList<Voice> storyVoices(const api::Room& room, const std::function<QString(const api::RoomParticipant&)>& nameOf,
                         const QDateTime& start, milliseconds length)
{
    QList<Voice> voices;
    const QDateTime end = start.addMSecs(length.count());
    for (const api::RoomParticipant& p : room.participants) {
        Voice voice{p, p.you ? l10n::tr(u"You"_s) : nameOf(p), {}};
        for (const api::TalkSpan& span : p.talk) {
            if (span.end <= start || span.start >= end)
                continue;
            if (p.leftAt && span.start >= *p.leftAt)
                continue;
            const QDateTime until = p.leftAt ? std::min(span.end, *p.leftAt) : span.end;
            voice.spans.append({clampTo(since(start, span.start), length), clampTo(since(start, until), length)});
        }
        voices.append(voice);
    }
    return voices;
}

std::optional<std::pair<milliseconds, milliseconds>> presence(const api::RoomParticipant& participant,
                                                              const QDateTime& start, milliseconds length)
{
    const milliseconds joined = participant.joinedAt ? clampTo(since(start, *participant.joinedAt), length) : 0ms;
    const milliseconds left = participant.leftAt ? clampTo(since(start, *participant.leftAt), length) : length;
    if (joined > 1s || left < length - 1s)
        return std::make_pair(joined, left);
    return std::nullopt;
}

bool isHeard(const Heard& heard, const QString& id)
{
    return !heard || heard->contains(id);
}

Heard normalisedHeard(const Heard& heard, const QStringList& layered)
{
    if (!heard)
        return heard;
    const bool everyone = std::all_of(layered.begin(), layered.end(), [&](const QString& id) { return heard->contains(id); });
    return everyone ? std::nullopt : heard;
}

Heard toggledHeard(const Heard& heard, const QStringList& layered, const QString& id)
{
    QSet<QString> next = heard ? *heard : QSet<QString>(layered.begin(), layered.end());
    if (next.contains(id)) {
        if (next.size() == 1)
            return heard;
        next.remove(id);
    } else {
        next.insert(id);
    }
    return normalisedHeard(next, layered);
}

Heard onlyHeard(const Heard& heard, const QString& id)
{
    if (heard && heard->size() == 1 && heard->contains(id))
        return std::nullopt;
    return QSet<QString>{id};
}

QList<std::pair<QString, double>> voiceGains(const QList<Voice>& voices, const Heard& heard, bool reduceNoise,
                                             milliseconds position)
{
    QList<std::pair<QString, double>> gains;
    for (const Voice& v : voices) {
        double gain = 1.0;
        if (!isHeard(heard, v.participant.id)) {
            gain = 0.0;
        } else if (reduceNoise) {
            const bool near = std::any_of(v.spans.begin(), v.spans.end(), [&](const Span& s) {
                return s.start - 350ms <= position && position < s.end + 350ms;
            });
            gain = near ? 1.0 : 0.12;
        }
        gains.append({v.participant.id, gain});
    }
    return gains;
}

std::optional<milliseconds> SilenceSkipper::skipAhead(const QList<Voice>& voices, const Heard& heard,
                                                      milliseconds position, const QDateTime& now)
{
    if (m_lastSkip.isValid() && m_lastSkip.msecsTo(now) < 1000)
        return std::nullopt;
    std::optional<milliseconds> next;
    for (const Voice& v : voices) {
        if (!isHeard(heard, v.participant.id))
            continue;
        if (v.speakingAt(position))
            return std::nullopt;
        for (const Span& s : v.spans) {
            if (s.start > position && (!next || s.start < *next))
                next = s.start;
        }
    }
    if (!next || *next - position < 1500ms)
        return std::nullopt;
    m_lastSkip = now;
    return *next - 400ms;
}

TalkShares talkShares(const QList<Voice>& voices, milliseconds length)
{
    TalkShares result;
    for (int i = 0; i < voices.size(); ++i) {
        const Voice& v = voices[i];
        const milliseconds talked = v.talked();
        result.totalTalk += talked;
        if (talked <= 0ms)
            continue;
        TalkShare share{i, talked, int(v.spans.size()), 0ms, 0};
        for (const Span& s : v.spans)
            share.longest = std::max(share.longest, s.end - s.start);
        result.shares.append(share);
    }
    std::stable_sort(result.shares.begin(), result.shares.end(),
                     [](const TalkShare& a, const TalkShare& b) { return a.talked > b.talked; });
    // A zero sum (talk of under a millisecond) weighs nothing rather than dividing by zero.
    if (result.totalTalk > 0ms) {
        for (TalkShare& s : result.shares)
            s.percent = int(std::lround(double(s.talked.count()) * 100.0 / double(result.totalTalk.count())));
    }
    if (length - result.totalTalk > 1s)
        result.silence = length - result.totalTalk;
    return result;
}

StoryKey storyKey(int qtKey, const QString& text, std::optional<milliseconds> position, milliseconds length,
                  const QStringList& layered)
{
    const milliseconds at = position.value_or(0ms);
    switch (qtKey) {
    case Qt::Key_Space:
        return {StoryKey::Kind::playPause, 0ms, {}};
    case Qt::Key_Left:
        return {StoryKey::Kind::seek, clampTo(at - 5s, length), {}};
    case Qt::Key_Right:
        return {StoryKey::Kind::seek, clampTo(at + 5s, length), {}};
    default:
        break;
    }
    // Digits by their text, so the Persian keyboard's digits choose voices too.
    const QString digit = l10n::toLatinDigits(text);
    if (digit.size() != 1 || !digit[0].isDigit())
        return {};
    const int n = digit[0].digitValue();
    if (n == 0)
        return {StoryKey::Kind::hearEveryone, 0ms, {}};
    if (n > layered.size())
        return {};
    return {StoryKey::Kind::toggleVoice, 0ms, layered[n - 1]};
}

} // namespace kivo::history
