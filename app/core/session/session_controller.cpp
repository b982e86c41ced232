/*
 * Keeps one phone session and publishes it as loading, failed, signed out or running. build()
 * queues restore(), which loads the saved session, asks the server for the profile and hands its
 * accounts to start(); a sign-in reaches start() through finishSignIn(), once its token is stored.
 * start() connects the SIP engine and follows its status and the app's resume, and a rejected
 * registration leads back into refreshProfile(). The work runs in asynchronous callbacks: an
 * operation that takes over raises m_generation, so callbacks that compare an older number drop
 * their result, and alive() tells them whether the controller still exists.
 */
#include "session_providers.h"

#include "session_log.h"
#include "core/l10n/app_language.h"
#include "core/platform/device_hooks.h"
#include "core/sip/sip_providers.h"
#include "core/state/clock.h"
#include "core/state/next_turn.h"

#include <QDebug>
#include <QSysInfo>

using namespace Qt::Literals::StringLiterals;

namespace kivo::session {

// Filled by build() and shared by pointer: a callback that copies the pointer keeps these services
// alive, even after a later build() has put a new set in m_deps.
struct SessionController::Deps {
    std::shared_ptr<SessionStore> store;
    std::shared_ptr<sip::SipService> sip;
    ApiFactory makeApi;
    std::shared_ptr<state::Clock> clock;
    // Not owned. It points at the container build() was called from, and is used to write the
    // session-end note.
    state::Container* container = nullptr;
};

namespace {

// Turns an error value into an exception pointer by throwing and catching it, so that a Completion
// can carry the same type raise() throws.
std::exception_ptr toException(const api::ApiError& e)
{
    try {
        e.raise();
    } catch (...) {
        return std::current_exception();
    }
}

std::exception_ptr storeFailure(const QString& message, const QString& server = {})
{
    return std::make_exception_ptr(SecretStoreError(message, server));
}

// A Completion may be empty, so callers end through here instead of calling it directly. A null
// pointer means success.
void finish(const Completion& done, std::exception_ptr e = nullptr)
{
    if (done)
        done(std::move(e));
}

} // namespace

SessionController::~SessionController() { stopFollowing(); }

// Both connections use the SIP service as their context object, not the controller, so Qt doesn't
// cut them when the controller goes away. The destructor and the dispose hook may both come here:
// disconnecting a connection that is already cut does nothing.
void SessionController::stopFollowing()
{
    QObject::disconnect(m_statusConnection);
    QObject::disconnect(m_resumeConnection);
}

// Flattens two kinds of "nothing" into one: a state that has not settled gives a null pointer, a
// signed-out one gives an empty optional, and both return nullopt.
std::optional<PhoneSession> SessionController::current() const
{
    const SessionState s = state();
    const std::optional<PhoneSession>* settled = s.settled();
    return settled ? *settled : std::nullopt;
}

// True when an answer must be dropped: another operation has begun since, or the published session
// is no longer the one the request was made for. The second test catches a state change that left
// the generation alone.
bool SessionController::stale(quint64 generation, const std::optional<PhoneSession>& captured) const
{
    return generation != m_generation || current() != captured;
}

// ------------------------------------------------------------------------------ static rules

QList<sip::SipAccount> SessionController::accounts(const std::optional<api::PhoneProfile>& profile)
{
    QList<sip::SipAccount> out;
    if (!profile)
        return out;
    // The dereference relies on registrable() yielding just those lines that sipAccount() can turn
    // into an account. Changing one rule means changing the other.
    for (const api::PhoneLine& line : profile->registrable())
        out.append(*sipAccount(line));
    return out;
}

// Tells whether the engine may keep its registrations. Accounts are compared by position, so the
// same two lines in swapped order count as different. Fields not compared here may differ while
// this still returns true; applyProfile() then hands them over without a restart.
bool SessionController::sameAccounts(const QList<sip::SipAccount>& fresh, const QList<sip::SipAccount>& old)
{
    if (fresh.size() != old.size())
        return false;
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        const sip::SipAccount& a = fresh[i];
        const sip::SipAccount& b = old[i];
        if (a.id != b.id || a.username != b.username || a.password != b.password || a.label != b.label
            || a.number != b.number)
            return false;
    }
    return true;
}

