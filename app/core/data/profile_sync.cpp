/*
 * Subscribes to the server's events and turns them into calls on the session controller: an error
 * that carries a 401 ends the session here, and three event names refresh the profile. A second
 * subscription passes network changes on to the call service. Separately, bindSessionSeams
 * replaces the language area's provider with one derived from the session, so the data reaches
 * that area without it watching the session itself.
 */
#include "profile_sync.h"

#include "network_watch.h"
#include "server_events.h"
#include "core/api/api_result.h"
#include "core/l10n/preference_providers.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"

namespace kivo::data {

namespace {
// An exception_ptr shows its type only when rethrown, so the error is thrown and caught again
// here. Null is tested first, because rethrowing a null pointer is undefined.
bool signedOutError(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const api::KivoApiException& e) {
        return e.status == 401;
    } catch (...) {
        return false;
    }
}
} // namespace

const state::Provider<int> profileSyncProvider("profileSync", [](state::Ref& ref) {
    state::Container* container = &ref.container();
    ref.listen(kivoEventsProvider, [container](const state::AsyncValue<KivoEvent>& change) {
        session::SessionController& session = container->notifier(session::sessionProvider);
        if (change.hasError()) {
            if (signedOutError(change.error()))
                session.signedOutElsewhere();
            return;
        }
        if (!change.isData())
            return;
        const QString& name = change.value()->name;
        if (name == QLatin1String("configuration") || name == QLatin1String("directory") || name == QLatin1String("connected"))
            session.refreshProfile();
    });
    // The lines follow the network too: after it returns or the machine wakes they register
    // again, and a live call moves its media.
    const std::shared_ptr<NetworkWatch> watch = ref.read(networkWatchProvider);
    auto conn = QObject::connect(watch.get(), &NetworkWatch::changed, watch.get(),
        [container] { container->read(sip::sipServiceProvider)->networkChanged(); });
    // The watch may outlive this provider's run, so the link has to be cut by hand; otherwise a
    // rerun would call networkChanged twice for each change.
    ref.onDispose([conn] { QObject::disconnect(conn); });
    return 0;
});

void bindSessionSeams(state::Container& container)
{
    container.overrideWith(l10n::languageSessionProvider,
        std::make_shared<state::Provider<l10n::SessionSnapshot>>("languageSession", [](state::Ref& ref) {
            const session::SessionState s = ref.watch(session::sessionProvider);
            l10n::SessionSnapshot snap;
            snap.settled = !s.isLoading() || s.hasError();
            const std::optional<session::PhoneSession>* current = s.settled();
            snap.hasSession = !s.hasError() && current && current->has_value();
            // Unlike hasSession, this does not test for an error, so a value held beside an error
            // still supplies its language. A profile without a language gives an empty string.
            if (current && *current && (*current)->profile)
                snap.profileLanguage = (*current)->profile->language.value_or(QString());
            return snap;
        }));
}

} // namespace kivo::data
