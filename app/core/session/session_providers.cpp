/*
 * Tells the state container how to make the session's API clients and its store, and derives two
 * values from the signed-in state. The client and profile providers watch the session, so they are
 * computed again when it changes, while the factory reads the clock once and hands it to each
 * client.
 */
#include "session_providers.h"

#include "core/l10n/app_language.h"
#include "core/state/clock.h"

#include <QStandardPaths>

namespace kivo::session {

const state::Provider<ApiFactory> apiFactoryProvider("apiFactory", [](state::Ref& ref) -> ApiFactory {
    return [clock = ref.read(state::clockProvider)](const QString& server, std::optional<QString> token) {
        // The language is looked up whenever this function is called, so an existing client
        // follows a language change.
        auto api = std::make_shared<api::KivoApi>(server, std::move(token), [] { return l10n::code(l10n::currentLanguage); });
        api->setClock(clock);
        return api;
    };
});

const state::Provider<std::shared_ptr<SessionStore>> sessionStoreProvider("sessionStore", [](state::Ref&) {
    return std::make_shared<SessionStore>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        std::make_shared<KeychainSecretStore>(QStringLiteral("Kivo")));
});

const state::NotifierProvider<SessionController> sessionProvider("session");

const state::NotifierProvider<SessionEndNotice> sessionEndProvider("sessionEnd");

const state::Provider<std::shared_ptr<api::KivoApi>> apiProvider("api", [](state::Ref& ref) {
    const SessionState s = ref.watch(sessionProvider);
    const std::optional<PhoneSession>* session = s.settled();
    // Two levels can be empty, the pointer and the optional behind it; either one gives a null
    // client.
    return session && *session ? (*session)->api : std::shared_ptr<api::KivoApi>();
});

const state::Provider<SessionProfile> sessionProfileProvider("sessionProfile", [](state::Ref& ref) {
    const SessionState s = ref.watch(sessionProvider);
    const std::optional<PhoneSession>* session = s.settled();
    return SessionProfile{session ? *session : std::nullopt};
});

} // namespace kivo::session
