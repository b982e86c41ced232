/*
 * Connects the motion to Qt: mouse events and property changes go into m_motion, and its values
 * come out as signals. Input calls end in kick(), which publishes at once and starts the ticker if
 * a spring is moving. The ticker then calls advance() for each step until no more frames are
 * needed. publish() compares the new values with those last shown in m_shown and notifies only
 * what differs. Until componentComplete(), property changes are stored but do not configure the
 * motion.
 */
#include "loupe_tab_bar_state.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <cmath>

namespace kivo::liquid_tabs {

MotionTicker::MotionTicker(LoupeTabBarState* owner)
    : m_owner(owner)
{
}

void MotionTicker::kick()
{
    if (state() == Running)
        return;
    // The animation counts from 0 on each start, so its time is added to the motion's clock:
    // started at 12.5 s, a report of 200 ms advances to 12.7 s. The base is read before start(),
    // which may report a time at once.
    m_base = m_owner->motion().now();
    start();
}

void MotionTicker::updateCurrentTime(int ms) { m_owner->advance(m_base + ms / 1000.0); }

LoupeTabBarState::LoupeTabBarState(QQuickItem* parent)
    : QQuickItem(parent)
    , m_ticker(this)
    , m_selection(new TabSelection([this] { return m_motion.values(); }, this))
    , m_stretchChanges(new Listenable(this))
    , m_jellyChanges(new Listenable(this))
{
    m_stretch = new TransformFunction([this](QSizeF size) { return stretchTransform(size, m_motion.stretch()); }, this);
    setAcceptedMouseButtons(Qt::LeftButton);
    m_motion.changed = [this](int tab) { emit picked(tab); };
    m_motion.haptic = [this] { emit haptic(); };
    m_shown.colour = m_color;
}

LoupeTabBarState::~LoupeTabBarState()
{
    // Both callbacks capture this, so they are cut before the members are destroyed.
    m_motion.changed = nullptr;
    m_motion.haptic = nullptr;
    m_ticker.stop();
}

void LoupeTabBarState::setTabCount(int n)
{
    n = std::max(n, 1);
    if (n == m_tabCount)
        return;
    m_tabCount = n;
    reconfigure();
}

void LoupeTabBarState::setIndex(int i)
{
    if (i == m_index)
        return;
    m_index = i;
    reconfigure();
}

void LoupeTabBarState::setHasSelection(bool on)
{
    if (on == m_hasSelection)
        return;
    m_hasSelection = on;
    reconfigure();
}

void LoupeTabBarState::setPadding(double& field, qreal v)
{
    if (field == v)
        return;
    field = v;
    m_motion.setBox(size(), m_padding);
    emit configured();
}

void LoupeTabBarState::setColor(const QColor& c)
{
    if (c == m_color)
        return;
    m_color = c;
    emit colorChanged();
    // Until the bar is complete its first colour is taken as it is, not sprung to.
    if (!m_complete)
        return;
    m_motion.setColour(c);
    kick();
}

void LoupeTabBarState::componentComplete()
{
    QQuickItem::componentComplete();
    m_complete = true;
    // First values are taken as they are: the first colour and the first configure() jump, so a
    // bar that starts on tab 3 does not slide there from tab 0.
    m_motion.setColour(m_color);
    m_motion.configure(m_tabCount, m_index, m_hasSelection);
    m_motion.frame(m_motion.now());
    publish();
}

void LoupeTabBarState::reconfigure()
{
    // Emitted even before completion, since the properties have changed although the motion has
    // not been configured yet.
    emit configured();
    if (!m_complete)
        return;
    m_motion.configure(m_tabCount, m_index, m_hasSelection);
    kick();
}

void LoupeTabBarState::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_motion.setBox(newGeometry.size(), m_padding);
    // The stretch matrix depends on the size, so its listeners are told even when the stretch
    // itself has not moved.
    m_stretchChanges->notify();
}

void LoupeTabBarState::touchDown(qreal x)
{
    m_motion.touchDown(x);
    kick();
}

void LoupeTabBarState::dragUpdate(qreal x)
{
    m_motion.dragUpdate(x);
    kick();
}

void LoupeTabBarState::tap(qreal x)
{
    m_motion.tap(x);
    kick();
}

void LoupeTabBarState::dragEnd(qreal velocityPixels)
{
    m_motion.dragEnd(velocityPixels);
    kick();
}

void LoupeTabBarState::dragCancel()
{
    m_motion.dragCancel();
    kick();
}

void LoupeTabBarState::semanticTap(int tab)
{
    m_motion.semanticTap(tab);
    kick();
}

