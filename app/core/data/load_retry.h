#pragma once
// A list that has not loaded once in this session is not left failed: after a failure that may
// pass (no answer, a time-out, a server error) it is fetched again after 2 s, then 4, 8 ... up
// to a minute, and at once when the server answers again after it could not be reached. Once
// it has loaded, a failed reload keeps the list on show, and the next event of its kind (or
// the user) fetches it again.
//
// Inside the provider's build, before its fetch:
//
//   retryFirstLoad(ref, voicemailProvider);
#include "core/state/clock.h"
#include "core/state/container.h"
#include "core/state/next_turn.h"

#include <chrono>
#include <exception>
#include <map>
#include <memory>

namespace kivo::data {

// Whether a failed load may go well if tried again (the network, a time-out, a 5xx, 408, 429).
bool mayPass(std::exception_ptr error);
// Whether what a list counts is known: it has loaded, or its load failed in a way that trying
// again does not change (nothing there to count). Not while it loads or is tried again.
template <class T>
bool countKnown(const state::AsyncValue<T>& v)
{
    return v.settled() || (!v.isLoading() && v.hasError() && !mayPass(v.error()));
}
// The pause before the next try after `failures` failed ones (1: 2 s ... at most 60 s).
std::chrono::milliseconds retryPause(int failures);

class LoadRetries {
public:
    LoadRetries(state::Container& container, std::shared_ptr<state::Clock> clock);

    // Called from the build of `self`, which cannot be listened to while it builds: its
    // values are followed from the next turn, starting with the one it has then.
    template <class P>
    void follow(const P& self)
    {
        if (m_loads.count(&self))
            return;
        m_loads[&self].again = [c = m_container, p = &self] { c->invalidate(*p); };
        state::deferToNextTurn(m_container, [this, alive = std::weak_ptr<bool>(m_alive), p = &self] {
            const auto it = m_loads.find(p);
            if (alive.expired() || it == m_loads.end())
                return;
            it->second.sub = m_container->listen(*p, [this, p](const typename P::Value& v) {
                seen(p, v.hasData(), v.hasError() && !v.isLoading() ? v.error() : nullptr);
            }, true);
        });
    }

private:
    struct Load {
        state::Subscription sub;
        std::function<void()> again;
        std::shared_ptr<state::Timer> pause;
        int failures = 0;
        bool loaded = false;
    };
    void seen(const state::ProviderBase* p, bool hasData, std::exception_ptr error);
    void serverBack();

    state::Container* m_container;
    std::shared_ptr<state::Clock> m_clock;
    std::map<const state::ProviderBase*, Load> m_loads;
    state::Subscription m_link;
    bool m_reachable = true;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// One per session: a new client starts every list afresh.
extern const state::Provider<std::shared_ptr<LoadRetries>> loadRetriesProvider;

// Read, not watched: the retries follow the session as the list itself does, and a list that
// watched them too would be built twice over, and fetched twice, whenever the session changes.
template <class P>
void retryFirstLoad(state::Ref& ref, const P& self)
{
    if (const auto retries = ref.read(loadRetriesProvider))
        retries->follow(self);
}

} // namespace kivo::data
