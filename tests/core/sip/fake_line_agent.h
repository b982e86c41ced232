/*
 * Replaces the network side of the call engine with objects that only record and report. EngineBed
 * gives the engine a factory, and the engine gets one FakeAgent from it per agent it asks for.
 * What the engine then asks lands in counters and lists on the agent and its calls, while the
 * answers come from the test, which makes the agent emit transport, registration and call events.
 * No call moves forward by itself: after engine->call() the test has to report each step. What the
 * engine emits in return is collected in the bed's lists.
 */
#pragma once
// Line agents and calls the test drives by hand: it says when a line registers, when a call
// rings or ends, and reads what the engine asked of them.
#include "core/sip/call_engine.h"
#include "core/state/fake_clock.h"
#include "wait.h"
#include "qt_print.h"

#include <QPointer>
#include <QSignalSpy>

namespace kivo::sip::test {

// Commands are recorded in the order they come and cause no event. A change of the call's state
// reaches the engine only through FakeAgent::report().
class FakeCall : public AgentCall {
public:
    FakeCall(QString id, CallDirection direction, QString identity, QObject* parent)
        : AgentCall(parent), m_id(std::move(id)), m_direction(direction), m_identity(std::move(identity))
    {
    }

    QString id() const override { return m_id; }
    CallDirection direction() const override { return m_direction; }
    QString remoteIdentity() const override { return m_identity; }
    QString remoteDisplayName() const override { return displayName; }
    QString remoteHost() const override { return host; }
    std::optional<QString> sipCallId() const override { return callId; }
    // The name asked for is lowered but the stored keys are not: a key "alert-info" is found when
    // asked for as "Alert-Info", a key stored with capitals never is.
    QStringList inviteHeader(const QString& name) const override { return headers.value(name.toLower()); }

    void answer(const MediaOptions& media) override
    {
        ++answers;
        answeredWith = media;
    }
    // Only notes the code, so end(486) appends 486. The test still has to report the end of the
    // call.
    void end(std::optional<int> statusCode) override { ends << statusCode.value_or(0); }
    bool hold() override
    {
        // Recorded even when reofferStarts is false, so a test can see that a hold was tried and
        // did not start.
        holds << true;
        return reofferStarts;
    }
    bool unhold() override
    {
        holds << false;
        return reofferStarts;
    }
    void mute() override { mutes << true; }
    void unmute() override { mutes << false; }
    bool sendDtmf(const QString& tones) override
    {
        dtmf << tones;
        return true;
    }
    // The address is recorded for a failing transfer too. A non-empty referError makes it fail and
    // is the only case where error is written. Otherwise the call owns the new watch, and the
    // member points to the latest one, through which the test plays the transfer's progress.
    TransferWatch* refer(const QString& address, QString* error) override
    {
        refers << address;
        if (!referError.isEmpty()) {
            *error = referError;
            return nullptr;
        }
        watch = new TransferWatch(this);
        return watch;
    }
    bool restartMedia() override
    {
        ++restarts;
        return true;
    }
    bool hasMedia() const override { return media; }
    // Calls back before it returns, with no value unless the test has set stats.
    void readStats(std::function<void(std::optional<MediaStats>)> done) override { done(stats); }

    QString displayName;
    QString host = QStringLiteral("example.test"); // the host of the caller's address
    std::optional<QString> callId = QStringLiteral("sip-call-id");
    QHash<QString, QStringList> headers; // lower-case names
    bool reofferStarts = true;
    bool media = true;
    std::optional<MediaStats> stats;
    QString referError;

    int answers = 0;
    MediaOptions answeredWith;
    QList<int> ends; // 0: a plain end
    QList<bool> holds;
    QList<bool> mutes;
    QStringList dtmf;
    QStringList refers;
    int restarts = 0;
    QPointer<TransferWatch> watch;

private:
    QString m_id;
    CallDirection m_direction;
    QString m_identity;
};

// Starting only counts: the line stays disconnected and unregistered until the test calls
// registers() or refused().
class FakeAgent : public LineAgent {
public:
    explicit FakeAgent(UaSettings s) : settings(std::move(s)) {}

    void start() override { ++starts; }
    void stop() override { ++stops; }
    bool isConnected() const override { return connected; }
    bool isRegistered() const override { return registered; }
    void registerNow() override { ++registrations; }
    // With answerUnregister set, the callback runs inside this call. Without it, the line stays
    // registered and the callback waits in pendingUnregister for the test to run, which lets a
    // test look at the time in between.
    void unregister(std::function<void()> done) override
    {
        ++unregisters;
        if (answerUnregister) {
            registered = false;
            done();
        } else {
            pendingUnregister << done;
        }
    }
    AgentCall* call(const QString& target, const MediaOptions& media, QString* error) override
    {
        // Noted before the connection check, so attempts on a dead line are visible as well.
        targets << target;
        lastMedia = media;
        if (!connected) {
            *error = QStringLiteral("not connected");
            return nullptr;
        }
        const QString user = target.section(QLatin1Char(':'), 1).section(QLatin1Char('@'), 0, 0);
        // One counter serves both directions, so ids are unique within an agent: an incoming in-1
        // is followed by out-2.
        return add(new FakeCall(QStringLiteral("out-%1").arg(++count), CallDirection::outgoing, user, this));
    }