void LoupeTabBarState::kick()
{
    // Published without waiting for a frame, because a jump or a new selection may change values
    // while no spring moves.
    publish();
    if (m_motion.needsFrames())
        m_ticker.kick();
    tellMoving();
}

void LoupeTabBarState::advance(double now)
{
    m_motion.frame(now);
    publish();
    if (!m_motion.needsFrames())
        m_ticker.stop();
    tellMoving();
}

void LoupeTabBarState::fastForward(qreal seconds)
{
    m_ticker.stop();
    const double end = m_motion.now() + std::max(0.0, double(seconds));
    // Steps of 1/60 s let the press and jelly rules see the speeds in between, which one long step
    // would skip. Half a second makes 30 steps, and the 1e-9 keeps the last from being lost to
    // rounding. A remainder is dropped: 0.02 s makes one step.
    for (double t = m_motion.now() + 1.0 / 60; t <= end + 1e-9; t += 1.0 / 60)
        m_motion.frame(t);
    kick();
}

void LoupeTabBarState::tellMoving()
{
    if (touching() != m_wasTouching) {
        // Stored before the signal, so a handler that leads back here does not emit the same
        // change again.
        m_wasTouching = touching();
        emit touchingChanged();
    }
    if (moving() != m_wasMoving) {
        m_wasMoving = moving();
        emit movingChanged();
    }
}

// Tells only the views whose values moved.
void LoupeTabBarState::publish()
{
    const SelectionValues v = m_motion.values();
    const QPointF stretch = m_motion.stretch();
    const QColor colour = m_motion.colour();
    // m_shown is replaced before any signal goes out, so a handler that causes another publish()
    // compares with the new values and repeats nothing.
    Shown was = m_shown;
    m_shown = { v, stretch, colour, m_motion.selected(), m_motion.loupeVisible(), m_motion.pressAmount() };

    const bool selectionMoved = v.position != was.values.position || v.press != was.values.press
        || v.jelly != was.values.jelly || v.tabs != was.values.tabs;
    if (selectionMoved)
        m_selection->moved();
    // A change of press reaches these listeners too, even if the stretch stays the same.
    if (stretch != was.stretch || v.press != was.values.press)
        m_stretchChanges->notify();
    if (v.jelly != was.values.jelly)
        m_jellyChanges->notify();
    if (colour != was.colour)
        emit shownColorChanged();
    if (m_shown.selected != was.selected)
        emit selectedChanged();
    if (m_shown.visible != was.visible)
        emit loupeVisibleChanged();
    if (m_shown.press != was.press)
        emit pressAmountChanged();
}

void LoupeTabBarState::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF p = event->position();
    m_pointerDown = true;
    m_pressPoint = p;
    m_dragStarted = false;
    m_strayed = false;
    m_velocity.reset();
    // The press is the first sample, so a single move after it is enough for a speed.
    m_velocity.add(double(event->timestamp()), p.x());
    touchDown(p.x());
    event->accept();
}

void LoupeTabBarState::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pointerDown)
        return;
    const QPointF p = event->position();
    m_velocity.add(double(event->timestamp()), p.x());
    if (!m_dragStarted) {
        const int slop = QGuiApplication::styleHints()->startDragDistance();
        // Only sideways travel starts a drag. With a distance of 10, 11 to the right starts one,
        // while 5 to the right and 11 down only marks the press as strayed; it can still become a
        // drag later.
        if (std::abs(p.x() - m_pressPoint.x()) > slop) {
            m_dragStarted = true;
            // Keeps a parent such as a Flickable from taking the mouse over during the drag.
            setKeepMouseGrab(true);
        } else if (std::abs(p.y() - m_pressPoint.y()) > slop) {
            m_strayed = true;
        }
    }
    if (m_dragStarted)
        dragUpdate(p.x());
}

void LoupeTabBarState::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pointerDown)
        return;
    // Cleared first, so the ungrab that follows a release does not cancel what was just finished.
    m_pointerDown = false;
    setKeepMouseGrab(false);
    const QPointF p = event->position();
    // The drag is tested before the stray, as a strayed press may have become a drag. A press that
    // only strayed picks nothing. The release adds no sample; its time alone tells whether the
    // pointer had rested.
    if (m_dragStarted)
        dragEnd(m_velocity.velocity(double(event->timestamp())));
    else if (m_strayed)
        dragCancel();
    else
        tap(p.x());
}

void LoupeTabBarState::mouseUngrabEvent()
{
    // Past this check the grab was lost in the middle of a press, and without the cancel the
    // motion would stay touched and the loupe lifted.
    if (!m_pointerDown)
        return;
    m_pointerDown = false;
    setKeepMouseGrab(false);
    dragCancel();
}

} // namespace kivo::liquid_tabs
