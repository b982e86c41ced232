#include "decorative_beat.h"

namespace kivo::widgets {

DecorativeBeat::DecorativeBeat(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(kIntervalMs);
    // A coarse timer may fire a little late; the drifts do not need better.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DecorativeBeat::beat);
}

void DecorativeBeat::join()
{
    if (m_members++ == 0)
        m_timer.start();
    Q_EMIT membersChanged();
}

void DecorativeBeat::leave()
{
    if (m_members == 0)
        return;
    if (--m_members == 0)
        m_timer.stop();
    Q_EMIT membersChanged();
}

} // namespace kivo::widgets
