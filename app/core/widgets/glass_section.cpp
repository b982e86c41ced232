/*
 * Turns the header heights its view reports into two published values: the body's inset, kept by
 * HeaderInset, and the header's bottom edge, which adds the bottom of an enclosing liquid section.
 * Reports enter through measured(), wait for the next turn and end in apply(); changes of the
 * outer section reach apply() through the links made by followOuter(). As a section listens to its
 * outer one's bottom edge, a change there travels inward through nested sections.
 */
#include "glass_section.h"

#include "core/state/clock.h"
#include "core/state/next_turn.h"


namespace kivo::widgets {

namespace {

std::shared_ptr<state::Clock> appClock()
{
    state::Container* c = state::Container::app();
    return c ? c->read(state::clockProvider) : state::systemClock();
}

} // namespace

GlassSectionBase::GlassSectionBase(QQuickItem* parent)
    : QQuickItem(parent)
    , m_inset(std::make_unique<HeaderInset>(appClock(), [this] { emit insetChanged(); }))
{
}

void GlassSectionBase::componentComplete()
{
    QQuickItem::componentComplete();
    m_outerWatch = new AncestorWatch(this, [](QQuickItem* i) { return qobject_cast<GlassSectionBase*>(i) != nullptr; },
        false, this);
    connect(m_outerWatch, &AncestorWatch::foundChanged, this, &GlassSectionBase::followOuter);
    followOuter();
}

void GlassSectionBase::setLiquid(bool on)
{
    if (on == m_liquid)
        return;
    m_liquid = on;
    emit liquidChanged();
}

void GlassSectionBase::setScrolled(bool on)
{
    if (on == m_scrolled)
        return;
    m_scrolled = on;
    m_inset->setScrolled(on);
    emit scrolledChanged();
}

GlassSectionBase* GlassSectionBase::outer() const
{
    return m_outerWatch ? qobject_cast<GlassSectionBase*>(m_outerWatch->found()) : nullptr;
}

bool GlassSectionBase::nested() const
{
    const GlassSectionBase* o = outer();
    return o && o->liquid();
}

qreal GlassSectionBase::outerBottom() const { return nested() ? outer()->headerBottom() : 0; }

void GlassSectionBase::followOuter()
{
    // The old links go first, or a section that is no longer the outer one would still trigger
    // apply().
    for (const auto& c : m_outerLinks)
        disconnect(c);
    m_outerLinks.clear();
    if (GlassSectionBase* o = outer()) {
        auto changed = [this] {
            emit outerChanged();
            apply();
        };
        m_outerLinks.push_back(connect(o, &GlassSectionBase::liquidChanged, this, changed));
        m_outerLinks.push_back(connect(o, &GlassSectionBase::headerBottomChanged, this, changed));
    }
    emit outerChanged();
    apply();
}

void GlassSectionBase::measured(qreal height)
{
    // Reports made before the deferred call runs collapse into one: after 40, 44 and 48 only 48 is
    // delivered.
    m_pending = height;
    if (m_reportQueued)
        return;
    m_reportQueued = true;
    // Reported after the frame in which the header changed, never during its layout.
    state::deferToNextTurn(this, [this] {
        m_reportQueued = false;
        m_lastHeight = m_pending;
        m_inset->measured(m_pending);
        apply();
    });
}

void GlassSectionBase::apply()
{
    // Built from the last reported height, not the inset, so this edge follows a shrinking header
    // while the inset still waits.
    const qreal b = outerBottom() + m_lastHeight;
    if (b == m_bottom)
        return;
    m_bottom = b;
    emit headerBottomChanged();
}

} // namespace kivo::widgets
