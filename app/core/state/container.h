#pragma once
// The shared state container: named state objects ("providers") that build their value
// lazily, can be watched (the watcher is rebuilt when the value changes), listened to
// (a callback on every change), read once, and invalidated (built again when next needed).
//
//   inline const kivo::state::Provider<int> answerProvider("answer", [](Ref&) { return 42; });
//   container.read(answerProvider);                      // 42
//   auto sub = container.listen(answerProvider, [](const int& v) { ... });
//
// Controllers are NotifierProviders (a Notifier subclass with operations), families are
// providers keyed by a value (Family), asynchronous values are AsyncValue (AsyncProvider).
// An autoDispose provider is released once nothing listens to it and no provider watches it.
// Everything runs on the thread that owns the container (the Qt event loop); nothing is locked.
#include "async_value.h"

#include <QObject>
#include <QString>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace kivo::state {

class Container;
// Runs `fn` on a later turn of the event loop (a family freeing its unheld members).
void freeUnheldLater(std::function<void()> fn);
class Element;
class Ref;
std::weak_ptr<bool> elementAliveFlag(Element& e);

enum class Dispose { Keep, Auto };

// The identity of a provider is its address: descriptors live as long as the program
// (globals, or members of a Family).
class ProviderBase {
public:
    ProviderBase(QString name, Dispose dispose)
        : m_name(std::move(name))
        , m_autoDispose(dispose == Dispose::Auto)
    {
    }
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    const QString& name() const { return m_name; }
    bool autoDispose() const { return m_autoDispose; }

    // A container holds this provider (its value, or an override) or lets go of it. A family
    // hears of it through the hook, and frees a member that no container holds.
    void noteHeld(bool held) const
    {
        if (m_holdHook)
            m_holdHook(held);
    }
    void setHoldHook(std::function<void(bool)> hook) const { m_holdHook = std::move(hook); }

    // Builds (or rebuilds) the element's value; calls Element::setValue at least once
    // (asynchronous providers set "loading" first and the result later).
    virtual void build(Element& element, Ref& ref) const = 0;
    // True when two values are the same, so listeners need not hear of the change.
    virtual bool same(const std::any& a, const std::any& b) const = 0;

private:
    QString m_name;
    bool m_autoDispose;
    mutable std::function<void(bool)> m_holdHook;
};

// A handle that keeps a listener registered; closing or destroying it removes the listener.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept;
    Subscription& operator=(Subscription&& o) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { close(); }
    void close();
    bool active() const;

private:
    friend class Container;
    Subscription(Container* c, std::weak_ptr<bool> alive, Element* e, quint64 id);
    Container* m_container = nullptr;
    std::weak_ptr<bool> m_alive; // the element's liveness
    Element* m_element = nullptr;
    quint64 m_id = 0;
};

// True until the build that created it is superseded (the element rebuilt or disposed).
class Liveness {
public:
    Liveness() = default;
    bool valid() const;

private:
    friend class Ref;
    std::weak_ptr<bool> m_alive;
    const quint64* m_generation = nullptr;
    quint64 m_expected = 0;
};

// One live provider value inside a container.
class Element {
public:
    Element(Container& c, const ProviderBase& p, const ProviderBase& impl);
    ~Element();

    void setValue(std::any v);
    const std::any& value() const { return m_value; }
    bool hasValue() const { return m_hasValue; }
    const ProviderBase& provider() const { return m_provider; }
    quint64 generation() const { return m_generation; }

    std::any notifier; // the controller object of a NotifierProvider (a shared_ptr)

private:
    friend class Container;
    friend class Ref;
    friend class Subscription;
    friend class Liveness;
    friend std::weak_ptr<bool> elementAliveFlag(Element& e);

    bool active() const { return !m_listeners.empty() || !m_dependents.empty(); }

