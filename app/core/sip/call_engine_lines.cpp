// The engine's connection side: lines, their fold into one status, the watchdog, disconnecting.
#include "call_engine.h"

#include "call_text.h"
#include "end_reason.h"

#include <QNetworkInterface>
#include <algorithm>

namespace kivo::sip {

// Builds a comparable text from the addresses of the interfaces that are up, leaving out loopback
// and link-local ones. With no usable address the result is an empty string, not nullopt; tick()
// reads that as having no network and does not reconnect.
std::optional<QString> systemNetworkSignature()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    QStringList addresses;
    for (const QNetworkInterface& i : interfaces) {
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack) || !i.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.isLinkLocal() || a.isLoopback())
                continue;
            addresses << a.toString();
        }
    }
    // The same set of addresses must give the same text whatever order the interfaces are listed
    // in, or tick() would see a network change where there was none.
    addresses.sort();
    return addresses.join(QLatin1Char(','));
}

CallEngine::CallEngine(EngineDeps deps, QObject* parent) : SipService(parent), m_deps(std::move(deps))
{
    // tick() calls this function without checking it, so an unset one has to be filled in here.
    if (!m_deps.networkSignature)
        m_deps.networkSignature = systemNetworkSignature;
    m_lastConnect = m_deps.clock->now();
}

CallEngine::~CallEngine()
{
    dispose();
}

UaSettings CallEngine::agentSettings(const SipAccount& account)
{
    UaSettings s;
    s.webSocketUrl = QUrl(account.wssUrl);
    s.uri = QStringLiteral("sip:%1@%2").arg(account.username, account.domain);
    // The user name serves both as the SIP address and as the login for authorization. It also
    // stands in for the display name when the account has none; a display name that is set but
    // empty is kept as it is.
    s.authorizationUser = account.username;
    s.password = account.password;
    s.displayName = account.displayName.value_or(account.username);
    s.userAgent = QStringLiteral("Kivo Phone");
    s.registerOnStart = true;
    s.registerExpires = 300;
    s.recoveryMinMs = 2000;
    s.recoveryMaxMs = 30000;
    s.unregisterTimeoutMs = unregisterLimitMs;
    return s;
}

// ---- connect and disconnect never overlap: one runs, a later request of the same kind joins
// the one that waits.

void CallEngine::connect(const QList<SipAccount>& accounts)
{
    request(Request{true, accounts, {}});
}

void CallEngine::disconnect(std::function<void()> done)
{
    request(Request{false, {}, {std::move(done)}});
}

// Joins a request with the last one waiting if both are of the same kind, otherwise appends it.
// Example: while a disconnect runs, connect(A) and then connect(B) leave one waiting connect with
// the accounts of B, and connect, disconnect, connect stay three steps in that order.
void CallEngine::request(Request r)
{
    if (m_disposed) {
        // After dispose() nothing will run, but the callers are still answered at once so that
        // none waits for ever.
        for (auto& d : r.done)
            if (d)
                d();
        return;
    }
    if (!m_queue.isEmpty() && m_queue.last().connect == r.connect) {
        m_queue.last().accounts = r.accounts;
        m_queue.last().done << r.done;
    } else {
        m_queue << std::move(r);
    }
    runNext();
}

// Drains the queue in order. A connect is done when doConnect() returns, so the loop goes on; a
// disconnect finishes through its callback, and m_running holds back everything behind it until
// then.
void CallEngine::runNext()
{
    while (!m_running && !m_queue.isEmpty()) {
        Request r = m_queue.takeFirst();
        auto finish = [done = r.done] {
            for (const auto& d : done)
                if (d)
                    d();
        };
        if (r.connect) {
            doConnect(r.accounts);
            finish();
            continue;
        }
        // Must be set before doDisconnect(), which can call back before it returns when no line
        // needs unregistering.
        m_running = true;
        doDisconnect([this, alive = std::weak_ptr<bool>(m_alive), finish] {
            if (alive.expired())
                return;
            // Cleared before the callbacks run, so a callback that asks for a new connection can
            // get it started straight away.
            m_running = false;
            finish();
            runNext();
        });
    }
}

