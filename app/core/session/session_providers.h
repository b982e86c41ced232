#pragma once
// The signed-in state of the app: the controller behind sessionProvider that restores the saved
// session at start, signs in, starts the call engine for the profile's lines, keeps the profile
// fresh and ends the session; and the providers around it.
#include "core/api/kivo_api.h"
#include "core/session/phone_session.h"
#include "core/session/session_store.h"
#include "core/sip/sip_service.h"
#include "core/state/container.h"

#include <QMetaObject>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kivo::session {

// loading (restoring at start), data: none (signed out) or a session, or an error (shown like
// signed out).
using SessionState = state::AsyncValue<std::optional<PhoneSession>>;

// Completion of an operation: null when it succeeded, else the failure (a KivoApiException,
// a FormatError, a ClientError or a std::runtime_error of the credential store).
using Completion = std::function<void(std::exception_ptr)>;

class SessionController : public state::Notifier<SessionState> {
public:
    ~SessionController() override;
    SessionState build(state::Ref& ref) override;

    // Virtual so that views can be tried and tested against a session that signs in as told.
    virtual void signInWithPassword(const QString& server, const QString& username, const QString& password,
        Completion done = {});
    virtual void signInWithCode(const QString& server, const QString& code, Completion done = {});
    // Fetches the profile again and applies it; a result that arrives after a sign-out, a new
    // sign-in or a newer refresh is dropped.
    void refreshProfile(Completion done = {});
    void updateDisplayName(const QString& name, Completion done = {});
    void setAvatar(const QByteArray& png, Completion done = {});
    void removeAvatar(Completion done = {});
    // Ends the session with a logout request; always ends signed out.
    void signOut(Completion done = {});
    // Ends the session on this device without a logout request (the server no longer accepts it).
    void signedOutElsewhere(Completion done = {});
    // After restoring the saved session failed (a locked keyring, say): restores it again, so
    // the device signs in with its own token rather than as a new device. `done` hears the
    // failure when it failed again. Does nothing (and is done) unless restoring failed.
    virtual void retryRestore(Completion done = {});

    // The current session, when signed in.
    std::optional<PhoneSession> current() const;

    // The SIP accounts of the profile's registrable lines, in order.
    static QList<sip::SipAccount> accounts(const std::optional<api::PhoneProfile>& profile);
    // Whether the engine can go on with `old` after a refresh brought `fresh`: the same lines in
    // the same order with the same id, user name, password, label and number. The domain, the
    // WebSocket address, the display name and the ICE servers may differ.
    static bool sameAccounts(const QList<sip::SipAccount>& fresh, const QList<sip::SipAccount>& old);
    // The platform's name, trimmed, when not blank; else the host name without ".local";
    // else "Kivo Phone".
    static QString deviceName(const std::optional<QString>& platformName, const QString& hostName);
    static QString deviceName();

    // How long a sign-out waits for the logout answer.
    static constexpr std::chrono::milliseconds logoutLimit{4000};

private:
    // The answer handler of a profile change on the server: on success the profile is fetched
    // again; a failure reaches the caller and no refresh follows.
    template <class T>
    std::function<void(api::ApiResult<T>)> thenRefresh(Completion done);
    struct Deps;
    // Restores the saved session; `settle` takes the outcome (setState, unless a retry waits).
    void restore(quint64 generation, std::function<void(SessionState)> settle);
    // The server refused this device's session: the connect screen says so for that server.
    void noteEnded(const QString& server);
    void signIn(const QString& server, std::function<void(api::KivoApi&, api::ApiCallback<api::SignIn>)> request, Completion done);
    void finishSignIn(const QString& server, const api::SignIn& signIn, Completion done);
    SessionState start(PhoneSession session);
    void onSipStatus(const PhoneSession& session, const sip::SipStatus& status);
    void endLocally(Completion done);
    // Sends a logout with `client` and runs `then` on its answer or after logoutLimit.
    void logoutWithin(const std::shared_ptr<api::KivoApi>& client, std::function<void()> then);
    void stopFollowing();
    bool stale(quint64 generation, const std::optional<PhoneSession>& captured) const;
    void applyProfile(quint64 generation, const PhoneSession& captured, const api::PhoneProfile& profile, Completion done);

    std::shared_ptr<Deps> m_deps;
    quint64 m_generation = 0;
    bool m_authRefreshRunning = false;
    QMetaObject::Connection m_statusConnection;
    QMetaObject::Connection m_resumeConnection;
    std::shared_ptr<api::KivoApi> m_signInClient;
};

// How the last session ended: the server it was on, which the connect screen offers again,
// and whether the server ended it (its token refused, or "signed-out"), which the screen says;
// the user's own sign-out only leaves the server. Cleared by the next sign-in.
struct SessionEnd {
    QString server;
    bool byServer = true;
    bool operator==(const SessionEnd&) const = default;
};
class SessionEndNotice : public state::Notifier<std::optional<SessionEnd>> {
public:
    std::optional<SessionEnd> build(state::Ref&) override { return std::nullopt; }
    void set(std::optional<SessionEnd> end) { setState(std::move(end)); }
};
extern const state::NotifierProvider<SessionEndNotice> sessionEndProvider;

// Makes the client of a server and token (tests give short limits). The default client sends
// the current interface language with every request.
using ApiFactory = std::function<std::shared_ptr<api::KivoApi>(const QString& server, std::optional<QString> token)>;
extern const state::Provider<ApiFactory> apiFactoryProvider;

// Kept for the life of the app.
extern const state::NotifierProvider<SessionController> sessionProvider;
// The session's client; none while signed out.
extern const state::Provider<std::shared_ptr<api::KivoApi>> apiProvider;
// The one store of the saved session: the application support folder and the credential
// store's "Kivo" entries. Tests override it with a temporary folder and their own service.
extern const state::Provider<std::shared_ptr<SessionStore>> sessionStoreProvider;

// The profile of the current session; it changes only when the session's profile is replaced.
struct SessionProfile {
    std::optional<PhoneSession> session;
    const api::PhoneProfile* profile() const { return session && session->profile ? &*session->profile : nullptr; }
    bool operator==(const SessionProfile& o) const { return session == o.session; }
};
extern const state::Provider<SessionProfile> sessionProfileProvider;

} // namespace kivo::session
