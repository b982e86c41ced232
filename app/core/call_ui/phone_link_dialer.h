#pragma once
// Dials the phone links other applications open with Kivo, once a line is registered.
//
// At most one link waits, for at most a minute, so a link opened while the lines are still
// registering after start-up is dialled once the first line registers, and one opened while
// signed out is dropped unless a line registers within the minute. A link never interrupts a
// call: while one is shown the window comes forward instead. A target with a service code is
// never dialled by a link; it goes onto the dial pad for the user to call.
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace kivo::call_ui {

class PhoneLinkDialer {
public:
    static constexpr std::chrono::seconds keptFor{60};

    explicit PhoneLinkDialer(state::Container& container);
    void dispose();
    void receive(const QString& target);

private:
    void dialStep();

    struct Pending {
        QDateTime receivedAt;
        QString target;
    };
    state::Container& m_container;
    std::shared_ptr<state::Clock> m_clock;
    std::optional<Pending> m_pending;
    state::Subscription m_status;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// No value: listens for links from its first read (the root, after the first sign-in) until
// the app ends.
extern const state::Provider<int> phoneLinkDialerProvider;

} // namespace kivo::call_ui
