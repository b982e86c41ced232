#pragma once
// Keeps the icon the host shows equal to the one wanted now: the user's choice, or during a
// holiday its festive icon, unless holiday icons are off or the user picked an icon during this
// holiday's window.
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QMetaObject>
#include <QString>
#include <memory>
#include <vector>

namespace kivo::platform {

class AppIconManager {
public:
    // Waits this long after reading the skipped holiday before the first sync.
    static constexpr std::chrono::milliseconds settle{400};

    explicit AppIconManager(state::Container& container);
    ~AppIconManager();
    void dispose();

private:
    void start();
    void sync();
    QString wanted() const;
    void apply(const QString& id);
    void picked();

    state::Container& m_container;
    std::shared_ptr<state::Clock> m_clock;
    // Kivo's own icon shows until something else is sent.
    QString m_applied = QStringLiteral("default");
    QString m_skippedHoliday;
    bool m_started = false;
    std::vector<state::Subscription> m_subs;
    QMetaObject::Connection m_lifecycle;
    std::shared_ptr<state::Timer> m_settle;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// No value: creates the manager, which lives until the provider is disposed. The root keeps it
// from the first sign-in on.
extern const state::Provider<int> appIconManagerProvider;

} // namespace kivo::platform