// Replaces all lines: the old ones are stopped, the new ones built and wired, the folded status
// published, and then the agents started. Starting comes last so that no early event of one line
// is folded while others are still missing.
void CallEngine::doConnect(const QList<SipAccount>& accounts)
{
    m_accounts = accounts;
    m_lastConnect = m_deps.clock->now();
    startWatchdog();
    stopLines();
    publish(SipStatus{TransportStatus::connecting, RegistrationStatus::registering, std::nullopt, {}});
    for (const SipAccount& account : accounts) {
        auto line = std::make_shared<Line>();
        line->account = account;
        line->agent = m_deps.makeAgent(agentSettings(account));
        // The handlers live as long as the agent, and the line owns the agent. A strong pointer in
        // them would be a cycle that keeps both alive.
        std::weak_ptr<Line> weak = line;
        LineAgent* agent = line->agent.get();
        QObject::connect(agent, &LineAgent::registrationEvent, this, [this, weak](const RegistrationEvent& e) {
            if (auto l = weak.lock())
                onRegistration(l.get(), e);
        });
        QObject::connect(agent, &LineAgent::transportEvent, this, [this, weak](const TransportEvent& e) {
            if (auto l = weak.lock())
                onTransport(l.get(), e);
        });
        QObject::connect(agent, &LineAgent::callEvent, this, [this, weak](AgentCall* call, const CallEvent& e) {
            if (auto l = weak.lock())
                onCallState(l, call, e);
        });
        // Two accounts with the same id share one place in the list and the later one wins. The
        // earlier agent has not been started yet, so it is deleted without a stop().
        auto same = std::find_if(m_lines.begin(), m_lines.end(), [&](const auto& l) { return l->account.id == account.id; });
        if (same != m_lines.end()) {
            QObject::disconnect((*same)->agent.get(), nullptr, this, nullptr);
            (*same)->agent.release()->deleteLater();
            *same = line;
        } else {
            m_lines << line;
        }
        line->registration = RegistrationStatus::registering;
        line->transport = TransportStatus::connecting;
    }
    recompute(std::nullopt);
    // Loops over a copy, since an event raised from start() may lead to a change of m_lines.
    const auto lines = m_lines;
    for (const auto& line : lines) {
        const SipAccount& a = line->account;
        say(QStringLiteral("Connecting to %1 as sip:%2@%3").arg(text::loggedAddress(a.wssUrl), a.username, a.domain));
        if (line->agent)
            line->agent->start();
    }
}

// Each timer fires once and arms its successor. An empty m_watchdog means the watch was stopped,
// so a late tick does nothing.
void CallEngine::startWatchdog()
{
    std::weak_ptr<bool> alive = m_alive;
    m_watchdog = m_deps.clock->after(watchdogInterval, [this, alive] {
        if (alive.expired() || !m_watchdog)
            return;
        startWatchdog(); // periodic: the next tick is measured from this one
        tick();
    });
}

void CallEngine::stopLines()
{
    // The list is emptied first, so code reached from the steps below no longer finds these lines.
    const auto lines = std::exchange(m_lines, {});
    for (const auto& line : lines) {
        if (!line->agent)
            continue;
        // Nothing a stopping user agent reports reaches the engine.
        QObject::disconnect(line->agent.get(), nullptr, this, nullptr);
        line->agent->stop();
        // Deletion waits for the event loop because this can run inside the agent's own unregister
        // callback, by way of unregisterNext() and finish. Releasing the pointer also leaves a
        // null agent for whoever still holds the line.
        line->agent.release()->deleteLater();
    }
    // Their calls cannot go on: end them here rather than leave them live for ever.
    bool any = false;
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (lines.contains(it->line)) {
            const QString id = it.key();
            // The id is copied before erase() destroys the key, and the entry is gone before
            // endLocally() runs, so liveCall() no longer finds this call.
            it = m_live.erase(it);
            endLocally(id, lineStoppedReason);
            any = true;
        } else {
            ++it;
        }
    }
    if (any)
        emitCalls();
}

// Ends the calls, unregisters the registered lines, then stops all lines and publishes an empty
// status. Clearing m_accounts at the start also makes tick(), networkChanged() and
// updateAccounts() return early.
void CallEngine::doDisconnect(std::function<void()> done)
{
    m_watchdog.reset();
    m_accounts.clear();
    // end() may cause events that change m_live, so the loop works on a copy.
    const auto live = m_live;
    for (const LiveCall& c : live)
        if (c.call)
            c.call->end();
    // Unregister one line after the other, each bounded by the user agent, all by our limit.
    std::weak_ptr<bool> alive = m_alive;
    // Shared by the time limit and the last unregister: whichever comes first finishes the
    // disconnect, and the other finds the flag set and does nothing.
    auto finished = std::make_shared<bool>(false);
    auto finish = [this, alive, finished, done] {
        if (alive.expired() || std::exchange(*finished, true))
            return;
        m_disconnectLimit.reset();
        stopLines();
        publish(SipStatus{});
        say(QStringLiteral("Disconnected"));
        done();
    };
    m_disconnectLimit = m_deps.clock->after(disconnectLimit, finish);
    auto u = std::make_shared<Unregistering>();
    u->finish = finish;
    // Lines that are not registered have nothing to take back; stopLines() deals with them
    // directly.
    for (const auto& line : m_lines)
        if (line->agent && line->agent->isRegistered())
            u->pending << line;
    unregisterNext(u);
}