// A platform name of blanks counts as none. Then the host name is used without its ".local"
// ending: "studio.local" loses 6 characters and gives "studio", while a bare ".local" becomes
// empty and gives "Kivo Phone".
QString SessionController::deviceName(const std::optional<QString>& platformName, const QString& hostName)
{
    if (platformName && !platformName->trimmed().isEmpty())
        return platformName->trimmed();
    QString host = hostName;
    if (host.endsWith(".local"_L1))
        host.chop(6);
    return host.isEmpty() ? u"Kivo Phone"_s : host;
}

QString SessionController::deviceName()
{
    return deviceName(platform::PhoneService::deviceName(), QSysInfo::machineHostName());
}

// ------------------------------------------------------------------------------ restoring

SessionState SessionController::build(state::Ref& ref)
{
    m_deps = std::make_shared<Deps>();
    m_deps->store = ref.read(sessionStoreProvider);
    m_deps->sip = ref.read(sip::sipServiceProvider);
    m_deps->makeApi = ref.read(apiFactoryProvider);
    m_deps->clock = ref.read(state::clockProvider);
    m_deps->container = &ref.container();
    // Ends the engine and resume handlers when the provider is disposed. The weak pointer covers a
    // dispose that comes after the controller's destruction.
    ref.onDispose([this, alive = alive()] {
        if (!alive.expired())
            stopFollowing();
    });
    // Makes answers still on their way from before this build out of date, and lets the deferred
    // start below notice if something else has taken over before its turn.
    const quint64 generation = ++m_generation;
    // Start after build has returned "loading", so every answer lands on a built element.
    state::deferToNextTurn(m_deps->sip.get(), [this, alive = alive(), generation] {
        if (!alive.expired() && generation == m_generation)
            restore(generation, [this](SessionState s) { setState(std::move(s)); });
    });
    return SessionState::loading();
}

// Acts just on a settled failure; in any other state done is called at once without an error.
void SessionController::retryRestore(Completion done)
{
    const SessionState s = state();
    if (!s.hasError() || s.isLoading())
        return finish(done);
    const quint64 generation = ++m_generation;
    // The failure stays on show while the retry runs: the connect screen keeps its form.
    restore(generation, [this, done](SessionState next) {
        // Taken out before the move below, which leaves next without a usable value. done runs
        // after setState(), so the caller already sees the new state.
        const std::exception_ptr failure = next.hasError() ? next.error() : nullptr;
        setState(std::move(next));
        finish(done, failure);
    });
}

// Used when the server has answered 401 to the token. signOut() writes the same provider itself,
// with an explicit false.
void SessionController::noteEnded(const QString& server)
{
    if (m_deps && m_deps->container)
        m_deps->container->notifier(sessionEndProvider).set(SessionEnd{server});
}

