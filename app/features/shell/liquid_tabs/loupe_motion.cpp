/*
 * Turns pointer reports into spring targets and advances the springs on one clock. Touches and
 * drags go through track(), while taps, drag ends and cancels go through release(), which sends
 * the loupe to a tab and reports the pick. frame() ticks the position first, because its speed
 * drives the jelly and its distance from the target drives the press. Calls between frames start
 * springs at m_now, the time of the last frame, so the caller has to keep calling frame() while
 * needsFrames() is true.
 */
#include "loupe_motion.h"

#include <algorithm>
#include <cmath>

namespace kivo::liquid_tabs {

namespace {
// The upper bound never drops below 0, so a count of 0 still gives index 0.
int clampIndex(long v, int tabs) { return int(std::clamp<long>(v, 0, std::max(tabs - 1, 0))); }
} // namespace

// Five tabs give 0.15 * 4 = 0.6 of a tab; one or two tabs give 0.15.
double arrivalDistance(int tabs) { return 0.15 * std::max(1, tabs - 1); }

double flingThreshold(int tabs) { return 0.5 * std::max(1, tabs - 1); }

int releaseTab(double finger, double v, int tabs)
{
    const int q = clampIndex(std::lround(finger), tabs);
    if (std::abs(v) <= flingThreshold(tabs))
        return q;
    // The landing place is projected 0.3 s ahead. With 5 tabs, finger 0.6 and v 2.1, the finger
    // rounds to 1 and so does the projection 1.23; the fling must still move a tab, so it lands on
    // 2.
    const int r = clampIndex(std::lround(finger + 0.3 * v), tabs);
    if (v > 0 && r <= q && q != tabs - 1)
        return q + 1;
    if (v < 0 && r >= q && q >= 1)
        return q - 1;
    return r;
}

double jellyTarget(double v, double slot)
{
    const double px = std::abs(v) * slot;
    // Slots of 100 pixels at 6 tabs per second give 600 pixels per second, so 600 * 0.51 / 1200 =
    // 0.255.
    return px * 0.51 / (px + 600);
}

void LoupeMotion::configure(int tabs, int index, bool hasSelection)
{
    tabs = std::max(tabs, 1);
    const bool first = !m_configured;
    const int oldIndex = m_index;
    const bool hadSelection = m_hasSelection;
    m_configured = true;
    m_tabs = tabs;
    m_index = index;
    m_hasSelection = hasSelection;
    // The first call puts the loupe in place without a slide.
    if (first) {
        m_position.jumpTo(index);
        m_selected = m_target = index;
        return;
    }
    if (!hasSelection)
        return;
    if (hadSelection) {
        // The index is compared with the owner's previous one, not with m_selected, so a rebuild
        // that repeats the old index does not undo the user's pick. During a touch only m_selected
        // follows; the release then decides where the loupe goes.
        if (index != oldIndex) {
            m_selected = index;
            if (!m_touching)
                moveTo(index);
        }
        return;
    }
    // A selection that appears after there was none is jumped to, since the old position belonged
    // to no selected tab.
    m_selected = m_target = index;
    if (!m_touching)
        jumpPosition(index);
}

void LoupeMotion::setBox(QSizeF size, Insets padding)
{
    m_size = size;
    m_padding = padding;
}

void LoupeMotion::setColour(const QColor& colour)
{
    const float parts[] = { colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF() };
    for (int i = 0; i < 4; ++i) {
        if (m_colourSet)
            m_colour[i].animateTo(parts[i], springs::colour, m_now);
        else
            m_colour[i].jumpTo(parts[i]);
    }
    m_colourSet = true;
}

QColor LoupeMotion::colour() const
{
    // Clamped so that a spring value outside 0 to 1 still gives a valid colour part.
    auto part = [this](int i) { return float(std::clamp(m_colour[i].value(), 0.0, 1.0)); };
    return QColor::fromRgbF(part(0), part(1), part(2), part(3));
}

double LoupeMotion::slot() const
{
    return (m_size.width() - m_padding.left - m_padding.right) / m_tabs;
}

double LoupeMotion::positionAt(double x) const
{
    const double s = slot();
    // Whole numbers are slot centres, hence the 0.5. With left padding 4 and slots of 80, x = 124
    // gives 120 / 80 - 0.5 = 1, the middle of tab 1. Before a layout the slot may be 0 or less,
    // and the result is 0.
    return s > 0 ? (x - m_padding.left) / s - 0.5 : 0;
}

int LoupeMotion::tabAt(double x) const { return clampTab(positionAt(x)); }

int LoupeMotion::clampTab(double position) const { return clampIndex(std::lround(position), m_tabs); }

SelectionValues LoupeMotion::values() const
{
    return { m_position.value(), m_press.value(), m_jelly.value(), m_tabs };
}

bool LoupeMotion::needsFrames() const
{
    // A pending drag counts too: it is tracked in frame(), so without a further frame the move
    // would be lost.
    if (m_pendingDrag || m_position.isAnimating() || m_press.isAnimating() || m_jelly.isAnimating()
        || m_stretchX.isAnimating() || m_stretchY.isAnimating())
        return true;
    return std::any_of(m_colour.begin(), m_colour.end(), [](const SpringValue& c) { return c.isAnimating(); });
}

void LoupeMotion::touchDown(double x)
{
    if (m_size.isEmpty())
        return;
    m_pendingDrag.reset();
    m_touching = true;
    // Cleared before track(), so that touching a different tab gives no drag haptic.
    m_dragging = false;
    // With nothing selected the loupe starts under the finger and does not travel from an old
    // place.
    if (!m_hasSelection)
        jumpPosition(std::clamp(positionAt(x), 0.0, double(m_tabs - 1)));
    track(x, springs::move);
    updatePress();
}

void LoupeMotion::dragUpdate(double x)
{
    if (!m_touching)
        return;
    m_dragging = true;
    m_finger = positionAt(x);
    // Moves arriving between frames are folded into one tracking step on the next frame.
    m_pendingDrag = x;
}

void LoupeMotion::tap(double x) { release(tabAt(x)); }

void LoupeMotion::dragEnd(double velocityPixels)
{
    if (!m_touching)
        return;
    const double s = slot();
    const double v = s > 0 ? velocityPixels / s : 0;
    // m_finger is already that of the newest move, even if no frame has tracked it yet.
    release(releaseTab(m_finger, v, m_tabs));
}

void LoupeMotion::dragCancel()
{
    if (!m_touching)
        return;
    // A cancelled drag lands on the tab under the finger; a cancelled touch goes back to the
    // selected tab and reports no pick while there is a selection.
    release(m_dragging ? clampTab(m_finger) : m_selected);
}

void LoupeMotion::semanticTap(int tab)
{
    if (tab < 0 || tab >= m_tabs)
        return;
    moveTo(tab);
    select(tab);
}

void LoupeMotion::track(double x, const SpringTuning& tuning)
{
    m_finger = positionAt(x);
    const int t = clampTab(m_finger);
    // During a drag the haptic fires on entering another tab. m_lastTab was set by the touch down,
    // so the starting tab does not count.
    if (m_dragging && t != m_lastTab && haptic)
        haptic();
    m_lastTab = t;
    m_position.animateTo(std::clamp(m_finger, 0.0, double(m_tabs - 1)), tuning, m_now);
    double overshoot = 0;
    // Overshoot counts from the bar's outer edges, not from the padding: at width 300, x = 320
    // gives 20 and x = -15 gives -15.
    if (x < 0)
        overshoot = x;
    else if (x - m_size.width() > 0)
        overshoot = x - m_size.width();
    const QPointF banded = rubberBand(QPointF(overshoot, 0));
    m_stretchX.animateTo(banded.x(), springs::follow, m_now);
    m_stretchY.animateTo(banded.y(), springs::follow, m_now);
}

void LoupeMotion::release(int tab)
{
    m_pendingDrag.reset();
    // A drag has already given its haptics on the way, so only a release without one clicks, and
    // only if it picks something new.
    if (!m_dragging && (tab != m_selected || !m_hasSelection) && haptic)
        haptic();
    if (!m_hasSelection && !m_dragging)
        jumpPosition(tab);
    // Cleared before moveTo(), whose updatePress() would otherwise see a touch and keep the loupe
    // lifted.
    m_touching = false;
    m_dragging = false;
    m_stretchX.animateTo(0, springs::move, m_now);
    m_stretchY.animateTo(0, springs::move, m_now);
    moveTo(tab);
    // The pick is reported last, so the callback finds the touch ended and the target set.
    select(tab);
}

void LoupeMotion::moveTo(int tab)
{
    m_target = tab;
    m_position.animateTo(tab, springs::move, m_now);
    updatePress();
}

void LoupeMotion::select(int tab)
{
    // With no selection even the same tab is reported, because picking it is still a change for
    // the owner.
    if (tab == m_selected && m_hasSelection)
        return;
    m_selected = tab;
    if (changed)
        changed(tab);
}

void LoupeMotion::updatePress()
{
    // The loupe stays lifted after the release until it is near its target, for five tabs within
    // 0.6 of a tab.
    const bool pressed = m_touching || std::abs(m_position.value() - m_target) > arrivalDistance(m_tabs);
    const int want = pressed ? 1 : 0;
    if (want == m_pressTarget)
        return;
    m_pressTarget = want;
    m_press.animateTo(want, springs::press, m_now);
    pressTick();
}

void LoupeMotion::pressTick()
{
    m_pressAmount = std::clamp(m_press.value(), 0.0, 1.0);
    // A falling loupe stays visible until its press is almost gone.
    m_visible = m_pressTarget == 1 || m_press.value() > 0.005;
}

void LoupeMotion::positionFrame()
{
    const double j = jellyTarget(m_position.velocity(), slot());
    // The peak follows the rising speed, but the spring is restarted only for steps above 0.01:
    // from level 0.20, 0.205 lifts just the peak and 0.215 restarts it. The squash relaxes once
    // the value falls below 85% of the peak, for a peak of 0.20 below 0.17, so small dips in speed
    // do not end it.
    if (j > m_jellyPeak && j > 0.05) {
        m_jellyPeak = j;
        if (j > m_jellyLevel + 0.01) {
            m_jellyLevel = j;
            m_jelly.animateTo(j, springs::jellyRise, m_now);
        }
    } else if (m_jellyLevel != 0 && j < 0.85 * m_jellyPeak) {
        m_jellyPeak = m_jellyLevel = 0;
        m_jelly.animateTo(0, springs::jellyRelax, m_now);
    }
    updatePress();
}

void LoupeMotion::positionStopped()
{
    // Relaxes a squash still held when the position comes to rest or is jumped, as no further
    // position frame would do it.
    if (m_jellyLevel == 0)
        return;
    m_jellyPeak = m_jellyLevel = 0;
    m_jelly.animateTo(0, springs::jellyRelax, m_now);
}

void LoupeMotion::jumpPosition(double to)
{
    const bool wasMoving = m_position.isAnimating();
    m_position.jumpTo(to);
    if (wasMoving)
        positionStopped();
}

void LoupeMotion::frame(double now)
{
    // The clock never runs backwards, even if a caller passes an earlier time.
    m_now = std::max(now, m_now);
    if (m_position.isAnimating()) {
        const bool ended = m_position.tick(m_now);
        positionFrame();
        if (ended)
            positionStopped();
    }
    if (m_press.isAnimating()) {
        m_press.tick(m_now);
        pressTick();
    }
    m_jelly.tick(m_now);
    m_stretchX.tick(m_now);
    m_stretchY.tick(m_now);
    for (SpringValue& c : m_colour)
        c.tick(m_now);
    // Tracked after the ticks, so the new targets start from this frame's values.
    if (m_pendingDrag) {
        const double x = *m_pendingDrag;
        m_pendingDrag.reset();
        if (m_touching)
            track(x, springs::follow);
    }
}

void VelocityTracker::add(double ms, double x)
{
    // The ring overwrites its oldest entry: the 21st sample goes into slot 0.
    m_samples[m_count % m_samples.size()] = { ms, x };
    ++m_count;
}

double VelocityTracker::velocity(double releaseMs) const
{
    const int kept = std::min<int>(m_count, int(m_samples.size()));
    if (kept < 2)
        return 0;
    const Sample& last = m_samples[(m_count - 1) % m_samples.size()];
    if (releaseMs - last.ms > 40)
        return 0;
    // A least-squares line through the samples of the last 100 ms, time relative to the last.
    double n = 0, st = 0, sx = 0, stt = 0, stx = 0;
    // Walks from the newest sample back, so the first one older than 100 ms ends the loop.
    for (int i = 0; i < kept; ++i) {
        const Sample& s = m_samples[(m_count - 1 - i) % m_samples.size()];
        const double t = s.ms - last.ms;
        if (t < -100)
            break;
        n += 1;
        st += t;
        sx += s.x;
        stt += t * t;
        stx += t * s.x;
    }
    // Samples that share one time give 0 here and no slope. For x = 0, 5, 10 at -20, -10 and 0 ms
    // it is 3 * 500 - 900 = 600, and the slope 300 / 600 = 0.5 pixels per ms becomes 500 per
    // second.
    const double denominator = n * stt - st * st;
    if (n < 2 || denominator <= 0)
        return 0;
    return (n * stx - st * sx) / denominator * 1000;
}

} // namespace kivo::liquid_tabs
