#pragma once
// The call engine inside the state container: the one engine, its status and calls as
// watchable values, the shown call and the others, the call notice and the engine log.
// Screens read calls through these, never through the engine's signals.
#include "core/sip/line_agent.h"
#include "core/sip/sip_service.h"
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace kivo::media {
class MediaEngine;
}

namespace kivo::sip {

// The media engine of the calls (its devices are chosen by the settings).
extern const state::Provider<std::shared_ptr<media::MediaEngine>> mediaEngineProvider;
// How the engine makes a line's user agent; tests override it with fakes.
extern const state::Provider<LineAgentFactory> lineAgentFactoryProvider;
// The one engine, made once for the container; disposed with it.
extern const state::Provider<std::shared_ptr<SipService>> sipServiceProvider;

// The engine's latest status: its current status first, then every change.
class SipStatusWatch : public state::Notifier<SipStatus> {
public:
    SipStatus build(state::Ref& ref) override;
};
extern const state::NotifierProvider<SipStatusWatch> sipStatusProvider;

// The engine's call list, the shown call first: its current list, then every change.
class CallsWatch : public state::Notifier<QList<CallInfo>> {
public:
    QList<CallInfo> build(state::Ref& ref) override;
};
extern const state::NotifierProvider<CallsWatch> callsProvider;
// The call the screens treat as the current one; none without calls.
extern const state::Provider<std::optional<CallInfo>> currentCallProvider;
// The other calls that have not ended.
extern const state::Provider<QList<CallInfo>> otherCallsProvider;

// The engine's own notices are English; the app puts them into the interface's language through
// this seam (without it, as in tests and tools, they stay as they are).
using NoticeWords = std::function<QString(const QString&)>;
extern const state::Provider<NoticeWords> noticeWordsProvider;

// A short notice over the call screens, shown for 4 s.
class CallNotice : public state::Notifier<std::optional<QString>> {
public:
    static constexpr std::chrono::milliseconds shownFor{4000};
    std::optional<QString> build(state::Ref& ref) override;
    // `text` is already translated.
    void show(const QString& text);

private:
    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<state::Timer> m_clear;
};
extern const state::NotifierProvider<CallNotice> callNoticeProvider;

// The engine's log as the settings' connection page shows it: the last 200 lines, oldest first,
// each "HH:MM:SS  <sentence>", collected from the first read on.
class SipLog : public state::Notifier<QStringList> {
public:
    static constexpr int kept = 200;
    QStringList build(state::Ref& ref) override;
    void add(const QString& line);

private:
    std::shared_ptr<state::Clock> m_clock;
};
extern const state::NotifierProvider<SipLog> sipLogProvider;

// An engine with no lines: it never registers and has no calls. Tests derive their fakes from it.
class IdleSipService : public SipService {
public:
    using SipService::SipService;
    void connect(const QList<SipAccount>& accounts) override;
    void disconnect(std::function<void()> done) override;
    void updateAccounts(const QList<SipAccount>& accounts) override;
    void networkChanged() override { ++networkChanges; }
    SipStatus lastStatus() const override { return m_status; }
    const QList<SipAccount>& accounts() const { return m_accounts; }

    QList<CallInfo> currentCalls() const override { return m_calls; }
    void call(const QString&, std::optional<int>, std::function<void(bool)> done) override;
    void answer(const QString&) override {}
    void hangup(const QString&) override {}
    void answerEnding(const QString&, const QString&) override {}
    void setHeld(const QString&, bool) override {}
    void setMuted(const QString&, bool) override {}
    void swap() override {}
    void holdOthers(const QString& = {}) override {}
    void transfer(const QString&, const QString&) override {}
    void sendDtmf(const QString&, const QString&) override {}
    void dismissEnded(const QString&) override {}
    void continueCall(const QString&, const std::optional<QString>&, const QString&, const QDateTime&,
        std::function<void(bool)> done) override;
    QDateTime expectRoom(const QString&) override { return {}; }
    bool canCall() const override { return false; }
    std::optional<NewCallBlock> newCallBlock() const override { return std::nullopt; }
    bool answeredElsewhere(const QString&) const override { return false; }
    void liveStats(const QString&, std::function<void(std::optional<CallStats>)> done) override;
    void audioStats(const QString&, std::function<void(std::optional<AudioBytes>)> done) override;

    int connects = 0;
    int disconnects = 0;
    int updates = 0;
    int networkChanges = 0;

protected:
    void publish(const SipStatus& s);
    void publishCalls(const QList<CallInfo>& calls);

private:
    QList<SipAccount> m_accounts;
    SipStatus m_status;
    QList<CallInfo> m_calls;
};

} // namespace kivo::sip