// Ends in one call of settle, unless the controller is gone or a newer generation has begun; then
// it stays silent, since the newer operation owns the state. It never sets the state itself, which
// lets build() and retryRestore() add their own steps.
void SessionController::restore(quint64 generation, std::function<void(SessionState)> settle)
{
    auto deps = m_deps;
    deps->store->load([this, alive = alive(), deps, generation, settle](LoadResult loaded) {
        if (alive.expired() || generation != m_generation)
            return;
        // An unreadable store is a failure and not "signed out": the user can try again, and the
        // error carries the server for the connect screen.
        if (!loaded.error.isEmpty())
            return settle(SessionState::failure(storeFailure(loaded.error, loaded.server)));
        if (!loaded.session)
            return settle(SessionState::data(std::nullopt));
        const SavedSession saved = *loaded.session;
        std::shared_ptr<api::KivoApi> client;
        try {
            client = deps->makeApi(api::KivoApi::normalizeServer(saved.server), saved.token);
        } catch (...) {
            return settle(SessionState::failure(std::current_exception()));
        }
        // The callback holds client, which keeps it alive until the answer and lets the session
        // take over the same client.
        client->me([this, alive, deps, generation, saved, client, settle](api::ApiResult<api::PhoneProfile> r) {
            if (alive.expired() || generation != m_generation)
                return;
            // Common end for the fresh and the saved profile. With no account to register the
            // state becomes signed out, but the store is not cleared, so a later start can try the
            // saved token again.
            auto go = [this, client, settle](std::optional<api::PhoneProfile> profile) {
                const QList<sip::SipAccount> accs = accounts(profile);
                if (accs.isEmpty())
                    return settle(SessionState::data(std::nullopt));
                PhoneSession session;
                session.accounts = accs;
                session.api = client;
                session.profile = std::move(profile);
                settle(start(std::move(session)));
            };
            if (r.ok()) {
                const api::PhoneProfile profile = r.value();
                // The server and token come from what was loaded; just the profile is replaced by
                // the new answer.
                SavedSession again{saved.server, saved.token, profile.json};
                // A failed save is logged and the session starts all the same, because the token
                // and profile in memory are enough to work with.
                deps->store->save(again, [this, alive, generation, go, profile](QString error) {
                    if (alive.expired() || generation != m_generation)
                        return;
                    if (!error.isEmpty())
                        qCWarning(sessionLog).noquote() << "could not save the session:" << error;
                    go(profile);
                });
                return;
            }
            const api::ApiError& e = r.error();
            // The token is refused, so keeping it would repeat the refusal at each start. Other
            // API errors, a 503 for example, leave the store alone and go on with the saved
            // profile.
            if (e.isApi() && e.status() == 401) {
                deps->store->clear([this, alive, generation, server = client->server(), settle](QString error) {
                    if (!error.isEmpty())
                        qCWarning(sessionLog).noquote() << "could not delete the saved session:" << error;
                    if (alive.expired() || generation != m_generation)
                        return;
                    noteEnded(server);
                    settle(SessionState::data(std::nullopt));
                });
                return;
            }
            // An error of another kind becomes the failure state with the saved session untouched,
            // which retryRestore() can pick up.
            if (!e.isApi())
                return settle(SessionState::failure(toException(e)));
            // The server cannot be reached or answers otherwise: work with the saved profile.
            std::optional<api::PhoneProfile> profile;
            // A saved profile that no longer parses is treated like a missing one: go() then finds
            // no accounts and settles as signed out.
            if (saved.profile) {
                try {
                    profile = api::PhoneProfile::fromJson(*saved.profile);
                } catch (...) {
                    profile.reset();
                }
            }
            go(profile);
        });
    });
}

// ------------------------------------------------------------------------------ signing in

void SessionController::signInWithPassword(const QString& server, const QString& username, const QString& password,
    Completion done)
{
    signIn(server, [username, password](api::KivoApi& client, api::ApiCallback<api::SignIn> cb) {
        client.login(username, password, deviceName(), std::move(cb));
    }, std::move(done));
}

void SessionController::signInWithCode(const QString& server, const QString& code, Completion done)
{
    signIn(server, [code](api::KivoApi& client, api::ApiCallback<api::SignIn> cb) {
        client.provision(code, deviceName(), std::move(cb));
    }, std::move(done));
}

// Shared path of both ways to sign in; request is the one step that differs. An address that can't
// be normalised is reported through done, not thrown at the caller.
void SessionController::signIn(const QString& server,
    std::function<void(api::KivoApi&, api::ApiCallback<api::SignIn>)> request, Completion done)
{
    QString address;
    try {
        address = api::KivoApi::normalizeServer(server);
    } catch (...) {
        return finish(done, std::current_exception());
    }
    // One sign-in at a time: a newer one drops the client (and the answer) of the older.
    m_signInClient = m_deps->makeApi(address, std::nullopt);
    // A device signed in on the server whose token cannot be kept here would stay signed in
    // there for good, so the credential store is asked first.
    m_deps->store->checkSecrets([this, alive = alive(), client = std::weak_ptr(m_signInClient), request, address,
                                    done](QString error) {
        // The weak pointer has expired once a newer sign-in has replaced m_signInClient. The older
        // attempt then stops before its request goes out, and its done is not called.
        if (alive.expired() || client.expired())
            return;
        if (!error.isEmpty())
            return finish(done, storeFailure(error));
        request(*client.lock(), [this, alive, address, done](api::ApiResult<api::SignIn> r) {
            if (alive.expired())
                return;
            if (!r.ok())
                return finish(done, toException(r.error()));
            finishSignIn(address, r.value(), done);
        });
    });
}

