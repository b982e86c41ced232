/*
 * Builds the call engine from its parts and turns its signals into container state. The media
 * engine goes into the line agent factory, which goes into the CallEngine together with the clock.
 * The notifiers connect to the service's signals, begin with its current value or an empty one,
 * and pass changes on through setState; the current and other calls are derived from the call
 * list. IdleSipService is an engine without lines that counts requests and answers callbacks on
 * the next turn.
 */
#include "sip_providers.h"

#include "sip_log.h"
#include "test_media.h"

#include "call_engine.h"
#include "core/sip/media/media_engine.h"
#include "ua_line_agent.h"
#include "core/state/next_turn.h"


namespace kivo::sip {

const state::Provider<std::shared_ptr<media::MediaEngine>> mediaEngineProvider("mediaEngine", [](state::Ref&) {
    const TestMedia test = parseTestMedia(qEnvironmentVariable("KIVO_TEST_MEDIA"));
    if (!test.error.isEmpty())
        qCWarning(sipLog, "KIVO_TEST_MEDIA ignored: %s", qPrintable(test.error));
    if (test.options)
        qCWarning(sipLog, "calls use test media (KIVO_TEST_MEDIA)");
    // A setting that failed to parse carries no options, so after the warning the engine gets the
    // ordinary defaults.
    return std::make_shared<media::MediaEngine>(test.options.value_or(media::EngineOptions{}));
});

const state::Provider<LineAgentFactory> lineAgentFactoryProvider("lineAgentFactory", [](state::Ref& ref) {
    return uaLineAgents(ref.read(mediaEngineProvider));
});

const state::Provider<std::shared_ptr<SipService>> sipServiceProvider("sipService", [](state::Ref& ref) {
    EngineDeps deps;
    deps.clock = ref.read(state::clockProvider);
    deps.makeAgent = ref.read(lineAgentFactoryProvider);
    auto engine = std::make_shared<CallEngine>(std::move(deps));
    // The callback holds the engine weakly, so waiting for disposal does not keep it alive.
    ref.onDispose([weak = std::weak_ptr<CallEngine>(engine)] {
        if (auto e = weak.lock())
            e->dispose();
    });
    return std::shared_ptr<SipService>(engine);
});

// ---- status and calls

SipStatus SipStatusWatch::build(state::Ref& ref)
{
    std::shared_ptr<SipService> service = ref.watch(sipServiceProvider);
    std::weak_ptr<bool> alive = this->alive();
    // The connection's context is the service, so Qt would not drop it when this notifier goes:
    // the `alive` check guards the captured `this`, and onDispose ends the connection.
    auto conn = QObject::connect(service.get(), &SipService::status, service.get(), [this, alive](const SipStatus& s) {
        if (!alive.expired())
            setState(s);
    });
    ref.onDispose([conn] { QObject::disconnect(conn); });
    return service->lastStatus();
}

const state::NotifierProvider<SipStatusWatch> sipStatusProvider("sipStatus");

QList<CallInfo> CallsWatch::build(state::Ref& ref)
{
    std::shared_ptr<SipService> service = ref.watch(sipServiceProvider);
    std::weak_ptr<bool> alive = this->alive();
    auto conn = QObject::connect(service.get(), &SipService::calls, service.get(), [this, alive](const QList<CallInfo>& calls) {
        if (!alive.expired())
            setState(calls);
    });
    ref.onDispose([conn] { QObject::disconnect(conn); });
    // The signal reports changes, so the list that already exists is returned as the first state.
    return service->currentCalls();
}

const state::NotifierProvider<CallsWatch> callsProvider("calls");

const state::Provider<std::optional<CallInfo>> currentCallProvider("currentCall", [](state::Ref& ref) {
    const QList<CallInfo> calls = ref.watch(callsProvider);
    return calls.isEmpty() ? std::nullopt : std::optional<CallInfo>(calls.first());
});

const state::Provider<QList<CallInfo>> otherCallsProvider("otherCalls", [](state::Ref& ref) {
    QList<CallInfo> calls = ref.watch(callsProvider);
    // The shown call comes off before ended ones are filtered: ended A, active B, ended C leaves
    // B. Filtering first would make B the first and drop it.
    if (!calls.isEmpty())
        calls.removeFirst();
    calls.removeIf([](const CallInfo& c) { return c.isEnded(); });
    return calls;
});

// ---- the call notice

const state::Provider<NoticeWords> noticeWordsProvider("noticeWords", [](state::Ref&) {
    return NoticeWords([](const QString& text) { return text; });
});

std::optional<QString> CallNotice::build(state::Ref& ref)
{
    m_clock = ref.read(state::clockProvider);
    // The engine's own notices (a hold that did not happen) show here too.
    std::shared_ptr<SipService> service = ref.read(sipServiceProvider);
    std::weak_ptr<bool> alive = this->alive();
    const NoticeWords words = ref.read(noticeWordsProvider);
    auto conn = QObject::connect(service.get(), &SipService::notice, service.get(), [this, alive, words](const QString& text) {
        if (!alive.expired())
            show(words(text));
    });
    ref.onDispose([this, conn] {
        QObject::disconnect(conn);
        m_clear.reset();
    });
    return std::nullopt;
}

void CallNotice::show(const QString& text)
{
    // The old timer is let go before the new one starts: with notices at 0 s and 3 s, the second
    // stays until 7 s instead of being cleared at 4 s.
    m_clear.reset();
    setState(text);
    std::weak_ptr<bool> alive = this->alive();
    m_clear = m_clock->after(shownFor, [this, alive] {
        if (!alive.expired())
            setState(std::nullopt);
    });
}

const state::NotifierProvider<CallNotice> callNoticeProvider("callNotice");

// ---- the engine log

QStringList SipLog::build(state::Ref& ref)
{
    m_clock = ref.read(state::clockProvider);
    std::shared_ptr<SipService> service = ref.read(sipServiceProvider);
    std::weak_ptr<bool> alive = this->alive();
    auto conn = QObject::connect(service.get(), &SipService::log, service.get(), [this, alive](const QString& line) {
        if (!alive.expired())
            add(line);
    });
    ref.onDispose([conn] { QObject::disconnect(conn); });
    return {};
}

void SipLog::add(const QString& line)
{
    QStringList lines = state();
    lines << m_clock->now().toLocalTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + line;
    // At 201 lines, mid(1) drops the oldest and leaves 200.
    if (lines.size() > kept)
        lines = lines.mid(lines.size() - kept);
    setState(lines);
}

const state::NotifierProvider<SipLog> sipLogProvider("sipLog");

// ---- the idle engine

void IdleSipService::connect(const QList<SipAccount>& accounts)
{
    ++connects;
    m_accounts = accounts;
}

void IdleSipService::updateAccounts(const QList<SipAccount>& accounts)
{
    ++updates;
    // An empty account list counts as not connected: the new accounts are dropped, though the
    // attempt is still counted.
    if (!m_accounts.isEmpty())
        m_accounts = accounts;
}

void IdleSipService::disconnect(std::function<void()> done)
{
    ++disconnects;
    m_accounts.clear();
    publish(SipStatus{});
    // The cleared status goes out first; `done` runs a turn later, after this call has returned.
    state::deferToNextTurn(this, [done] {
        if (done)
            done();
    });
}

void IdleSipService::call(const QString&, std::optional<int>, std::function<void(bool)> done)
{
    // Without lines the answer is false, given on the next turn so that the caller is not
    // re-entered.
    state::deferToNextTurn(this, [done] {
        if (done)
            done(false);
    });
}

void IdleSipService::continueCall(const QString& dialTarget, const std::optional<QString>&, const QString&,
    const QDateTime&, std::function<void(bool)> done)
{
    call(dialTarget, std::nullopt, std::move(done));
}

void IdleSipService::liveStats(const QString&, std::function<void(std::optional<CallStats>)> done)
{
    state::deferToNextTurn(this, [done] { done(std::nullopt); });
}

void IdleSipService::audioStats(const QString&, std::function<void(std::optional<AudioBytes>)> done)
{
    state::deferToNextTurn(this, [done] { done(std::nullopt); });
}

void IdleSipService::publish(const SipStatus& s)
{
    // Stored before the signal, so a slot that asks lastStatus() gets the value it was just told.
    m_status = s;
    Q_EMIT status(s);
}

void IdleSipService::publishCalls(const QList<CallInfo>& calls)
{
    m_calls = calls;
    // The parameter hides the signal of the same name, hence `this->`.
    Q_EMIT this->calls(calls);
}

} // namespace kivo::sip
