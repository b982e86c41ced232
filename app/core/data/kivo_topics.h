#pragma once
// One counter per server event name. A burst of events of one name raises its counter once,
// 400 ms after the last event of the burst; data providers rebuild (and fetch again) when
// the counters of the names they declared with reloadOn rise.
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace kivo::data {

using TopicCounts = QMap<QString, int>;

class KivoTopics : public state::Notifier<TopicCounts> {
public:
    TopicCounts build(state::Ref& ref) override;
    // An event named `name` arrived.
    void onEvent(const QString& name);

private:
    std::shared_ptr<state::Clock> m_clock;
    std::map<QString, std::shared_ptr<state::Timer>> m_pending;
};

// Kept for the life of the app once created (the root creates it at the first sign-in).
extern const state::NotifierProvider<KivoTopics> kivoTopicsProvider;

// Inside a provider's build: rebuild that provider whenever the counter of any of `names`
// rises. Changes of other names do not rebuild it.
void reloadOn(state::Ref& ref, QStringList names);

} // namespace kivo::data
