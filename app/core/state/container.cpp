/*
 * Keeps a graph of lazily built values up to date. A read or watch builds a dirty element on the
 * spot; a changed value marks its dependents dirty, which ends their last build at once, and then
 * calls its listeners. Rebuilds of watched elements and disposals of unused ones wait in two sets
 * for flush(), so several changes in one turn can share a rebuild. Raw Element pointers are
 * covered by the element's alive flag, and a generation number tells an old build from the current
 * one.
 */
#include "container.h"

#include "next_turn.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

namespace kivo::state {

namespace {
// Not owned; the container it points to clears it on destruction.
Container* g_app = nullptr;
}

void freeUnheldLater(std::function<void()> fn)
{
    // Without an event loop (the application already gone) the member simply stays.
    if (QCoreApplication::instance())
        deferToNextTurn(nullptr, std::move(fn));
}

// --- Subscription -------------------------------------------------------------------------

Subscription::Subscription(Container* c, std::weak_ptr<bool> alive, Element* e, quint64 id)
    : m_container(c)
    , m_alive(std::move(alive))
    , m_element(e)
    , m_id(id)
{
}

// Emptying the source makes its destructor do nothing, so the listener is removed only once.
Subscription::Subscription(Subscription&& o) noexcept
    : m_container(std::exchange(o.m_container, nullptr))
    , m_alive(std::move(o.m_alive))
    , m_element(std::exchange(o.m_element, nullptr))
    , m_id(std::exchange(o.m_id, 0))
{
}

Subscription& Subscription::operator=(Subscription&& o) noexcept
{
    if (this != &o) {
        // The old listener goes first, or it would stay registered with no handle left to remove
        // it.
        close();
        m_container = std::exchange(o.m_container, nullptr);
        m_alive = std::move(o.m_alive);
        m_element = std::exchange(o.m_element, nullptr);
        m_id = std::exchange(o.m_id, 0);
    }
    return *this;
}

void Subscription::close()
{
    // An expired flag means the element, and perhaps the container, is gone, so neither pointer
    // may be followed.
    if (m_container && !m_alive.expired())
        m_container->removeListener(m_element, m_id);
    m_container = nullptr;
    m_element = nullptr;
    m_alive.reset();
}

bool Subscription::active() const { return m_container && !m_alive.expired(); }

// --- Liveness / Ref -----------------------------------------------------------------------

bool Liveness::valid() const
{
    // The generation lives inside the element, so the flag is tested before the pointer is
    // followed. Example: the first build runs as generation 1, ending it makes 2 and the rebuild
    // 3, so a Liveness expecting 1 stays invalid.
    return !m_alive.expired() && m_generation && *m_generation == m_expected;
}

Liveness Ref::liveness() const
{
    Liveness l;
    l.m_alive = m_element.m_alive;
    l.m_generation = &m_element.m_generation;
    l.m_expected = m_element.m_generation;
    return l;
}

void Ref::invalidateSelf() { m_container.invalidate(m_element.provider()); }

std::weak_ptr<bool> elementAliveFlag(Element& e)
{
    return e.m_alive;
}

// --- Element ------------------------------------------------------------------------------

Element::Element(Container& c, const ProviderBase& p, const ProviderBase& impl)
    : m_container(c)
    , m_provider(p)
    , m_impl(impl)
{
}

Element::~Element() = default;

void Element::setValue(std::any v)
{
    if (m_hasValue && m_impl.same(m_value, v))
        return;
    const bool first = !m_hasValue;
    m_value = std::move(v);
    m_hasValue = true;
    // The first value set during a build is not announced, since whoever asked for the build reads
    // it next. A first value that comes after the build, or a different one later, is.
    if (!first || !m_building)
        m_container.changed(this);
}

// --- Container ----------------------------------------------------------------------------

Container::Container() = default;

Container::~Container()
{
    // Dispose in any order, but run every clean-up before the elements go away.
    for (auto& [p, e] : m_elements) {
        *e->m_alive = false;
        // Closing these reaches into other elements, which is why no element is destroyed until
        // all clean-ups have run.
        e->m_ownedSubs.clear();
        for (auto& d : e->m_disposers)
            d();
        e->m_disposers.clear();
    }
    for (auto& [p, e] : m_elements)
        e->m_alive.reset();
    const auto elements = std::move(m_elements);
    // Matches the noteHeld(true) made in element(), so a family's count of holders can return to
    // zero.
    for (auto& [p, e] : elements)
        p->noteHeld(false);
    for (auto& [p, replacement] : m_overrides)
        p->noteHeld(false);
    if (g_app == this)
        g_app = nullptr;
}

Container* Container::app() { return g_app; }
void Container::setApp(Container* c) { g_app = c; }

Element* Container::element(const ProviderBase& p)
{
    auto it = m_elements.find(&p);
    if (it != m_elements.end())
        return it->second.get();
    auto ov = m_overrides.find(&p);
    // The override is looked up only when the element is created; an existing element keeps its
    // builder. The map key stays the original provider either way.
    const ProviderBase& impl = ov != m_overrides.end() ? *ov->second : p;
    auto e = std::make_unique<Element>(*this, p, impl);
    Element* raw = e.get();
    m_elements.emplace(&p, std::move(e));
    p.noteHeld(true);
    // Nothing holds it yet; if nothing ever does, it goes at the next flush.
    maybeUnused(raw);
    return raw;
}

Element* Container::ensureBuilt(Element* e)
{
    // An element read during its own rebuild gives its previous value; during its first build it
    // has none, which the assertion reports.
    if (e->m_dirty && !e->m_building)
        build(e);
    Q_ASSERT_X(!e->m_building || e->m_hasValue, "state::Container", "a provider watches itself");
    return e;
}

void Container::build(Element* e)
{
    e->m_building = true;
    // Cleared before the builder runs, so a watched value that changes meanwhile can mark the
    // element dirty again.
    e->m_dirty = false;
    ++e->m_generation;
    m_pendingRebuild.erase(e);
    Ref ref(*this, *e);
    e->m_impl.build(*e, ref);
    e->m_building = false;
}

void Container::watchEdge(Element* from, Element* to)
{
    // An element that was its own dependent would count as active for ever and never be disposed.
    if (from == to)
        return;
    // Watching the same provider twice adds one edge, so m_deps holds no duplicates.
    if (to->m_dependents.insert(from).second)
        from->m_deps.push_back(to);
}

// A dependency let go here is only queued for disposal. If the rebuild watches it again before
// that, it is active and keeps its value.
void Container::releaseDeps(Element* e)
{
    std::vector<Element*> deps;
    deps.swap(e->m_deps);
    for (Element* d : deps) {
        d->m_dependents.erase(e);
        maybeUnused(d);
    }
}

void Container::endBuild(Element* e)
{
    ++e->m_generation; // answers of the old build are now stale
    e->m_ownedSubs.clear();
    // Moved out first, so a clean-up that registers another does not change the list being walked.
    auto disposers = std::move(e->m_disposers);
    e->m_disposers.clear();
    for (auto& d : disposers)
        d();
    releaseDeps(e);
}

// Does not reach further than this element: with C watching B and B watching A, a change of A
// dirties B, and C follows only if B's rebuild gives a different value. An element nobody watches
// stays dirty until its next read.
void Container::markDirty(Element* e)
{
    if (e->m_dirty)
        return;
    e->m_dirty = true;
    endBuild(e);
    if (e->active()) {
        m_pendingRebuild.insert(e);
        scheduleFlush();
    }
}

void Container::changed(Element* e)
{
    // Whoever watched the old value is built again from the new one.
    const std::set<Element*> dependents = e->m_dependents;
    // Works on a copy because markDirty() removes the dependent from e's own set.
    for (Element* d : dependents)
        markDirty(d);
    // Copy: a listener may subscribe or unsubscribe while we call them.
    std::vector<quint64> ids;
    for (auto& [id, cb] : e->m_listeners)
        ids.push_back(id);
    std::weak_ptr<bool> alive = e->m_alive;
    for (quint64 id : ids) {
        if (alive.expired())
            return;
        auto it = e->m_listeners.find(id);
        if (it != e->m_listeners.end()) {
            // Copied because the callback may remove its own listener while it runs.
            auto cb = it->second;
            cb();
        }
    }
}

// An element not yet created needs nothing, as its first read builds it. A call during the
// element's own build is ignored.
void Container::invalidate(const ProviderBase& p)
{
    auto it = m_elements.find(&p);
    if (it == m_elements.end())
        return;
    Element* e = it->second.get();
    if (e->m_building)
        return;
    markDirty(e);
}

Subscription Container::addListener(Element* e, std::function<void()> cb)
{
    const quint64 id = m_nextListener++;
    e->m_listeners.emplace(id, std::move(cb));
    m_pendingDispose.erase(e);
    return Subscription(this, e->m_alive, e, id);
}

void Container::removeListener(Element* e, quint64 id)
{
    e->m_listeners.erase(id);
    maybeUnused(e);
}

// Only queues, because callers such as element() go on using the pointer.
void Container::maybeUnused(Element* e)
{
    if (e->m_provider.autoDispose() && !e->active()) {
        m_pendingDispose.insert(e);
        scheduleFlush();
    }
}

void Container::disposeElement(Element* e)
{
    *e->m_alive = false;
    e->m_alive = std::make_shared<bool>(false); // outstanding weak handles now expire
    endBuild(e);
    m_pendingRebuild.erase(e);
    // The erase destroys e, so the provider is fetched before it.
    const ProviderBase& provider = e->m_provider;
    m_elements.erase(&provider);
    provider.noteHeld(false);
}

void Container::scheduleFlush()
{
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    deferToNextTurn(this, [this] { flush(); });
}

void Container::flush()
{
    m_flushQueued = false;
    // Rebuild what is still watched; a rebuild may dirty or free others, so loop.
    while (!m_pendingRebuild.empty() || !m_pendingDispose.empty()) {
        // Rebuilds come before each disposal, so dependencies watched again are seen as active.
        while (!m_pendingRebuild.empty()) {
            Element* e = *m_pendingRebuild.begin();
            m_pendingRebuild.erase(m_pendingRebuild.begin());
            // It may have been built by a read, or lost its watchers, since it was queued.
            if (e->m_dirty && e->active())
                build(e);
        }
        if (!m_pendingDispose.empty()) {
            Element* e = *m_pendingDispose.begin();
            m_pendingDispose.erase(m_pendingDispose.begin());
            // Checked again because watchEdge() does not take an element out of the queue.
            if (e->m_provider.autoDispose() && !e->active())
                disposeElement(e);
        }
    }
}

} // namespace kivo::state
