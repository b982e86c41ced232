/*
 * Follows growth of the measured height at once and shrinkage after a delay, calling back when a
 * published value changes.
 */
#include "header_inset.h"

namespace kivo::widgets {

HeaderInset::HeaderInset(std::shared_ptr<state::Clock> clock, std::function<void()> changed)
    : m_clock(std::move(clock))
    , m_changed(std::move(changed))
{
}

void HeaderInset::measured(double h)
{
    bool changed = false;
    if (!m_shown) {
        m_shown = true;
        changed = true;
    }
    if (h > m_height + kTolerance) {
        m_shrink.reset(); // dropping a timer cancels it
        m_height = h;
        changed = true;
    } else if (!m_scrolled && h < m_height - kTolerance) {
        // A further shrink replaces the timer and restarts the wait. With 100 published, 80 and
        // then 70 within the delay publish 70, because the callback reads m_last, not h.
        m_shrink = m_clock->after(kShrinkDelay, [this] {
            if (m_scrolled)
                return;
            m_shrink.reset();
            if (m_height == m_last)
                return;
            m_height = m_last;
            if (m_changed)
                m_changed();
        });
    }
    m_last = h;
    if (changed && m_changed)
        m_changed();
}

} // namespace kivo::widgets