// Starts one unregister and returns; its callback comes back here for the next line. With nothing
// left, or nothing to begin with, it finishes at once. A callback arriving after the limit skips
// lines that are gone, and its finish has no effect.
void CallEngine::unregisterNext(const std::shared_ptr<Unregistering>& u)
{
    while (!u->pending.isEmpty()) {
        auto line = u->pending.takeFirst().lock();
        if (!line || !line->agent)
            continue;
        line->agent->unregister([this, u, alive = std::weak_ptr<bool>(m_alive)] {
            if (!alive.expired())
                unregisterNext(u);
        });
        return;
    }
    u->finish();
}

void CallEngine::dispose()
{
    if (m_disposed)
        return;
    // Set first, so that nothing is published or logged while the rest is taken down. It also
    // makes a second call, such as the destructor's after an explicit one, harmless.
    m_disposed = true;
    m_audioWatches.clear();
    m_watchdog.reset();
    m_removals.clear();
    m_transferLimits.clear();
    for (auto& c : m_continues)
        c.expiry.reset();
    m_queue.clear();
    const auto lines = std::exchange(m_lines, {});
    for (const auto& line : lines) {
        if (!line->agent)
            continue;
        QObject::disconnect(line->agent.get(), nullptr, this, nullptr);
        line->agent->stop();
        line->agent.reset();
    }
    m_disconnectLimit.reset();
    // Callbacks still held elsewhere check this token, and from here on they return without
    // touching the engine.
    m_alive.reset();
}

// ---- status

void CallEngine::onRegistration(Line* line, const RegistrationEvent& event)
{
    switch (event.state) {
    case RegistrationState::Registered: line->registration = RegistrationStatus::registered; break;
    case RegistrationState::RegistrationFailed: line->registration = RegistrationStatus::failed; break;
    default: line->registration = RegistrationStatus::unregistered; break;
    }
    const auto why = text::causeText(event.cause);
    say(QStringLiteral("Registration (%1): %2%3")
            .arg(line->account.username, stateName(event.state), why ? QStringLiteral(" (%1)").arg(*why) : QString()));
    // A successful registration clears the stored error; other states keep their cause so
    // recompute() can still show it later.
    line->error = line->registration == RegistrationStatus::registered ? std::nullopt : why;
    recompute(why);
}

void CallEngine::onTransport(Line* line, const TransportEvent& event)
{
    const TransportStatus before = line->transport;
    switch (event.state) {
    case TransportState::Connected: line->transport = TransportStatus::connected; break;
    case TransportState::Connecting: line->transport = TransportStatus::connecting; break;
    default: line->transport = TransportStatus::disconnected; break;
    }
    const auto why = text::causeText(event.cause);
    say(QStringLiteral("Transport (%1): %2%3")
            .arg(line->account.username, stateName(event.state), why ? QStringLiteral(" (%1)").arg(*why) : QString()));
    line->error = why;
    recompute(why);
    // Acts just on the step into connected, and if recoverCalls() had to postpone its work while
    // the line was down.
    if (line->transport == TransportStatus::connected && before != TransportStatus::connected && line->recoverMedia)
        recoverCalls(line);
}

void CallEngine::recompute(const std::optional<QString>& error)
{
    // Without lines there is nothing to fold; doConnect() and doDisconnect() publish their own
    // status.
    if (m_lines.isEmpty())
        return;
    SipStatus s;
    s.transport = TransportStatus::disconnected;
    s.registration = RegistrationStatus::unregistered;
    bool anyFailed = false;
    for (const auto& line : m_lines) {
        // The best line decides, which needs the enumerators to run from worst to best. Failed is
        // kept out of the maximum: one failed and one registering line give registering, while one
        // failed and one unregistered give failed.
        s.transport = std::max(s.transport, line->transport);
        if (line->registration == RegistrationStatus::failed)
            anyFailed = true;
        else
            s.registration = std::max(s.registration, line->registration);
        s.lines.insert(line->account.id, line->registration);
    }
    if (s.registration == RegistrationStatus::unregistered && anyFailed)
        s.registration = RegistrationStatus::failed;
    // One registered line is enough to show no error. Otherwise the error just reported comes
    // first, then the first one stored on a line.
    if (s.registration != RegistrationStatus::registered) {
        s.error = error;
        for (qsizetype i = 0; !s.error && i < m_lines.size(); ++i)
            s.error = m_lines[i]->error;
    }
    publish(s);
}