    Container& m_container;
    const ProviderBase& m_provider; // identity
    const ProviderBase& m_impl;     // what builds it (an override, or the provider itself)
    std::any m_value;
    bool m_hasValue = false;
    bool m_dirty = true;
    bool m_building = false;
    quint64 m_generation = 0;
    std::vector<Element*> m_deps;
    std::set<Element*> m_dependents;
    std::map<quint64, std::function<void()>> m_listeners;
    std::vector<std::function<void()>> m_disposers;
    std::vector<Subscription> m_ownedSubs;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// What a provider's build sees: it watches, reads and listens to other providers, and
// registers clean-up for when its value is rebuilt or disposed.
class Ref {
public:
    Ref(Container& c, Element& e)
        : m_container(c)
        , m_element(e)
    {
    }

    template <class P>
    typename P::Value watch(const P& p);
    template <class P>
    typename P::Value read(const P& p);
    template <class P>
    auto& notifier(const P& p);
    template <class P, class F>
    void listen(const P& p, F&& onChange);

    void onDispose(std::function<void()> f) { m_element.m_disposers.push_back(std::move(f)); }
    void invalidateSelf();
    Liveness liveness() const;
    Container& container() { return m_container; }

private:
    Container& m_container;
    Element& m_element;
};

class Container : public QObject {
    Q_OBJECT
public:
    Container();
    ~Container() override;

    template <class P>
    typename P::Value read(const P& p)
    {
        return std::any_cast<typename P::Value>(ensureBuilt(element(p))->value());
    }
    // The controller object behind a NotifierProvider.
    template <class P>
    auto& notifier(const P& p)
    {
        Element* e = ensureBuilt(element(p));
        return *std::any_cast<std::shared_ptr<typename P::NotifierType>>(e->notifier);
    }
    // Calls onChange(value) after every change; with fireNow also once at once.
    template <class P, class F>
    Subscription listen(const P& p, F&& onChange, bool fireNow = false)
    {
        Element* e = ensureBuilt(element(p));
        std::weak_ptr<bool> alive = e->m_alive;
        auto cb = [this, e, alive, f = std::forward<F>(onChange)]() {
            if (alive.expired())
                return;
            f(std::any_cast<typename P::Value>(ensureBuilt(e)->value()));
        };
        if (fireNow)
            cb();
        return addListener(e, std::move(cb));
    }
    // Keeps a provider alive and built without knowing its type (the root's app-wide providers).
    Subscription keepAlive(const ProviderBase& p) { return addListener(ensureBuilt(element(p)), [] {}); }

    void invalidate(const ProviderBase& p);
    bool exists(const ProviderBase& p) const { return m_elements.count(&p) != 0; }

    // Test seams: replace how a provider builds inside this container.
    void overrideWith(const ProviderBase& p, std::shared_ptr<const ProviderBase> replacement)
    {
        if (m_overrides.count(&p) == 0)
            p.noteHeld(true);
        m_overrides[&p] = std::move(replacement);
    }

    // Rebuilds of watched values and disposals of unused ones run on the next turn of the
    // event loop; tests may run them at once.
    void flush();

    // The one container of the running app, reachable from QML types.
    static Container* app();
    static void setApp(Container* c);

private:
    friend class Element;
    friend class Ref;
    friend class Subscription;

    Element* element(const ProviderBase& p);
    Element* ensureBuilt(Element* e);
    void build(Element* e);
    void markDirty(Element* e);
    // Runs the clean-up of the current build and lets go of what it watched.
    void endBuild(Element* e);
    void changed(Element* e);
    void disposeElement(Element* e);
    void releaseDeps(Element* e);
    void scheduleFlush();
    void maybeUnused(Element* e);
    Subscription addListener(Element* e, std::function<void()> cb);
    void removeListener(Element* e, quint64 id);
    void watchEdge(Element* from, Element* to);

