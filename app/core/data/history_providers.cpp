#include "history_providers.h"

#include "core/data/load_retry.h"

#include "core/data/kivo_topics.h"
#include "core/data/provider_support.h"
#include "core/l10n/preference_providers.h"
#include "core/session/session_providers.h"

#include <chrono>

namespace kivo::data {

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kPageRetryPause = 5s;
constexpr std::chrono::milliseconds kSearchPause = 350ms;

// What the histories ask the server with: its client and the user's own extensions. A
// refreshed profile is a new session, but as long as these stay the same the histories keep
// what they fetched.
struct HistorySource {
    std::shared_ptr<api::KivoApi> api;
    QSet<QString> own;
    bool operator==(const HistorySource& o) const { return api == o.api && own == o.own; }
};

const state::Provider<HistorySource> historySourceProvider("historySource", [](state::Ref& ref) {
    const session::SessionState s = ref.watch(session::sessionProvider);
    const std::optional<session::PhoneSession>* session = s.settled();
    if (!session || !*session || !(*session)->api)
        return HistorySource{};
    return HistorySource{(*session)->api, (*session)->ownExtensions()};
});

// The signed-in source, watched; none while signed out or without a client.
std::optional<HistorySource> watchSession(state::Ref& ref)
{
    HistorySource source = ref.watch(historySourceProvider);
    if (!source.api)
        return std::nullopt;
    return source;
}

const QStringList kHistoryTopics{QStringLiteral("calls"), QStringLiteral("connected")};

} // namespace

// ---------------------------------------------------------------- paging

namespace {

// The page after `offset`, as the answer names it. An answer without calls, or one that names
// an offset already asked for, would be asked for again and again, each time adding nothing: it
// ends the history instead.
std::optional<qint64> nextAfter(qint64 offset, const api::HistoryPageResult& fetched)
{
    if (fetched.calls.isEmpty() || !fetched.nextOffset || *fetched.nextOffset <= offset)
        return std::nullopt;
    return fetched.nextOffset;
}

} // namespace

api::HistoryPage PagedHistory::firstPage(const api::HistoryPageResult& fetched, const api::HistoryPage*) const
{
    return api::HistoryPage{fetched.calls, nextAfter(0, fetched), 1, false};
}

HistoryValue PagedHistory::buildFrom(state::Ref& ref)
{
    m_clock = ref.read(state::clockProvider);
    m_built = ref.liveness();
    // The value this build replaces; its page load, if one runs, will be dropped.
    std::optional<HistoryValue> before;
    if (m_hasState)
        before = state();
    m_hasState = true;

    const std::optional<HistorySource> session = watchSession(ref);
    if (!session) {
        m_client.reset();
        return HistoryValue::data(api::HistoryPage::signedOut());
    }
    m_client = session->api;
    m_own = session->own;
    const std::optional<QString> key = searchKey();
    if (key && key->isEmpty()) // an empty number may mean "every call" to a server
        return HistoryValue::data(api::HistoryPage::signedOut());
    reloadOn(ref, kHistoryTopics);

    std::optional<api::HistoryPage> kept;
    if (before && before->settled())
        kept = before->settled()->copyWith(false);
    const state::Liveness live = m_built;
    m_client->history(m_own, [this, live, kept](api::ApiResult<api::HistoryPageResult> r) {
        if (!live.valid())
            return;
        if (!r)
            return setState(state().failed(errorOf(r.error())));
        setState(HistoryValue::data(firstPage(r.value(), kept ? &*kept : nullptr)));
    }, api::HistoryQuery{0, key});

    if (!before)
        return HistoryValue::loading();
    // Still showing what was there, but not as loading a page: that load's answer is dropped.
    return kept ? HistoryValue::data(*kept).reloading() : before->reloading();
}

