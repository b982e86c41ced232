/*
 * Keeps a copy of the latest CallViews and serves the properties and actions of the call views
 * from it. A change from callViewsProvider replaces the copy, runs the subclass's sync hook and
 * then emits changed, so QML reads values the subclass has already brought up to date. Actions do
 * not alter the copy themselves; their effect comes back through the provider. A separate
 * one-second timer, re-armed after each tick while there is a call, drives the running times.
 */
#include "call_scene_object.h"

#include "core/sip/sip_providers.h"

#include <QColor>

namespace kivo::call_screen {

CallSceneObject::CallSceneObject(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    m_clock = m_container->read(state::clockProvider);
    listen(callViewsProvider, [this](const CallViews& v) {
        // The old call and hadCall must be taken before m_views is replaced, since hasCall() and
        // callId() read from it.
        const std::optional<sip::CallInfo> previous = m_views.current;
        const bool hadCall = hasCall();
        m_views = v;
        if (!m_dismissWhenEnded.isEmpty() && hasCall() && callId() == m_dismissWhenEnded && ended()) {
            // The id is cleared first, so that a change caused by the dismissal cannot ask for it
            // a second time.
            m_dismissWhenEnded.clear();
            engine()->dismissEnded(callId());
        }
        sync(previous);
        // Ticking starts only on the step from no call to a call. Starting it on each change would
        // run several chains side by side.
        if (hasCall() && !hadCall)
            scheduleTick();
        else if (!hasCall())
            m_tick.reset();
        Q_EMIT changed();
    });
    m_views = m_container->read(callViewsProvider);
    // The first sync happens once the subclass exists; see subclasses' constructors.
    if (hasCall())
        scheduleTick();
}

CallSceneObject::~CallSceneObject()
{
    if (m_tick)
        m_tick->cancel();
}

void CallSceneObject::scheduleTick()
{
    if (!m_clock)
        return;
    m_tick = m_clock->after(std::chrono::milliseconds(1000), [this] {
        // The chain ends by itself here: without a call nothing is re-armed.
        if (!hasCall())
            return;
        onTick();
        Q_EMIT tick();
        scheduleTick();
    });
}

QDateTime CallSceneObject::now() const { return m_clock ? m_clock->now() : QDateTime::currentDateTime(); }

std::shared_ptr<sip::SipService> CallSceneObject::engine() const
{
    return m_container ? m_container->read(sip::sipServiceProvider) : nullptr;
}

QString CallSceneObject::phase() const { return hasCall() ? sip::phaseName(call().phase()) : QString(); }

// A row's position is the index that endHeld, swapHeld and mergeHeld expect. The closures
// themselves cannot go to QML, so it gets a flag for whether each exists: an empty swap gives
// canSwap false, and swapHeld on that row does nothing.
QVariantList CallSceneObject::heldCalls() const
{
    QVariantList out;
    for (const OtherCall& o : m_views.held)
        out << QVariantMap{{"id", o.id}, {"name", o.name}, {"status", o.status},
                           {"canSwap", bool(o.swap)}, {"canMerge", bool(o.merge)}};
    return out;
}

QVariantMap CallSceneObject::waiting() const
{
    if (!m_views.waiting)
        return {};
    const WaitingCall& w = *m_views.waiting;
    QVariantList answers;
    // QML always gets a valid colour; hasColor tells whether the answer really has one or the
    // transparent filler stands in.
    for (const WaitingAnswer& a : w.answers)
        answers << QVariantMap{{"label", a.label}, {"icon", a.icon}, {"hasColor", a.colour.has_value()},
                               {"color", a.colour.value_or(QColor(Qt::transparent))}};
    return {{"id", w.id}, {"name", w.name}, {"number", w.number}, {"subtitle", w.subtitle}, {"answers", answers}};
}

QVariantList CallSceneObject::roomPeople() const
{
    QVariantList out;
    if (!m_views.room)
        return out;
    for (const RoomPerson& p : m_views.room->people)
        out << QVariantMap{{"id", p.id}, {"name", p.name}, {"faceName", p.faceName}, {"number", p.number}, {"muted", p.muted},
                           {"talking", p.talking}, {"host", p.host}};
    return out;
}

void CallSceneObject::answer()
{
    if (hasCall())
        engine()->answer(callId());
}

void CallSceneObject::hangUp()
{
    if (hasCall())
        engine()->hangup(callId());
}

void CallSceneObject::toggleMute()
{
    // Sends the opposite of the last reported state, so two presses before the engine reports back
    // both ask for the same thing.
    if (active())
        engine()->setMuted(callId(), !call().muted());
}

void CallSceneObject::toggleHold()
{
    if (active())
        engine()->setHeld(callId(), !call().held());
}

void CallSceneObject::dismiss()
{
    if (ended())
        engine()->dismissEnded(callId());
}

void CallSceneObject::dismissOnceEnded()
{
    if (!hasCall())
        return;
    // A call still running is only remembered by its id; the listener in the constructor dismisses
    // it once it is in front and ended. A later request for another call replaces the id.
    if (ended())
        engine()->dismissEnded(callId());
    else
        m_dismissWhenEnded = callId();
}

void CallSceneObject::endHeld(int i)
{
    // The index comes from QML and may be older than the list, for instance when a held call has
    // just ended, so it is checked before use.
    if (i >= 0 && i < m_views.held.size() && m_views.held[i].end)
        m_views.held[i].end();
}

void CallSceneObject::swapHeld(int i)
{
    if (i >= 0 && i < m_views.held.size() && m_views.held[i].swap)
        m_views.held[i].swap();
}

void CallSceneObject::mergeHeld(int i)
{
    if (i >= 0 && i < m_views.held.size() && m_views.held[i].merge)
        m_views.held[i].merge();
}

void CallSceneObject::answerWaiting(int i)
{
    if (m_views.waiting && i >= 0 && i < m_views.waiting->answers.size() && m_views.waiting->answers[i].action)
        m_views.waiting->answers[i].action();
}

void CallSceneObject::roomMute(const QString& person, bool muted)
{
    if (m_views.room)
        m_views.room->mute(person, muted);
}

void CallSceneObject::roomRemove(const QString& person)
{
    if (m_views.room)
        m_views.room->remove(person);
}

void CallSceneObject::roomRecord(bool on)
{
    // Where recording is compulsory, a running recording cannot be switched off, but one that has
    // not started can still be switched on.
    if (m_views.room && !(m_views.room->recording && m_views.room->mustRecord))
        m_views.room->record(on);
}

void CallSceneObject::roomEnd()
{
    if (m_views.room)
        m_views.room->end();
}

} // namespace kivo::call_screen
