#pragma once
// Pulling a list down past its top to reload it: one reload per pull, however far and however
// often the pull crosses the trigger, and none while one is running.
namespace kivo::widgets {

class PullRefresh {
public:
    static constexpr double kTrigger = 100;       // how far to pull
    static constexpr double kIndicatorHeight = 60; // the room the spinner keeps while it spins

    enum class Phase { Idle, Pulling, Refreshing, Done };

    // The list is pulled `overscroll` past its top (0 when not). True exactly when this pull
    // starts a reload.
    bool pulled(double overscroll);
    // The reload has completed while the list is pulled `overscroll` past its top.
    void finished(double overscroll);

    Phase phase() const { return m_phase; }
    bool refreshing() const { return m_phase == Phase::Refreshing; }
    // How far the spinner has come out, 0..1.
    double progress(double overscroll) const;

private:
    Phase m_phase = Phase::Idle;
};

// The list below a floating header `header` high whose own top padding is `padding`: an empty
// part of the header's height comes first, then the list with its padding less the header.
struct PullLayout {
    double spacer = 0;
    double topPadding = 0;
};
PullLayout pullLayout(double header, double padding);

} // namespace kivo::widgets
