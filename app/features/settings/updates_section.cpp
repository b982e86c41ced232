/*
 * Waits for the app update check to leave its loading state, logs a required update if there is
 * one, and then reports the end. UpdateOffer wraps this for QML and turns the report into
 * finished().
 */
#include "updates_section.h"

#include "core/platform/device_hooks.h"
#include "core/state/next_turn.h"
#include "settings_log.h"

#include <QPointer>
#include <memory>

namespace kivo::settings {

void offerRequiredUpdate(state::Container& container, std::function<void()> done)
{
    using Check = state::AsyncValue<std::optional<platform::UpdateCheck>>;
    auto finish = [done](const Check& check) {
        if (check.settled() && *check.settled())
            qCInfo(settingsLog, "the server names a required update %s; this desktop offers none", qPrintable((*check.settled())->version));
        if (done)
            done();
    };
    const Check now = container.read(platform::appUpdateProvider);
    if (!now.isLoading()) {
        finish(now);
        return;
    }
    // Kept until the check has settled, then let go on a later turn (not inside its own call).
    auto sub = std::make_shared<state::Subscription>();
    // The subscription stays open until the next turn, so another settled value could still
    // arrive; this flag keeps `done` to one call.
    auto ended = std::make_shared<bool>(false);
    state::Container* c = &container;
    *sub = container.listen(platform::appUpdateProvider, [sub, ended, finish, c](const Check& check) {
        if (check.isLoading() || *ended)
            return;
        *ended = true;
        state::deferToNextTurn(c, [sub] { sub->close(); });
        finish(check);
    });
}

void UpdateOffer::start()
{
    // Without an app container nothing is marked as started, so a later call can still begin the
    // offer.
    if (m_started || !state::Container::app())
        return;
    m_started = true;
    Q_EMIT startedChanged();
    QPointer<UpdateOffer> self(this);
    // If the check has already settled, finished() is emitted before start() returns.
    offerRequiredUpdate(*state::Container::app(), [self] {
        if (self)
            Q_EMIT self->finished();
    });
}

} // namespace kivo::settings
