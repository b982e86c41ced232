#pragma once
// The session inside the state container: the controller behind sessionProvider, and the
// client of the signed-in server that every data provider uses.
#include "core/session/phone_session.h"
#include "core/state/container.h"

#include <memory>
#include <optional>

namespace kivo::session {

// loading (restoring at start), data: none (signed out) or a session, or an error (shown like
// signed out).
using SessionState = state::AsyncValue<std::optional<PhoneSession>>;

class SessionController : public state::Notifier<SessionState> {
public:
    SessionState build(state::Ref& ref) override;
    // Ends the session on this device without a logout request (the server no longer accepts it).
    void signedOutElsewhere();
};

// Kept for the life of the app.
extern const state::NotifierProvider<SessionController> sessionProvider;
// The session's client; none while signed out.
extern const state::Provider<std::shared_ptr<api::KivoApi>> apiProvider;

} // namespace kivo::session