    std::map<const ProviderBase*, std::unique_ptr<Element>> m_elements;
    std::map<const ProviderBase*, std::shared_ptr<const ProviderBase>> m_overrides;
    std::set<Element*> m_pendingRebuild;
    std::set<Element*> m_pendingDispose;
    quint64 m_nextListener = 1;
    bool m_flushQueued = false;
};

template <class P>
typename P::Value Ref::watch(const P& p)
{
    Element* dep = m_container.ensureBuilt(m_container.element(p));
    m_container.watchEdge(&m_element, dep);
    return std::any_cast<typename P::Value>(dep->value());
}

template <class P>
typename P::Value Ref::read(const P& p)
{
    return m_container.read(p);
}

template <class P>
auto& Ref::notifier(const P& p)
{
    return m_container.notifier(p);
}

template <class P, class F>
void Ref::listen(const P& p, F&& onChange)
{
    m_element.m_ownedSubs.push_back(m_container.listen(p, std::forward<F>(onChange)));
}

namespace detail {
template <class T>
bool sameValue(const std::any& a, const std::any& b)
{
    if constexpr (requires(const T& x, const T& y) { x == y; })
        return std::any_cast<const T&>(a) == std::any_cast<const T&>(b);
    else
        return false;
}
} // namespace detail

// A provider whose value is computed by a function of the Ref.
template <class T>
class Provider : public ProviderBase {
public:
    using Value = T;
    using Builder = std::function<T(Ref&)>;
    Provider(QString name, Builder b, Dispose d = Dispose::Keep)
        : ProviderBase(std::move(name), d)
        , m_build(std::move(b))
    {
    }
    void build(Element& e, Ref& ref) const override { e.setValue(m_build(ref)); }
    bool same(const std::any& a, const std::any& b) const override { return detail::sameValue<T>(a, b); }

private:
    Builder m_build;
};

// Completes an asynchronous build; results of a superseded build are dropped.
template <class T>
class Resolver {
public:
    Resolver(Element* e, Liveness live)
        : m_element(e)
        , m_live(live)
    {
    }
    bool stale() const { return !m_live.valid(); }
    void operator()(T value) const
    {
        if (!stale())
            m_element->setValue(AsyncValue<T>::data(std::move(value)));
    }
    void fail(std::exception_ptr error) const
    {
        if (stale())
            return;
        auto prev = std::any_cast<AsyncValue<T>>(m_element->value());
        m_element->setValue(prev.failed(std::move(error)));
    }

private:
    Element* m_element;
    Liveness m_live;
};

// A provider whose value arrives later. While a rebuild runs, it holds the previous data
// (reloading); a failure keeps it too.
template <class T>
class AsyncProvider : public ProviderBase {
public:
    using Value = AsyncValue<T>;
    using Builder = std::function<void(Ref&, Resolver<T>)>;
    AsyncProvider(QString name, Builder b, Dispose d = Dispose::Keep)
        : ProviderBase(std::move(name), d)
        , m_build(std::move(b))
    {
    }
    void build(Element& e, Ref& ref) const override
    {
        e.setValue(e.hasValue() ? std::any_cast<Value>(e.value()).reloading() : Value::loading());
        m_build(ref, Resolver<T>(&e, ref.liveness()));
    }
    bool same(const std::any& a, const std::any& b) const override { return detail::sameValue<Value>(a, b); }

private:
    Builder m_build;
};

// Base of controllers: a state plus operations that change it.
template <class T>
class Notifier {
public:
    using StateType = T;
    virtual ~Notifier() = default;
    // Computes the first state (and again whenever a watched provider changes).
    virtual T build(Ref& ref) = 0;

