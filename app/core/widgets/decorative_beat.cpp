#include "decorative_beat.h"

#include <algorithm>

namespace kivo::widgets {

int DecorativeBeat::beatsPerStep(qreal pixelsPerSecond)
{
    if (!(pixelsPerSecond > 0))
        return 1;
    int beats = 1;
    while (beats < kMostBeatsPerStep && pixelsPerSecond * (beats * 2) * kIntervalMs / 1000.0 <= 1.0)
        beats *= 2;
    return beats;
}

DecorativeBeat::DecorativeBeat(QObject* parent)
    : QObject(parent)
{
    // A coarse timer may fire a little late; the drifts do not need better.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Onto the next multiple of the fastest clock's step, so that each clock's own steps
        // (multiples of it) fall on beats.
        const int step = m_members.isEmpty() ? 1 : m_members.firstKey();
        m_count = (m_count / step + 1) * step;
        Q_EMIT beat();
    });
}

int DecorativeBeat::members() const
{
    int n = 0;
    for (int c : m_members)
        n += c;
    return n;
}

void DecorativeBeat::join(int beatsPerStep)
{
    ++m_members[std::clamp(beatsPerStep, 1, kMostBeatsPerStep)];
    retime();
    Q_EMIT membersChanged();
}

void DecorativeBeat::leave(int beatsPerStep)
{
    const auto it = m_members.find(std::clamp(beatsPerStep, 1, kMostBeatsPerStep));
    if (it == m_members.end())
        return;
    if (--*it == 0)
        m_members.erase(it);
    retime();
    Q_EMIT membersChanged();
}

void DecorativeBeat::retime()
{
    if (m_members.isEmpty()) {
        m_timer.stop();
        return;
    }
    const int interval = m_members.firstKey() * kIntervalMs;
    if (m_timer.isActive() && m_timer.interval() == interval)
        return;
    m_timer.start(interval);
}

} // namespace kivo::widgets
