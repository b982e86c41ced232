/*
 * Plays the session controller for tests. Both sign-in calls log a Request and go through the
 * private answer(), which uses the answer and text set beforehand; a held request keeps its
 * completion in m_held until finishHeld() sends it through answer() again. Sign-in failures reach
 * the caller only through its completion, while a successful one also changes the session state.
 * Restoring is separate and depends on m_restoreFailure alone.
 */
#include "fake_session.h"

#include "core/api/api_result.h"

#include <stdexcept>

namespace kivo::fakes {

session::SessionState FakeSessionController::build(state::Ref&)
{
    if (!m_restoreFailure.isEmpty())
        return session::SessionState::failure(std::make_exception_ptr(session::SecretStoreError(m_restoreFailure)));
    return session::SessionState::data(std::nullopt);
}

void FakeSessionController::retryRestore(session::Completion done)
{
    std::exception_ptr failure;
    if (!m_restoreFailure.isEmpty()) {
        failure = std::make_exception_ptr(session::SecretStoreError(m_restoreFailure));
        setState(session::SessionState::failure(failure));
    } else {
        setState(session::SessionState::data(std::nullopt));
    }
    // A null failure tells the completion that restoring worked; the state is already set when it
    // runs.
    if (done)
        done(failure);
}

void FakeSessionController::signInWithPassword(const QString& server, const QString& username,
    const QString& password, session::Completion done)
{
    // Request is filled by position, so the empty third field is the code.
    m_requests.push_back({QStringLiteral("password"), server, {}, username, password});
    answer(m_answer, m_text, std::move(done));
}

void FakeSessionController::signInWithCode(const QString& server, const QString& code, session::Completion done)
{
    m_requests.push_back({QStringLiteral("code"), server, code, {}, {}});
    answer(m_answer, m_text, std::move(done));
}

void FakeSessionController::answerWith(Answer answer, const QString& text)
{
    m_answer = answer;
    m_text = text;
}

void FakeSessionController::finishHeld(Answer answer, const QString& text)
{
    if (m_held.empty())
        return;
    // Taken off the queue before it runs, so a completion that calls finishHeld() or forget()
    // itself sees only the requests still waiting.
    session::Completion done = m_held.front();
    m_held.erase(m_held.begin());
    // Passing hold on would queue the request again at the back, so it counts as signIn.
    this->answer(answer == Answer::hold ? Answer::signIn : answer, text, std::move(done));
}

void FakeSessionController::forget()
{
    // Held completions are dropped without being called. The restore failure and the session state
    // stay as they are.
    m_requests.clear();
    m_held.clear();
    m_answer = Answer::hold;
    m_text.clear();
}

void FakeSessionController::answer(Answer answer, const QString& text, session::Completion done)
{
    auto finish = [&done](std::exception_ptr e) {
        if (done)
            done(e);
    };
    switch (answer) {
    case Answer::hold:
        // An empty completion is queued too, so held() also counts requests made without one.
        m_held.push_back(std::move(done));
        return;
    case Answer::serverError:
        return finish(std::make_exception_ptr(api::KivoApiException(text, 401)));
    case Answer::badAddress:
        return finish(std::make_exception_ptr(api::AddressError(QStringLiteral("That server address is not valid."))));
    case Answer::keyringError:
        return finish(std::make_exception_ptr(session::SecretStoreError(text)));
    case Answer::otherFailure:
        return finish(std::make_exception_ptr(std::runtime_error("The credential store is locked.")));
    case Answer::signIn: {
        session::PhoneSession s;
        sip::SipAccount account;
        account.username = QStringLiteral("101");
        s.accounts = {account};
        // Set before the completion runs, so a callback that reads the session already finds
        // account 101.
        setState(session::SessionState::data(s));
        return finish(nullptr);
    }
    }
}

void useFakeSession(state::Container& container, std::shared_ptr<FakeSessionController> fake)
{
    // The factory hands out the caller's own instance, so the test can steer the controller the
    // container uses.
    container.overrideWith(session::sessionProvider,
        std::make_shared<state::NotifierProvider<session::SessionController>>(
            QStringLiteral("session"), state::Dispose::Keep, [fake] { return fake; }));
}

FakeSessionController::Answer answerNamed(const QString& name)
{
    using A = FakeSessionController::Answer;
    if (name == QLatin1String("serverError"))
        return A::serverError;
    if (name == QLatin1String("badAddress"))
        return A::badAddress;
    if (name == QLatin1String("keyringError"))
        return A::keyringError;
    if (name == QLatin1String("otherFailure"))
        return A::otherFailure;
    if (name == QLatin1String("signIn"))
        return A::signIn;
    return A::hold;
}

} // namespace kivo::fakes
