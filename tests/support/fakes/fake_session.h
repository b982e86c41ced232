#pragma once
// A session controller that signs in as it is told, for view tests and the gallery's view
// fixtures: it starts signed out, records every sign-in it is asked for, and answers each
// one by holding it (busy until the test finishes it), failing with a server text, failing
// with a bad address, failing with the credential store's text, failing with something else,
// or signing in.
#include "core/session/session_providers.h"

#include <QString>
#include <memory>
#include <vector>

namespace kivo::fakes {

class FakeSessionController : public session::SessionController {
public:
    enum class Answer { hold, serverError, badAddress, keyringError, otherFailure, signIn };

    struct Request {
        QString kind; // "code" or "password"
        QString server;
        QString code;
        QString username;
        QString password;
    };

    session::SessionState build(state::Ref&) override;
    void signInWithPassword(const QString& server, const QString& username, const QString& password,
        session::Completion done = {}) override;
    void signInWithCode(const QString& server, const QString& code, session::Completion done = {}) override;
    // Restoring fails again with the same failure, or, once restoreWorks, ends signed out.
    void retryRestore(session::Completion done = {}) override;

    // Restoring the saved session failed with the credential store's `text`.
    void failRestoreWith(const QString& text) { m_restoreFailure = text; }
    void restoreWorks() { m_restoreFailure.clear(); }

    // How the next requests are answered (hold by default); serverError and keyringError answer
    // with `text`.
    void answerWith(Answer answer, const QString& text = {});
    // Finishes the oldest held request.
    void finishHeld(Answer answer, const QString& text = {});
    const std::vector<Request>& requests() const { return m_requests; }
    int held() const { return int(m_held.size()); }
    void forget();
    // Back to signed out, as after signing out (nothing to do before anyone asked).
    void signOut()
    {
        if (!alive().expired())
            setState(session::SessionState::data(std::nullopt));
    }

private:
    void answer(Answer answer, const QString& text, session::Completion done);

    QString m_restoreFailure;
    Answer m_answer = Answer::hold;
    QString m_text;
    std::vector<Request> m_requests;
    std::vector<session::Completion> m_held;
};

// Makes `container` use `fake` as the session controller.
void useFakeSession(state::Container& container, std::shared_ptr<FakeSessionController> fake);

// "hold", "serverError", "badAddress", "keyringError", "otherFailure", "signIn"; hold for
// anything else.
FakeSessionController::Answer answerNamed(const QString& name);

} // namespace kivo::fakes