void CallEngine::publish(const SipStatus& s)
{
    if (m_disposed)
        return;
    m_status = s;
    Q_EMIT status(s);
}

void CallEngine::say(const QString& line)
{
    if (!m_disposed)
        Q_EMIT log(line);
}

std::shared_ptr<CallEngine::Line> CallEngine::lineById(int id) const
{
    for (const auto& l : m_lines)
        if (l->account.id == id)
            return l;
    return nullptr;
}

// ---- the watchdog

void CallEngine::tick()
{
    if (m_accounts.isEmpty() || m_running || m_disposed)
        return;
    const QString previous = m_signature;
    // A signature that cannot be read counts as unchanged.
    const QString now = m_deps.networkSignature().value_or(previous);
    // Both sides must be known: the first reading, or a spell without addresses, is not a change.
    // The last known signature is kept through that spell and compared when addresses return.
    const bool changed = !previous.isEmpty() && !now.isEmpty() && previous != now;
    if (!now.isEmpty())
        m_signature = now;
    // Ended calls still in the list count here too, so reconnecting waits until they are removed.
    if (!m_infos.isEmpty()) {
        // Never reconnect under a call; its media moves instead.
        if (changed)
            for (const auto& line : m_lines)
                recoverCalls(line.get());
        return;
    }
    const bool allRegistered = !m_lines.isEmpty()
        && std::all_of(m_lines.begin(), m_lines.end(), [](const auto& l) { return l->agent && l->agent->isRegistered(); });
    if (allRegistered && !changed) {
        m_reconnects = 0;
        return;
    }
    if (now.isEmpty())
        return;
    // The wait doubles with each failed attempt: 5, 10, 20, 40 and then 80 cut to 60 seconds. A
    // network change skips the wait and does not raise the count.
    const qint64 delayS = std::clamp<qint64>(5LL << std::clamp(m_reconnects, 0, 4), 5, 60);
    if (!changed && m_lastConnect.msecsTo(m_deps.clock->now()) < delayS * 1000)
        return;
    if (changed) {
        say(QStringLiteral("Network changed: connecting again"));
    } else {
        say(QStringLiteral("Not registered: connecting again"));
        ++m_reconnects;
    }
    request(Request{true, m_accounts, {}});
}

// Acts at once, without the wait that tick() applies. With calls in the list the lines stay:
// connected ones register again and the media is restarted.
void CallEngine::networkChanged()
{
    if (m_accounts.isEmpty() || m_running || m_disposed)
        return;
    if (m_infos.isEmpty()) {
        say(QStringLiteral("Network changed: connecting again"));
        request(Request{true, m_accounts, {}});
        return;
    }
    for (const auto& line : m_lines) {
        if (line->agent && line->agent->isConnected())
            line->agent->registerNow();
        recoverCalls(line.get());
    }
}

void CallEngine::updateAccounts(const QList<SipAccount>& accounts)
{
    if (m_accounts.isEmpty() || m_running || m_disposed)
        return;
    // The full new settings take effect at the next reconnect, which reads this list. An account
    // that has no line yet is passed over until then.
    m_accounts = accounts;
    // A running user agent keeps what it registered with; only the media of later calls changes.
    for (const SipAccount& a : accounts)
        if (const auto line = lineById(a.id))
            line->account.iceServers = a.iceServers;
}

// Restarts the media of the line's active calls. Without a connection it just sets a flag, and
// onTransport() calls it again once the line is connected.
void CallEngine::recoverCalls(Line* line)
{
    if (!line->agent || !line->agent->isConnected()) {
        line->recoverMedia = true; // once the transport is back
        return;
    }
    line->recoverMedia = false;
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it) {
        const CallInfo* i = info(it.key());
        if (it->line.get() == line && it->call && i && i->phase() == CallPhase::active)
            it->call->restartMedia();
    }
}

} // namespace kivo::sip
