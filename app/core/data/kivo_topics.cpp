#include "kivo_topics.h"

#include "core/data/server_events.h"

#include <algorithm>

namespace kivo::data {

namespace {
constexpr std::chrono::milliseconds kSettle{400};

// The sum of the counters of a set of names, one member per set.
const auto topicSumFamily = state::family<QStringList, int>(
    "topicSum", [](state::Ref& ref, const QStringList& names) {
        const TopicCounts counts = ref.watch(kivoTopicsProvider);
        int sum = 0;
        for (const QString& n : names)
            sum += counts.value(n, 0);
        return sum;
    });
} // namespace

const state::NotifierProvider<KivoTopics> kivoTopicsProvider("kivoTopics");

TopicCounts KivoTopics::build(state::Ref& ref)
{
    m_clock = ref.read(state::clockProvider);
    ref.onDispose([this] { m_pending.clear(); });
    ref.listen(kivoEventsProvider, [this](const state::AsyncValue<KivoEvent>& v) {
        // A connection that missed nothing gives the providers nothing to fetch again.
        if (v.isData() && v.settled()->catchUp)
            onEvent(v.settled()->name);
    });
    return {};
}

void KivoTopics::onEvent(const QString& name)
{
    std::weak_ptr<bool> alive = this->alive();
    m_pending[name] = m_clock->after(kSettle, [this, alive, name] {
        if (alive.expired())
            return;
        m_pending.erase(name);
        TopicCounts next = state();
        next[name] = next.value(name, 0) + 1;
        setState(next);
    });
}

void reloadOn(state::Ref& ref, QStringList names)
{
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    ref.watch(topicSumFamily(names));
}

} // namespace kivo::data