    // The far end's side of things.
    void registers()
    {
        // The flags change before the signals go out, so a slot that asks the agent during the
        // emission reads the new state.
        connected = registered = true;
        Q_EMIT transportEvent(TransportEvent{TransportState::Connected, {}});
        Q_EMIT registrationEvent(RegistrationEvent{RegistrationState::Registered, {}});
    }
    // The transport counts as up although no transport event is emitted, so call() on a refused
    // line still returns a call.
    void refused(int code, const QString& phrase)
    {
        connected = true;
        registered = false;
        Q_EMIT registrationEvent(RegistrationEvent{RegistrationState::RegistrationFailed, Cause{code, causeWordForStatus(code), phrase}});
    }
    // Headers and host are filled in before the report, because a slot may read them while the
    // event is being delivered.
    FakeCall* rings(const QString& from, QHash<QString, QStringList> headers = {},
                    const QString& host = QStringLiteral("example.test"))
    {
        auto* c = add(new FakeCall(QStringLiteral("in-%1").arg(++count), CallDirection::incoming, from, this));
        c->headers = std::move(headers);
        c->host = host;
        report(c, CallEventKind::CallInitiation, Originator::Remote);
        return c;
    }
    void report(FakeCall* c, CallEventKind kind, Originator who = Originator::Remote, Cause cause = {},
        std::optional<SipMessage> message = {})
    {
        Q_EMIT callEvent(c, CallEvent{kind, who, std::move(cause), std::move(message)});
    }
    // Null when there was no call yet, and also when the last one has been deleted.
    FakeCall* lastCall() const { return calls.isEmpty() ? nullptr : calls.last().data(); }

    UaSettings settings;
    bool connected = false;
    bool registered = false;
    bool answerUnregister = true;
    int starts = 0, stops = 0, registrations = 0, unregisters = 0;
    QList<std::function<void()>> pendingUnregister;
    QStringList targets;
    MediaOptions lastMedia;
    // A deleted call leaves a null entry behind, so the positions of the others do not shift.
    QList<QPointer<FakeCall>> calls;

private:
    FakeCall* add(FakeCall* c)
    {
        calls << c;
        return c;
    }
    int count = 0;
};

// An engine on fake agents, a fake clock and a network signature the test sets.
struct EngineBed {
    EngineBed()
    {
        EngineDeps deps;
        deps.clock = clock;
        deps.makeAgent = [this](const UaSettings& s) {
            auto a = std::make_unique<FakeAgent>(s);
            // The engine takes ownership of the agent; the guarded pointer kept here turns null
            // once the agent is destroyed.
            agents << a.get();
            return a;
        };
        // Reads the member on each call, so a test can change the signature, or clear it, while
        // the engine runs.
        deps.networkSignature = [this] { return signature; };
        engine = std::make_unique<CallEngine>(std::move(deps));
        QObject::connect(engine.get(), &SipService::log, engine.get(), [this](const QString& l) { log << l; });
        QObject::connect(engine.get(), &SipService::status, engine.get(), [this](const SipStatus& s) { statuses << s; });
        QObject::connect(engine.get(), &SipService::calls, engine.get(), [this](const QList<CallInfo>& c) { lists << c; });
        QObject::connect(engine.get(), &SipService::notice, engine.get(), [this](const QString& n) { notices << n; });
    }

    static SipAccount account(int id, const QString& user, const QString& label = {})
    {
        SipAccount a;
        a.id = id;
        // Only data here: the fake agent opens no connection to it.
        a.wssUrl = QStringLiteral("wss://sip.example.test/ws");
        a.domain = QStringLiteral("example.test");
        a.username = user;
        a.password = user + QStringLiteral("pw");
        a.label = label;
        return a;
    }
    // One registered line (id 1, user 1201).
    FakeAgent* oneLine()
    {
        engine->connect({account(1, QStringLiteral("1201"))});
        // Relies on connect() having made the agent by the time it returns.
        agents.last()->registers();
        return agents.last();
    }
    // An outgoing call to `to` that the far end answered.
    FakeCall* talking(FakeAgent* line, const QString& to)
    {
        // The line must be connected first, otherwise the agent returns no call and there is
        // nothing to report on. The three events follow an outgoing call: our invitation, the far
        // end's acceptance, our confirmation.
        engine->call(to, std::nullopt, [](bool) {});
        FakeCall* c = line->lastCall();
        line->report(c, CallEventKind::CallInitiation, Originator::Local);
        line->report(c, CallEventKind::Accepted);
        line->report(c, CallEventKind::Confirmed, Originator::Local);
        return c;
    }
    // Returns a copy, so it has to be called again to see a later change.
    std::optional<CallInfo> find(const QString& id) const
    {
        for (const CallInfo& c : engine->currentCalls())
            if (c.id() == id)
                return c;
        return std::nullopt;
    }
    QStringList logSince(qsizetype from) const { return log.mid(from); }
    // Runs the engine's queued work up to now: a marker queued behind it comes back only after
    // it, so a test can tell that a queued step did not happen.
    bool queuedWorkDone()
    {
        bool marker = false;
        // Queued calls to one object arrive in the order they were posted. Work that a queued step
        // posts in its turn lands behind the marker and is not covered.
        QMetaObject::invokeMethod(engine.get(), [&marker] { marker = true; }, Qt::QueuedConnection);
        return QTest::qWaitFor([&marker] { return marker; }, 10000);
    }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::optional<QString> signature = QStringLiteral("192.0.2.10");
    QList<QPointer<FakeAgent>> agents;
    std::unique_ptr<CallEngine> engine;
    QStringList log;
    QList<SipStatus> statuses;
    QList<QList<CallInfo>> lists;
    QStringList notices;
};

} // namespace kivo::sip::test
