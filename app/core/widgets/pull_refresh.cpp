/*
 * Turns a list's overscroll into at most one reload per pull. pulled() returns true only on the
 * step into Refreshing, and finished() has to be called to leave that phase.
 */
#include "pull_refresh.h"

#include <algorithm>

namespace kivo::widgets {

bool PullRefresh::pulled(double overscroll)
{
    switch (m_phase) {
    case Phase::Idle:
        if (overscroll <= 0)
            return false;
        m_phase = Phase::Pulling;
        // A first report already at kTrigger or beyond starts the reload at once.
        [[fallthrough]];
    case Phase::Pulling:
        if (overscroll >= kTrigger) {
            m_phase = Phase::Refreshing;
            return true;
        }
        if (overscroll <= 0)
            m_phase = Phase::Idle;
        return false;
    case Phase::Refreshing:
        return false;
    case Phase::Done:
        // A list still held down after its reload must come back up before the next pull.
        if (overscroll <= 0)
            m_phase = Phase::Idle;
        return false;
    }
    return false;
}

void PullRefresh::finished(double overscroll)
{
    // Ignored in any other phase.
    if (m_phase == Phase::Refreshing)
        m_phase = overscroll > 0 ? Phase::Done : Phase::Idle;
}

double PullRefresh::progress(double overscroll) const
{
    if (m_phase == Phase::Refreshing)
        return 1;
    // Half of kTrigger gives 0.5; a negative overscroll gives 0.
    return std::clamp(overscroll / kTrigger, 0.0, 1.0);
}

PullLayout pullLayout(double header, double padding)
{
    if (header <= 0)
        return { 0, padding };
    // Header 30 with padding 50 gives 30 and 20; header 60 gives 60 and 0, never a negative rest.
    return { header, std::max(0.0, padding - header) };
}

} // namespace kivo::widgets