void PagedHistory::loadMore(std::function<void()> done)
{
    auto finish = [done] {
        if (done)
            done();
    };
    if (!m_hasState || !m_client)
        return finish();
    const HistoryValue current = state();
    const api::HistoryPage* page = current.settled();
    if (!page || !page->nextOffset || page->loading)
        return finish();
    if (m_lastFailure && m_lastFailure->msecsTo(m_clock->now()) < kPageRetryPause.count())
        return finish();

    const api::HistoryPage base = *page;
    setState(HistoryValue::data(base.copyWith(true)));
    const state::Liveness live = m_built;
    m_client->history(m_own, [this, live, base, finish](api::ApiResult<api::HistoryPageResult> r) {
        if (!live.valid()) // rebuilt meanwhile: the rebuilt page stays
            return finish();
        if (!r) {
            m_lastFailure = m_clock->now();
            setState(HistoryValue::data(base));
        } else {
            m_lastFailure.reset();
            setState(HistoryValue::data(api::HistoryPage{api::HistoryPage::joined(base.calls, r.value().calls),
                                                    nextAfter(*base.nextOffset, r.value()), base.page + 1, false}));
        }
        finish();
    }, api::HistoryQuery{*base.nextOffset, searchKey()});
}

// ---------------------------------------------------------------- one caller

HistoryValue CallerHistory::build(state::Ref& ref) { return buildFrom(ref); }

api::HistoryPage CallerHistory::firstPage(const api::HistoryPageResult& fetched, const api::HistoryPage* before) const
{
    // A reload keeps the depth the user had scrolled to, with the fresh page in front.
    if (before && before->page > 1)
        return api::HistoryPage{
            api::HistoryPage::joined(fetched.calls, before->calls), before->nextOffset, before->page, false};
    return PagedHistory::firstPage(fetched, before);
}

const state::NotifierProvider<HistoryController> historyProvider("history");

HistoryValue HistoryController::build(state::Ref& ref)
{
    retryFirstLoad(ref, historyProvider);
    return buildFrom(ref);
}

const state::Family<QString, state::NotifierProvider<CallerHistory>> callerHistoryProvider(
    "callerHistory", [](const QString& name, const QString& number) {
        return std::make_unique<state::NotifierProvider<CallerHistory>>(
            name + QLatin1Char('(') + number + QLatin1Char(')'), state::Dispose::Auto,
            [number] { return std::make_shared<CallerHistory>(number); });
    });

// ---------------------------------------------------------------- search and lookup

const state::Family<QString, state::AsyncProvider<QList<api::CallRecord>>> historySearchProvider =
    state::asyncFamily<QString, QList<api::CallRecord>>(
        "historySearch", [](state::Ref& ref, const QString& text, state::Resolver<QList<api::CallRecord>> done) {
            const std::optional<HistorySource> session = watchSession(ref);
            if (!session || text.size() <= 2)
                return done({});
            const std::shared_ptr<api::KivoApi> client = session->api;
            const QSet<QString> own = session->own;
            // Released during the pause (the text changed): the timer goes with it, nothing is fetched.
            auto timer = ref.read(state::clockProvider)->after(kSearchPause, [done, client, own, text] {
                if (done.stale())
                    return;
                client->history(own, [done](api::ApiResult<api::HistoryPageResult> r) {
                    if (!r)
                        return done.fail(errorOf(r.error()));
                    done(r.value().calls);
                }, api::HistoryQuery{0, text.right(10)});
            });
            ref.onDispose([timer] { timer->cancel(); });
        });

const state::Family<QString, state::AsyncProvider<std::optional<api::CallRecord>>> callByIdProvider =
    state::asyncFamily<QString, std::optional<api::CallRecord>>(
        "callById", [](state::Ref& ref, const QString& callId, state::Resolver<std::optional<api::CallRecord>> done) {
            const std::optional<HistorySource> session = watchSession(ref);
            if (!session)
                return done(std::nullopt);
            session->api->history(session->own, [done](api::ApiResult<api::HistoryPageResult> r) {
                if (!r)
                    return done.fail(errorOf(r.error()));
                done(r.value().calls.isEmpty() ? std::nullopt : std::optional(r.value().calls.first()));
            }, api::HistoryQuery{0, callId});
        });

// ---------------------------------------------------------------- badge

const state::Provider<int> unseenMissedProvider("unseenMissed", [](state::Ref& ref) {
    const HistoryValue history = ref.watch(historyProvider);
    const qint64 seenAt = ref.watch(l10n::recentsSeenProvider);
    const api::HistoryPage* page = history.settled();
    if (!page)
        return 0;
    int n = 0;
    for (const api::CallRecord& c : page->calls) {
        if (c.isMissed() && c.startedAt.toMSecsSinceEpoch() > seenAt)
            ++n;
    }
    return n;
});

} // namespace kivo::data
