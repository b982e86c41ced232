#include "session_providers.h"

namespace kivo::session {

SessionState SessionController::build(state::Ref&)
{
    return SessionState::data(std::nullopt);
}

void SessionController::signedOutElsewhere()
{
    setState(SessionState::data(std::nullopt));
}

const state::NotifierProvider<SessionController> sessionProvider("session");

const state::Provider<std::shared_ptr<api::KivoApi>> apiProvider("api", [](state::Ref& ref) {
    const SessionState s = ref.watch(sessionProvider);
    const std::optional<PhoneSession>* session = s.settled();
    return session && *session ? (*session)->api : std::shared_ptr<api::KivoApi>();
});

} // namespace kivo::session
