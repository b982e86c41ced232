#pragma once
// The room story's rules: who spoke when in a conference recording, which voices are heard and
// how loud, where the silences are skipped, and each person's share of the talk. Times are
// offsets from the start of the story.
#include "core/api/room.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace kivo::history {

using std::chrono::milliseconds;

struct Span {
    milliseconds start{0};
    milliseconds end{0};
    bool operator==(const Span&) const = default;
};

struct Voice {
    api::RoomParticipant participant;
    QString name;
    QList<Span> spans; // in the server's order

    milliseconds talked() const;
    bool speakingAt(milliseconds position) const;
    // Where the voice speaks next: the first turn that begins more than 300 ms after
    // `position` (so a press just before a turn moves on), else its first turn again.
    std::optional<milliseconds> nextTurn(milliseconds position) const;
};

// 0 for a negative duration, `limit` past it.
milliseconds clampTo(milliseconds duration, milliseconds limit);

// The voices of a room for a story that starts at `start` and lasts `length`: every participant
// in the server's order, the user named "You", each turn clipped to the story and to the time
// the person left.
QList<Voice> storyVoices(const api::Room& room, const std::function<QString(const api::RoomParticipant&)>& nameOf,
                         const QDateTime& start, milliseconds length);

// The join and leave marks of a lane, or none when the person was there (to within a second)
// from the start to the end.
std::optional<std::pair<milliseconds, milliseconds>> presence(const api::RoomParticipant& participant,
                                                              const QDateTime& start, milliseconds length);

// The voices that are heard: none means everyone.
using Heard = std::optional<QSet<QString>>;

bool isHeard(const Heard& heard, const QString& id);
// A set that holds every layered voice is everyone.
Heard normalisedHeard(const Heard& heard, const QStringList& layered);
// One voice turned on or off; the last voice heard is never turned off.
Heard toggledHeard(const Heard& heard, const QStringList& layered, const QString& id);
// Only this voice, or everyone again when it is already heard alone.
Heard onlyHeard(const Heard& heard, const QString& id);

// Each voice's volume at `position`: 0 when not heard, else 1, or with `reduceNoise` 0.12
// outside its turns widened by 350 ms on either side.
QList<std::pair<QString, double>> voiceGains(const QList<Voice>& voices, const Heard& heard, bool reduceNoise,
                                             milliseconds position);

// Jumps over the silences between heard turns: at most once a second, never while a heard voice
// speaks, and only over a gap of 1.5 s or more (to 400 ms before the next turn).
class SilenceSkipper {
public:
    std::optional<milliseconds> skipAhead(const QList<Voice>& voices, const Heard& heard,
                                          milliseconds position, const QDateTime& now);

private:
    QDateTime m_lastSkip;
};

// The "WHO SPOKE" panel: the voices that talked, most first, with their turns, longest turn and
// share of all the talk (not of the recording), and the silence left over.
struct TalkShare {
    int voice = 0; // index into the voices
    milliseconds talked{0};
    int turns = 0;
    milliseconds longest{0};
    int percent = 0;
};
struct TalkShares {
    QList<TalkShare> shares;
    milliseconds totalTalk{0};
    std::optional<milliseconds> silence; // only when more than a second
};
TalkShares talkShares(const QList<Voice>& voices, milliseconds length);

// What a key does in the story: a seek, a voice toggled (by index among the layered voices),
// everyone heard again, play/pause, or nothing.
struct StoryKey {
    enum class Kind { none, playPause, seek, hearEveryone, toggleVoice } kind = Kind::none;
    milliseconds to{0};
    QString voice;
};
StoryKey storyKey(int qtKey, const QString& text, std::optional<milliseconds> position, milliseconds length,
                  const QStringList& layered);

} // namespace kivo::history
