#pragma once
// The call engine: one SIP user agent per phone line, the fold of the lines into one status,
// the watchdog that connects again, and the calls with their phases and operations.
// Everything runs on the Qt event loop; every timer comes from the injected clock.
#include "core/sip/line_agent.h"
#include "core/sip/sip_service.h"
#include "core/state/clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <map>
#include <memory>

namespace kivo::sip {

struct EngineDeps {
    std::shared_ptr<state::Clock> clock;
    LineAgentFactory makeAgent;
    // The addresses of the machine's network interfaces (loopback and link-local left out),
    // sorted and joined with ","; none when they cannot be listed.
    std::function<std::optional<QString>()> networkSignature;
};

// The signature of this machine's interfaces.
std::optional<QString> systemNetworkSignature();

class CallEngine : public SipService {
    Q_OBJECT
public:
    explicit CallEngine(EngineDeps deps, QObject* parent = nullptr);
    ~CallEngine() override;

    static constexpr std::chrono::milliseconds watchdogInterval{5000};
    static constexpr std::chrono::milliseconds audioWatchInterval{2000};
    static constexpr std::chrono::milliseconds disconnectLimit{5000};
    static constexpr int unregisterLimitMs = 2000;
    static constexpr std::chrono::milliseconds transferLimit{30000};

    void connect(const QList<SipAccount>& accounts) override;
    void disconnect(std::function<void()> done) override;
    SipStatus lastStatus() const override { return m_status; }
    void dispose() override;

    QList<CallInfo> currentCalls() const override;
    void call(const QString& number, std::optional<int> lineId, std::function<void(bool)> done) override;
    void answer(const QString& id) override;
    void hangup(const QString& id) override;
    void answerEnding(const QString& id, const QString& endingId) override;
    void setHeld(const QString& id, bool held) override;
    void setMuted(const QString& id, bool muted) override;
    void swap() override;
    void holdOthers(const QString& keepId = {}) override;
    void transfer(const QString& id, const QString& target) override;
    void sendDtmf(const QString& id, const QString& tones) override;
    void dismissEnded(const QString& id) override;
    void continueCall(const QString& dialTarget, const std::optional<QString>& name, const QString& number,
        const QDateTime& startedAt, std::function<void(bool)> done) override;
    QDateTime expectRoom(const QString& callerKey) override;
    bool canCall() const override;
    std::optional<NewCallBlock> newCallBlock() const override;
    bool answeredElsewhere(const QString& id) const override { return m_answeredElsewhere.contains(id); }
    void liveStats(const QString& id, std::function<void(std::optional<CallStats>)> done) override;
    void audioStats(const QString& id, std::function<void(std::optional<AudioBytes>)> done) override;

    void networkChanged() override;
    void updateAccounts(const QList<SipAccount>& accounts) override;
    // One watchdog step (also run by its timer).
    void tick();

    // The settings a line's user agent starts with.
    static UaSettings agentSettings(const SipAccount& account);

private:
    struct Line {
        SipAccount account;
        std::unique_ptr<LineAgent> agent;
        TransportStatus transport = TransportStatus::disconnected;
        RegistrationStatus registration = RegistrationStatus::unregistered;
        std::optional<QString> error;
        bool recoverMedia = false; // live calls move their media once the transport is back
    };
    struct LiveCall {
        QPointer<AgentCall> call;
        std::shared_ptr<Line> line;
    };
    struct ContinueRecord {
        std::optional<QString> name;
        QString number;
        QDateTime startedAt;
        std::shared_ptr<state::Timer> expiry;
    };
    struct AudioWatch {
        std::shared_ptr<state::Timer> timer;
        qint64 lastReceived = -1;
        int silentMs = 0;
        bool reported = false;
    };
    struct Unregistering {
        QList<std::weak_ptr<Line>> pending;
        std::function<void()> finish;
    };
    struct Request {
        bool connect = false;
        QList<SipAccount> accounts;
        QList<std::function<void()>> done;
    };

    // lines (call_engine_lines.cpp)
    void request(Request r);
    void runNext();
    void doConnect(const QList<SipAccount>& accounts);
    void doDisconnect(std::function<void()> done);
    void unregisterNext(const std::shared_ptr<Unregistering>& u);
    void startWatchdog();
    void stopLines();
    void onRegistration(Line* line, const RegistrationEvent& event);
    void onTransport(Line* line, const TransportEvent& event);
    void recompute(const std::optional<QString>& error);
    void publish(const SipStatus& s);
    void recoverCalls(Line* line);
    std::shared_ptr<Line> lineById(int id) const;

    // calls (call_engine_calls.cpp)
    void onCallState(const std::shared_ptr<Line>& line, AgentCall* call, const CallEvent& event);
    void initiate(const std::shared_ptr<Line>& line, AgentCall* call);
    void ended(AgentCall* call, const CallEvent& event);
    void endLocally(const QString& id, const QString& reason);
    void scheduleRemoval(const QString& id, std::chrono::milliseconds delay);
    void updateIdentity(const QString& id, const QStringList& asserted);
    bool busy() const;
    CallInfo* info(const QString& id);
    const CallInfo* info(const QString& id) const;
    void update(const QString& id, const CallInfo::Changes& change);
    void emitCalls();
    void say(const QString& line);

    // operations (call_engine_ops.cpp)
    AgentCall* liveCall(const QString& id) const;
    void markTransfer(const QString& id, const QString& target, TransferStatus status);
    // A hold or resume asked for while another re-offer was under way runs once that one is
    // through; true when it started.
    bool holdAgain(const QString& id);
    void holdNotice(bool held);
    void startAudioWatch(const QString& id);
    void audioTick(const QString& id);
    void placeCall(const QString& number, std::optional<int> lineId, std::function<void(bool)> done);

    EngineDeps m_deps;
    SipStatus m_status;
    QList<std::shared_ptr<Line>> m_lines;
    QList<SipAccount> m_accounts;
    std::shared_ptr<state::Timer> m_watchdog;
    std::shared_ptr<state::Timer> m_disconnectLimit;
    QString m_signature;
    QDateTime m_lastConnect;
    int m_reconnects = 0;
    bool m_running = false; // a disconnect is under way
    QList<Request> m_queue;
    bool m_disposed = false;

    QList<CallInfo> m_infos; // in the order the calls became known
    QHash<QString, LiveCall> m_live;
    QHash<QString, QElapsedTimer> m_answering; // since the user answered, until the answer went out
    QSet<QString> m_endingHere;
    QString m_focused;
    QHash<QString, QDateTime> m_talkingSince;
    QSet<QString> m_answeredElsewhere;
    QHash<QString, ContinueRecord> m_continues;
    QHash<QString, QDateTime> m_expectedRooms;
    QHash<QString, AudioWatch> m_audioWatches;
    QHash<QString, std::shared_ptr<state::Timer>> m_removals;
    QHash<QString, std::shared_ptr<state::Timer>> m_transferLimits;
    QHash<QString, bool> m_heldWish;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kivo::sip
