#pragma once
// The loupe tab bar's motion and gestures: four springs (the loupe's position in tab units,
// the press that lifts it, the jelly that squashes it while it travels fast, and the stretch
// of the whole bar when dragged past its ends), and what touches, drags, flings and taps do
// to them. Plain C++ on one clock of seconds: the view feeds it pointer reports and frames,
// and reads the values back at layout and paint time.
#include "spring.h"
#include "tab_selection.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <array>
#include <functional>
#include <optional>

namespace kivo::liquid_tabs {

namespace springs {
inline constexpr SpringTuning move { 0.5, 0.3, true };
inline constexpr SpringTuning follow { 0.15, 0.14, true };
inline constexpr SpringTuning press { 0.3, 0, true };
inline constexpr SpringTuning jellyRise { 0.15, 0, false };
inline constexpr SpringTuning jellyRelax { 0.618, 0.45, false };
inline constexpr SpringTuning colour { 0.5, 0, false };
} // namespace springs

struct Insets {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// How far the loupe may be from its target and still count as arrived, in tabs.
double arrivalDistance(int tabs);
// The release speed (tabs per second) above which a drag end is a fling.
double flingThreshold(int tabs);
// Where a drag released at `finger` (tab units) with speed `v` (tabs per second) lands: a
// fling lands on the projected tab, and always moves at least one tab the way it was thrown
// unless the finger is already over the last tab that way.
int releaseTab(double finger, double v, int tabs);
// How much the loupe squashes at a speed of `v` tabs per second over slots of `slot` pixels;
// it approaches 0.51 at great speed.
double jellyTarget(double v, double slot);

class LoupeMotion {
public:
    // The user picked a tab.
    std::function<void(int)> changed;
    // A selection click (the platform may have nothing to drive with it).
    std::function<void()> haptic;

    LoupeMotion() = default;

    // What the owner gives the bar, on its first build and on every rebuild.
    void configure(int tabs, int index, bool hasSelection);
    void setBox(QSizeF size, Insets padding);
    void setColour(const QColor& colour);

    // Measures, for the bar's last layout.
    double slot() const;
    double positionAt(double x) const;
    int tabAt(double x) const;

    // Pointer reports; x is measured from the bar's left edge, at the current time.
    void touchDown(double x);
    void dragUpdate(double x);           // the drag's start and each of its moves
    void tap(double x);
    void dragEnd(double velocityPixels); // horizontal speed in pixels per second
    void dragCancel();
    // A tab activated by assistive technology: no haptic.
    void semanticTap(int tab);

    // Advances to `now` (seconds): a pending drag move is tracked once, the springs move.
    void frame(double now);
    double now() const { return m_now; }
    // While true the view must keep asking for frames.
    bool needsFrames() const;

    SelectionValues values() const;
    TabSelectionGeometry geometry() const { return TabSelectionGeometry { values() }; }
    QPointF stretch() const { return QPointF(m_stretchX.value(), m_stretchY.value()); }
    QColor colour() const;
    int selected() const { return m_selected; }
    int target() const { return m_target; }
    bool hasSelection() const { return m_hasSelection; }
    int tabs() const { return m_tabs; }
    bool touching() const { return m_touching; }
    bool dragging() const { return m_dragging; }
    bool loupeVisible() const { return m_visible; }
    double pressAmount() const { return m_pressAmount; }
    double jellyLevel() const { return m_jellyLevel; }
    QSizeF size() const { return m_size; }

private:
    void track(double x, const SpringTuning& tuning);
    void release(int tab);
    void moveTo(int tab);
    void select(int tab);
    void updatePress();
    void pressTick();
    void positionFrame();
    void positionStopped();
    void jumpPosition(double to);
    int clampTab(double position) const;

    double m_now = 0;
    bool m_configured = false;
    int m_tabs = 1;
    int m_index = 0;
    bool m_hasSelection = true;
    QSizeF m_size;
    Insets m_padding;

    SpringValue m_position, m_press, m_jelly, m_stretchX, m_stretchY;
    std::array<SpringValue, 4> m_colour;
    bool m_colourSet = false;

    int m_selected = 0;
    int m_target = 0;
    bool m_visible = false;
    double m_pressAmount = 0;
    bool m_touching = false;
    bool m_dragging = false;
    int m_lastTab = -1;
    int m_pressTarget = 0;
    double m_finger = 0;
    double m_jellyLevel = 0;
    double m_jellyPeak = 0;
    std::optional<double> m_pendingDrag;
};

// The release speed of a pointer from its recent moves: a least-squares line through the
// moves of the last 100 ms, or 0 when it rested for more than 40 ms before letting go.
class VelocityTracker {
public:
    void reset() { m_count = 0; }
    void add(double ms, double x);
    // Pixels per second at `releaseMs`.
    double velocity(double releaseMs) const;

private:
    struct Sample {
        double ms, x;
    };
    std::array<Sample, 20> m_samples {};
    int m_count = 0;   // samples ever added since reset; the ring keeps the last 20
};

} // namespace kivo::liquid_tabs