    T state() const { return std::any_cast<T>(m_element->value()); }
    void setState(T value) { m_element->setValue(std::move(value)); }
    // Alive until the controller is disposed; operations that wait check it before touching state.
    std::weak_ptr<bool> alive() const { return m_alive; }

private:
    template <class N>
    friend class NotifierProvider;
    Element* m_element = nullptr;
    std::weak_ptr<bool> m_alive;
};

template <class N>
class NotifierProvider : public ProviderBase {
public:
    using NotifierType = N;
    using Value = typename N::StateType;
    using Factory = std::function<std::shared_ptr<N>()>;
    explicit NotifierProvider(QString name, Dispose d = Dispose::Keep, Factory f = [] { return std::make_shared<N>(); })
        : ProviderBase(std::move(name), d)
        , m_factory(std::move(f))
    {
    }
    void build(Element& e, Ref& ref) const override
    {
        if (!e.notifier.has_value()) {
            std::shared_ptr<N> n = m_factory();
            n->m_element = &e;
            n->m_alive = elementAlive(e);
            e.notifier = n;
        }
        auto n = std::any_cast<std::shared_ptr<N>>(e.notifier);
        e.setValue(n->build(ref));
    }
    bool same(const std::any& a, const std::any& b) const override { return detail::sameValue<Value>(a, b); }

private:
    static std::weak_ptr<bool> elementAlive(Element& e);
    Factory m_factory;
};



template <class N>
std::weak_ptr<bool> NotifierProvider<N>::elementAlive(Element& e)
{
    return elementAliveFlag(e);
}

// Providers keyed by an argument. Each member is released once unwatched (auto-dispose)
// unless the family is made with Dispose::Keep; a member that no container holds any more is
// freed on a later turn of the event loop, so keys that come and go (search texts, say) take no
// room once nobody shows them. Take a member anew for each use (family(arg)) rather than keeping
// a reference across turns. Arg needs operator<.
template <class Arg, class P>
class Family {
public:
    using Maker = std::function<std::unique_ptr<P>(const QString& name, const Arg& arg)>;
    Family(QString name, Maker maker)
        : m_name(std::move(name))
        , m_maker(std::move(maker))
        , m_members(std::make_shared<Members>())
    {
    }
    const P& operator()(const Arg& arg) const
    {
        auto it = m_members->find(arg);
        if (it == m_members->end()) {
            it = m_members->emplace(arg, Member{m_maker(m_name, arg), 0}).first;
            std::weak_ptr<Members> members = m_members;
            it->second.provider->setHoldHook([members, arg](bool held) {
                auto all = members.lock();
                if (!all)
                    return;
                auto m = all->find(arg);
                if (m == all->end())
                    return;
                m->second.holders += held ? 1 : -1;
                if (m->second.holders == 0)
                    freeLater(members, arg);
            });
            // One taken and never held by a container goes too.
            freeLater(members, arg);
        }
        return *it->second.provider;
    }
    // How many members exist now.
    std::size_t size() const { return m_members->size(); }

private:
    struct Member {
        std::unique_ptr<P> provider;
        int holders = 0;
    };
    using Members = std::map<Arg, Member>;

    static void freeLater(std::weak_ptr<Members> members, const Arg& arg)
    {
        freeUnheldLater([members, arg] {
            auto all = members.lock();
            if (!all)
                return;
            auto m = all->find(arg);
            if (m != all->end() && m->second.holders == 0)
                all->erase(m);
        });
    }

    QString m_name;
    Maker m_maker;
    std::shared_ptr<Members> m_members;
};

// family<Arg, T>("name", [](Ref& ref, const Arg& a) { return ...; })
template <class Arg, class T>
Family<Arg, Provider<T>> family(QString name, std::function<T(Ref&, const Arg&)> b, Dispose d = Dispose::Auto)
{
    return Family<Arg, Provider<T>>(std::move(name), [b, d](const QString& n, const Arg& arg) {
        return std::make_unique<Provider<T>>(n, [b, arg](Ref& r) { return b(r, arg); }, d);
    });
}

template <class Arg, class T>
Family<Arg, AsyncProvider<T>> asyncFamily(QString name, std::function<void(Ref&, const Arg&, Resolver<T>)> b,
    Dispose d = Dispose::Auto)
{
    return Family<Arg, AsyncProvider<T>>(std::move(name), [b, d](const QString& n, const Arg& arg) {
        return std::make_unique<AsyncProvider<T>>(
            n, [b, arg](Ref& r, Resolver<T> done) { b(r, arg, std::move(done)); }, d);
    });
}

// A test seam: a provider that always has `value`.
template <class P>
std::shared_ptr<const ProviderBase> overrideValue(const P& p, typename P::Value value)
{
    return std::make_shared<Provider<typename P::Value>>(p.name(), [value](Ref&) { return value; });
}

} // namespace kivo::state
