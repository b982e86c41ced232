/*
 * Times pieces by counting their frames from a base time, so uneven arrival does not show; a long
 * stall moves the base, and a lead lasting a whole window is cut by dropping pieces.
 */
#include "capture_pacer.h"

#include <algorithm>

namespace kivo::media {

qint64 CapturePacer::dueOfNext() const
{
    const quint64 rate = quint64(m_rate);
    // Whole seconds and remainder are scaled apart to keep the product small: 72,000 frames at
    // 48,000 give 1 s plus 0.5 s.
    return m_base + qint64(m_frames / rate * 1'000'000'000ull + m_frames % rate * 1'000'000'000ull / rate);
}

void CapturePacer::restartWindow(qint64 nowNs)
{
    m_windowStart = nowNs;
    m_leastAhead = std::numeric_limits<qint64>::max();
}

std::optional<qint64> CapturePacer::due(qint64 nowNs, int frames, int rate)
{
    if (rate <= 0 || frames <= 0)
        return nowNs;
    if (rate != m_rate) {
        m_rate = rate;
        m_base = nowNs;
        m_frames = 0;
        m_skip = 0;
        restartWindow(nowNs);
    }
    qint64 ahead = dueOfNext() - nowNs;
    if (ahead < -stallNs) {
        m_base += -ahead;
        ahead = 0;
        m_skip = 0;
        restartWindow(nowNs);
    }
    m_leastAhead = std::min(m_leastAhead, ahead);
    if (nowNs - m_windowStart >= windowNs) {
        // The least a piece was ahead in the window is what the source keeps in hand for good.
        if (m_leastAhead > slackNs)
            m_skip = quint64((m_leastAhead - slackNs) * m_rate / 1'000'000'000);
        restartWindow(nowNs);
    }
    // A dropped piece leaves m_frames alone, so the next takes its due time; 30 ms over slackNs at
    // 48,000 is 1,440 frames, three pieces of 480.
    if (m_skip >= quint64(frames)) {
        m_skip -= quint64(frames);
        return std::nullopt;
    }
    const qint64 when = dueOfNext();
    m_frames += quint64(frames);
    return when;
}

} // namespace kivo::media