// Stores the sign-in first and publishes it afterwards, so a running session never has a token the
// store refused.
void SessionController::finishSignIn(const QString& server, const api::SignIn& signIn, Completion done)
{
    const QList<sip::SipAccount> accs = accounts(signIn.profile);
    // Checked before the generation moves and before anything is saved, so a profile without
    // usable lines leaves the present state and store as they are.
    if (accs.isEmpty())
        return finish(done, std::make_exception_ptr(api::KivoApiException(u"Kivo Phone is not enabled on this server yet."_s)));
    const quint64 generation = ++m_generation;
    auto deps = m_deps;
    deps->store->save(SavedSession{server, signIn.token, signIn.profile.json},
        [this, alive = alive(), deps, generation, server, signIn, accs, done](QString error) {
            if (alive.expired())
                return;
            if (!error.isEmpty()) {
                // The store failed after all: sign this device out on the server again.
                return logoutWithin(deps->makeApi(server, signIn.token), [done, error] { finish(done, storeFailure(error)); });
            }
            // Something else, such as signOut(), took over while the save was running. The state
            // is left to it, and the caller is told.
            if (generation != m_generation)
                return finish(done, std::make_exception_ptr(std::runtime_error("The sign-in was interrupted.")));
            PhoneSession session;
            session.accounts = accs;
            // The client used for signing in was made without a token, so the session gets a new
            // one that carries it.
            session.api = deps->makeApi(server, signIn.token);
            session.profile = signIn.profile;
            // Clears the note about the previous session's end before the new session is
            // published.
            deps->container->notifier(sessionEndProvider).set(std::nullopt);
            setState(start(std::move(session)));
            finish(done);
        });
}

// ------------------------------------------------------------------------------ the engine

SessionState SessionController::start(PhoneSession session)
{
    // Begins the engine work and returns the state without publishing it; the caller must pass it
    // to setState(). It can run again for a changed session, which is why each old connection is
    // cut before the new one is made. Otherwise one event would be handled twice.
    auto deps = m_deps;
    std::weak_ptr<bool> alive = this->alive();
    // While the device is locked the lines are not connected here. The callback needs no
    // controller: it holds the services and a copy of the accounts.
    platform::PhoneService::leaveIfLocked([deps, accs = session.accounts](bool locked) {
        if (!locked)
            deps->sip->connect(accs);
    });
    QObject::disconnect(m_resumeConnection);
    m_resumeConnection = QObject::connect(platform::AppLifecycle::instance(), &platform::AppLifecycle::resumed,
        deps->sip.get(), [this, alive, deps] {
            // Not while the session is ending (its status subscription is gone by then).
            if (alive.expired() || !m_statusConnection)
                return;
            const std::optional<PhoneSession> s = current();
            if (!s || s->accounts.isEmpty())
                return;
            // A line that is registered or still registering is left alone, since reconnecting
            // would stop it. Any other status leads to one of the two recoveries below.
            const sip::RegistrationStatus r = deps->sip->lastStatus().registration;
            if (r == sip::RegistrationStatus::registered || r == sip::RegistrationStatus::registering)
                return;
            // Connecting stops the lines, and a stopped line ends its calls: under a call the
            // engine recovers as it does after a network change (the lines register again and
            // the calls' media moves) and the call goes on.
            if (!deps->sip->currentCalls().isEmpty())
                deps->sip->networkChanged();
            else
                deps->sip->connect(s->accounts);
        });
    QObject::disconnect(m_statusConnection);
    // The handler holds a copy of the session it was started with, so onSipStatus() gets that one
    // and not whatever is current later.
    m_statusConnection = QObject::connect(deps->sip.get(), &sip::SipService::status, deps->sip.get(),
        [this, alive, session](const sip::SipStatus& s) {
            if (!alive.expired())
                onSipStatus(session, s);
        });
    return SessionState::data(std::move(session));
}

// A rejected registration may mean the SIP password was changed on the server, so the profile is
// fetched again. The error is judged by its first characters: "403 Forbidden" triggers a refresh,
// "503 Service Unavailable" does not.
void SessionController::onSipStatus(const PhoneSession& session, const sip::SipStatus& status)
{
    if (status.registration != sip::RegistrationStatus::failed)
        return;
    const QString error = status.error.value_or(QString());
    if (!error.startsWith("401"_L1) && !error.startsWith("403"_L1))
        return;
    if (!session.api || m_authRefreshRunning)
        return;
    // Set before the call because refreshProfile() may call done at once, and the flag would then
    // stay set. It also merges a burst of rejections into one refresh. It is cleared in done
    // alone, so a path in refreshProfile() that skipped done would block later refreshes.
    m_authRefreshRunning = true;
    refreshProfile([this, alive = alive()](std::exception_ptr) {
        if (!alive.expired())
            m_authRefreshRunning = false;
    });
}

