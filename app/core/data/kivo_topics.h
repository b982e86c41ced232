#pragma once
// One counter per server event name. A burst of events of one name raises its counter once,
// 400 ms after the last event of the burst, but a burst that never pauses still raises it every
// kLongestWait, so a busy organisation's data keeps being refreshed. Data providers rebuild (and
// fetch again) when the counters of the names they declared with reloadOn rise. Only the names
// the app knows are counted: whatever else a server sends takes no room.
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace kivo::data {

using TopicCounts = QMap<QString, int>;

inline constexpr std::chrono::milliseconds kSettle{400};
inline constexpr std::chrono::milliseconds kLongestWait{1500};

// The event names the app reloads on.
bool isKnownTopic(const QString& name);

class KivoTopics : public state::Notifier<TopicCounts> {
public:
    TopicCounts build(state::Ref& ref) override;
    // An event named `name` arrived.
    void onEvent(const QString& name);

private:
    struct Pending {
        QDateTime since; // the first event not yet counted
        std::shared_ptr<state::Timer> timer;
    };
    void raise(const QString& name);

    std::shared_ptr<state::Clock> m_clock;
    std::map<QString, Pending> m_pending;
};

// Kept for the life of the app once created (the root creates it at the first sign-in).
extern const state::NotifierProvider<KivoTopics> kivoTopicsProvider;

// Inside a provider's build: rebuild that provider whenever the counter of any of `names`
// rises. Changes of other names do not rebuild it.
void reloadOn(state::Ref& ref, QStringList names);

} // namespace kivo::data
