#pragma once
// The call history as the screens see it: the user's whole history and each caller's, paged;
// the history search with its typing pause; the lookup of one call by its call ID; and the
// count of missed calls not yet seen.
//
//   auto sub = container.listen(historyProvider, [](const HistoryValue& v) { show(v.settled()); });
//   container.notifier(historyProvider).loadMore();
//   container.read(callerHistoryProvider(u"+98 912 123 4567"_s));
#include "core/api/history_page.h"
#include "core/api/kivo_api.h"
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kivo::data {

using HistoryValue = state::AsyncValue<api::HistoryPage>;

// What both histories share: the first page on build, further pages on request, and a pause
// of 5 s after a page failed to load.
class PagedHistory : public state::Notifier<HistoryValue> {
public:
    // Fetches and appends the next page. Does nothing without a page, at the end of the
    // history, while a page is loading, or within 5 s of a failed page. Never fails: a failure
    // only stops the list from growing for a while. `done` runs when it is over.
    void loadMore(std::function<void()> done = {});

protected:
    // The `number` of every request of this history; none: the user's whole history.
    virtual std::optional<QString> searchKey() const = 0;
    // The value after the first page arrived; `before` is the data this one replaces.
    virtual api::HistoryPage firstPage(const api::HistoryPageResult& fetched, const api::HistoryPage* before) const;

    // The build both share: the signed-out page, or the first page fetched.
    HistoryValue buildFrom(state::Ref& ref);

private:
    std::shared_ptr<api::KivoApi> m_client;
    QSet<QString> m_own;
    std::shared_ptr<state::Clock> m_clock;
    state::Liveness m_built; // the latest build; a page load begun under another is dropped
    std::optional<QDateTime> m_lastFailure;
    bool m_hasState = false;
};

class HistoryController : public PagedHistory {
public:
    // A first page that fails is fetched again (load_retry.h).
    HistoryValue build(state::Ref& ref) override;

protected:
    std::optional<QString> searchKey() const override { return std::nullopt; }
};

// The calls with one number (the family key). A reload keeps the pages the user had loaded.
class CallerHistory : public PagedHistory {
public:
    explicit CallerHistory(QString number)
        : m_number(std::move(number))
    {
    }
    HistoryValue build(state::Ref& ref) override;
    const QString& number() const { return m_number; }

protected:
    std::optional<QString> searchKey() const override { return api::callerSearchKey(m_number); }
    api::HistoryPage firstPage(const api::HistoryPageResult& fetched, const api::HistoryPage* before) const override;

private:
    QString m_number;
};

// Kept once read; reloads on "calls" and "connected".
extern const state::NotifierProvider<HistoryController> historyProvider;
// Per number, released when unwatched; reloads on "calls" and "connected".
extern const state::Family<QString, state::NotifierProvider<CallerHistory>> callerHistoryProvider;
// Per search text, released when unwatched: the first page of calls matching the text, after
// 350 ms without a new text; texts of 2 characters or fewer find nothing.
extern const state::Family<QString, state::AsyncProvider<QList<api::CallRecord>>> historySearchProvider;
// Per call ID, released when unwatched: that call, or none.
extern const state::Family<QString, state::AsyncProvider<std::optional<api::CallRecord>>> callByIdProvider;
// Missed calls in the loaded history that started after the recents were last seen.
extern const state::Provider<int> unseenMissedProvider;

} // namespace kivo::data