// ------------------------------------------------------------------------------ the profile

void SessionController::refreshProfile(Completion done)
{
    const std::optional<PhoneSession> captured = current();
    if (!captured || !captured->api)
        return finish(done);
    // A newer refresh overtakes an older one, whose answer is then stale and ends without an
    // error.
    const quint64 generation = ++m_generation;
    auto deps = m_deps;
    captured->api->me([this, alive = alive(), deps, generation, captured, done](api::ApiResult<api::PhoneProfile> r) {
        if (alive.expired() || stale(generation, captured))
            return finish(done);
        if (!r.ok()) {
            const api::ApiError& e = r.error();
            // Just a 401 ends the session. Any other API error counts as success for the caller
            // and the session goes on with the profile it has; errors of other kinds are reported.
            if (e.isApi() && e.status() == 401)
                return signedOutElsewhere(done);
            return finish(done, e.isApi() ? nullptr : toException(e));
        }
        const api::PhoneProfile profile = r.value();
        // The store is read again because a PhoneSession is not what gets saved: the new entry
        // needs the stored server and token next to the new profile.
        deps->store->load([this, alive, deps, generation, captured, profile, done](LoadResult loaded) {
            if (alive.expired() || stale(generation, captured))
                return finish(done);
            // Nothing to update in the store, or it couldn't be read: the profile is applied in
            // memory and not saved.
            if (!loaded.session)
                return applyProfile(generation, *captured, profile, done);
            SavedSession again{loaded.session->server, loaded.session->token, profile.json};
            deps->store->save(again, [this, alive, generation, captured, profile, done](QString error) {
                if (alive.expired() || stale(generation, captured))
                    return finish(done);
                if (!error.isEmpty())
                    qCWarning(sessionLog).noquote() << "could not save the session:" << error;
                applyProfile(generation, *captured, profile, done);
            });
        });
    });
}

// Chooses between updating the running engine and restarting it. A changed TURN credential alone
// keeps the registrations; a changed SIP password makes sameAccounts() false and takes the restart
// below.
void SessionController::applyProfile(quint64 generation, const PhoneSession& captured, const api::PhoneProfile& profile,
    Completion done)
{
    const QList<sip::SipAccount> fresh = accounts(profile);
    if (fresh.isEmpty() || sameAccounts(fresh, captured.accounts)) {
        // The engine keeps running with the lines it has, and a session never goes without them.
        PhoneSession next = captured.withProfile(profile);
        // False when the accounts are fully equal, so the engine is told just when something
        // differs.
        if (!fresh.isEmpty() && fresh != captured.accounts) {
            // Rotated TURN credentials, a new display name, a moved server: taken without a
            // restart, which would end the calls.
            next.accounts = fresh;
            m_deps->sip->updateAccounts(fresh);
        }
        setState(SessionState::data(std::move(next)));
        return finish(done);
    }
    auto deps = m_deps;
    // The old lines must be down before start() connects the new ones. The wait gives other
    // operations time to run, so staleness is tested once more before the state is replaced.
    deps->sip->disconnect([this, alive = alive(), generation, captured, profile, fresh, done] {
        if (alive.expired() || stale(generation, captured))
            return finish(done);
        PhoneSession session;
        session.accounts = fresh;
        session.api = captured.api;
        session.profile = profile;
        setState(start(std::move(session)));
        finish(done);
    });
}

// Makes the callback for a profile change: the answer's own value is ignored and the whole profile
// is fetched again, so the session shows what the server holds. done is passed on and runs after
// that refresh, or at once with the error if the change failed.
template <class T>
std::function<void(api::ApiResult<T>)> SessionController::thenRefresh(Completion done)
{
    return [this, alive = alive(), done](api::ApiResult<T> r) {
        if (alive.expired())
            return;
        if (!r.ok())
            return finish(done, toException(r.error()));
        refreshProfile(done);
    };
}

