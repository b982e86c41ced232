/*
 * Decides which failed first loads are fetched again, and when. A list registered through follow
 * reports its values to seen: data ends its retries, while an error that mayPass accepts starts a
 * pause whose timer invalidates the provider. The rebuilt provider reports again, with longer
 * pauses after repeated failures. serverBack cuts waiting pauses short when the link returns.
 */
#include "load_retry.h"

#include "core/api/api_result.h"
#include "core/data/server_link.h"
#include "core/session/session_providers.h"

#include <algorithm>

namespace kivo::data {

bool mayPass(std::exception_ptr error)
{
    // Null has to be turned away here, because rethrowing a null pointer is undefined.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const api::KivoApiException& e) {
        if (!e.status)
            return true; // no answer at all, or none in time
        const int s = *e.status;
        return s >= 500 || s == 408 || s == 429;
    } catch (...) {
        return false; // an answer it cannot read, or the app's own trouble: trying again changes nothing
    }
}

std::chrono::milliseconds retryPause(int failures)
{
    std::chrono::milliseconds pause{2000};
    // Failures 1 to 5 give 2, 4, 8, 16 and 32 s; the sixth reaches 64 s and is cut to 60. Doubling
    // stops there, so a high count cannot overflow.
    for (int i = 1; i < failures && pause < std::chrono::milliseconds{60000}; ++i)
        pause *= 2;
    return std::min(pause, std::chrono::milliseconds{60000});
}

LoadRetries::LoadRetries(state::Container& container, std::shared_ptr<state::Clock> clock)
    : m_container(&container)
    , m_clock(std::move(clock))
{
    m_reachable = container.read(serverLinkProvider).reachable;
    m_link = container.listen(serverLinkProvider, [this](const ServerLink& link) {
        const bool back = link.reachable && !m_reachable;
        m_reachable = link.reachable;
        if (back)
            serverBack();
    });
}

void LoadRetries::seen(const state::ProviderBase* p, bool hasData, std::exception_ptr error)
{
    const auto it = m_loads.find(p);
    if (it == m_loads.end() || it->second.loaded)
        return;
    Load& load = it->second;
    if (hasData) {
        // Loaded: from now on its events keep it fresh.
        load.loaded = true;
        load.pause.reset();
        return;
    }
    // Errors that arrive during a pause neither count nor restart it.
    if (!error || load.pause || !mayPass(error))
        return;
    ++load.failures;
    load.pause = m_clock->after(retryPause(load.failures), [this, p] {
        const auto found = m_loads.find(p);
        if (found == m_loads.end())
            return;
        // Cleared before the refetch: seen ignores failures while a pause is set, so a leftover
        // one would end the retries.
        found->second.pause.reset();
        found->second.again();
    });
}

void LoadRetries::serverBack()
{
    for (auto& [p, load] : m_loads) {
        if (load.loaded || !load.pause)
            continue;
        load.pause.reset();
        load.again();
    }
}

const state::Provider<std::shared_ptr<LoadRetries>> loadRetriesProvider(
    "loadRetries", [](state::Ref& ref) -> std::shared_ptr<LoadRetries> {
        if (!ref.watch(session::apiProvider))
            return nullptr;
        return std::make_shared<LoadRetries>(ref.container(), ref.watch(state::clockProvider));
    });

} // namespace kivo::data
