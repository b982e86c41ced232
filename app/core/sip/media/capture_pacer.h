#pragma once
// When each piece of captured audio is due to go out. A microphone hands over its audio as it
// captures it, a few milliseconds at a time; a sound server's virtual source hands it over in
// blocks of up to 2 s, and its first delivery can hold more than the time that has passed. The
// far end's jitter buffer drops what comes in bursts, and webrtcbin holds each packet until its
// timestamp, so the audio is timed here by its own sample count: the first piece is due when
// it arrives and each later one when the samples before it have been played out. Audio that
// keeps arriving well ahead of that (a backlog, or a source whose clock runs fast) is skipped
// down to a little slack, and a source that stalls is timed afresh when it comes back: the
// delay the far end hears never grows beyond what the source itself needs.
#include <QtGlobal>

#include <limits>
#include <optional>

namespace kivo::media {

class CapturePacer {
public:
    // Longer than a sound server's longest block (2 s), so that every window sees a block's
    // first piece, which arrives just when it is due.
    static constexpr qint64 windowNs = 3'000'000'000;
    // How far ahead a steady source may stay without being skipped.
    static constexpr qint64 slackNs = 60'000'000;
    // A piece this late means the source stalled: its audio is timed afresh from then on.
    static constexpr qint64 stallNs = 200'000'000;

    // The due time (on the clock of `nowNs`) of a piece of `frames` samples at `rate` that
    // arrives now, or none when it is skipped.
    std::optional<qint64> due(qint64 nowNs, int frames, int rate);

private:
    qint64 dueOfNext() const;
    void restartWindow(qint64 nowNs);

    int m_rate = 0;
    qint64 m_base = 0;      // when the first sample is due
    quint64 m_frames = 0;   // samples timed since then
    quint64 m_skip = 0;     // samples still to skip
    qint64 m_windowStart = 0;
    qint64 m_leastAhead = std::numeric_limits<qint64>::max();
};

} // namespace kivo::media