// As with the two avatar calls below, having no session or client is no error: done is called and
// nothing is sent.
void SessionController::updateDisplayName(const QString& name, Completion done)
{
    const std::optional<PhoneSession> s = current();
    if (!s || !s->api)
        return finish(done);
    s->api->updateDisplayName(name, thenRefresh<QString>(done));
}

void SessionController::setAvatar(const QByteArray& png, Completion done)
{
    const std::optional<PhoneSession> s = current();
    if (!s || !s->api)
        return finish(done);
    s->api->uploadAvatar(png, thenRefresh<qint64>(done));
}

void SessionController::removeAvatar(Completion done)
{
    const std::optional<PhoneSession> s = current();
    if (!s || !s->api)
        return finish(done);
    s->api->deleteAvatar(thenRefresh<api::Done>(done));
}

// ------------------------------------------------------------------------------ ending

void SessionController::signOut(Completion done)
{
    // Whatever is still on its way for this session is dropped from here on.
    ++m_generation;
    // Copied now because the logout further down still needs the client after the engine has
    // stopped.
    const std::optional<PhoneSession> s = current();
    // The connect screen that follows offers the same server again.
    if (m_deps->container)
        m_deps->container->notifier(sessionEndProvider).set(s ? std::optional(SessionEnd{s->server(), false}) : std::nullopt);
    // Without this, a failure reported while the lines go down could start a profile refresh. The
    // resume handler also tests this connection, so it won't reconnect the lines during the
    // sign-out.
    QObject::disconnect(m_statusConnection);
    auto deps = m_deps;
    // The engine stops first, then the server is told, then the local data goes. Without a client
    // there is no one to tell, and the local end follows directly.
    deps->sip->disconnect([this, alive = alive(), deps, s, done] {
        if (alive.expired())
            return;
        if (!s || !s->api)
            return endLocally(done);
        logoutWithin(s->api, [this, alive, done] {
            if (!alive.expired())
                endLocally(done);
        });
    });
}

// Runs then once, at the answer or at the time limit, whichever comes first. If the limit passes
// first, a late answer finds the flag set and does nothing. The caller's then must check for
// itself whether the controller still exists.
void SessionController::logoutWithin(const std::shared_ptr<api::KivoApi>& client, std::function<void()> then)
{
    // The logout answer is waited for at most a few seconds, and any failure is ignored:
    // signing out must also work without a network or with a broken server.
    auto finished = std::make_shared<bool>(false);
    // An outer pointer to a still empty slot, because proceed has to refer to the timer before it
    // exists. proceed holds it weakly: the timer keeps proceed, and a strong pointer would make
    // the two keep each other alive. The logout callback holds the strong one.
    auto timer = std::make_shared<std::shared_ptr<state::Timer>>();
    auto proceed = [finished, weakTimer = std::weak_ptr(timer), then] {
        if (*finished)
            return;
        *finished = true;
        if (auto t = weakTimer.lock(); t && *t)
            (*t)->cancel();
        then();
    };
    *timer = m_deps->clock->after(logoutLimit, proceed);
    // The client lives until its answer has come.
    client->logout([proceed, timer, client](api::ApiResult<api::Done>) { proceed(); });
}

// The server has already refused the token, so no logout is sent. The end is noted before the
// engine stops, while the session's server is still at hand.
void SessionController::signedOutElsewhere(Completion done)
{
    const std::optional<PhoneSession> s = current();
    if (!s)
        return finish(done);
    noteEnded(s->server());
    ++m_generation;
    QObject::disconnect(m_statusConnection);
    m_deps->sip->disconnect([this, alive = alive(), done] {
        if (!alive.expired())
            endLocally(done);
    });
}

// Last step of both ways out. The generation is raised again because a refresh may have begun
// while the engine or the logout was being waited for.
void SessionController::endLocally(Completion done)
{
    ++m_generation;
    QObject::disconnect(m_statusConnection);
    m_deps->store->clear([this, alive = alive(), done](QString error) {
        if (alive.expired())
            return;
        if (!error.isEmpty())
            qCWarning(sessionLog).noquote() << "signing out could not delete everything:" << error;
        platform::PushToken::reset();
        // The session ends here even if the store could not be cleared. done then carries that
        // failure, so the caller can tell the user that saved data may remain.
        setState(SessionState::data(std::nullopt));
        finish(done, error.isEmpty() ? nullptr : storeFailure(error));
    });
}

} // namespace kivo::session
