#include "kivo_topics.h"

#include "core/data/server_events.h"

#include <QSet>

#include <algorithm>

namespace kivo::data {

using namespace Qt::Literals::StringLiterals;

namespace {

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

bool isKnownTopic(const QString& name)
{
    static const QSet<QString> known{u"calls"_s, u"status"_s, u"configuration"_s, u"directory"_s, u"rooms"_s,
                                      u"voicemail"_s, u"inbox"_s, u"devices"_s, u"connected"_s};
    return known.contains(name);
}

void KivoTopics::onEvent(const QString& name)
{
    if (!isKnownTopic(name))
        return;
    const QDateTime now = m_clock->now();
    Pending& pending = m_pending[name];
    if (pending.since.isNull())
        pending.since = now;
    // The settling pause, but never past the longest wait since the burst's first event.
    const auto due = std::chrono::milliseconds(now.msecsTo(pending.since.addMSecs(kLongestWait.count())));
    std::weak_ptr<bool> alive = this->alive();
    pending.timer = m_clock->after(std::clamp(due, std::chrono::milliseconds(0), kSettle), [this, alive, name] {
        if (!alive.expired())
            raise(name);
    });
}

void KivoTopics::raise(const QString& name)
{
    m_pending.erase(name);
    TopicCounts next = state();
    next[name] = next.value(name, 0) + 1;
    setState(next);
}

void reloadOn(state::Ref& ref, QStringList names)
{
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    ref.watch(topicSumFamily(names));
}

} // namespace kivo::data
