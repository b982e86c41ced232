#pragma once
// The height a section publishes for its floating header, from the header's measured sizes:
// a growing header pushes the body down at once; a shrinking one lets it up only after
// 300 ms at the top of the list, never while the list is scrolled; changes within half a
// pixel are ignored. The section is shown from the first measurement on.
#include "core/state/clock.h"

#include <functional>
#include <memory>

namespace kivo::widgets {

class HeaderInset {
public:
    static constexpr double kTolerance = 0.5;
    static constexpr std::chrono::milliseconds kShrinkDelay{ 300 };

    // `changed` is called after the published height or `shown` changed.
    HeaderInset(std::shared_ptr<state::Clock> clock, std::function<void()> changed);
    HeaderInset(const HeaderInset&) = delete;
    HeaderInset& operator=(const HeaderInset&) = delete;

    // A new measurement of the header.
    void measured(double height);
    // Whether the section's list has left its top.
    void setScrolled(bool scrolled) { m_scrolled = scrolled; }

    double height() const { return m_height; }
    bool shown() const { return m_shown; }
    double lastMeasured() const { return m_last; }

private:
    std::shared_ptr<state::Clock> m_clock;
    std::function<void()> m_changed;
    std::shared_ptr<state::Timer> m_shrink; // dropped with the object, which cancels it
    double m_height = 0;
    double m_last = 0;
    bool m_shown = false;
    bool m_scrolled = false;
};

} // namespace kivo::widgets
