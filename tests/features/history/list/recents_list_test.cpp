// The Calls list against the local Kivo server with a generated history of 300 calls in pages
// of 20: paging to the end, a narrowed list that fills itself, a view whose end shows, the empty
// and failed states and the reload on a "calls" event.
#include "features/history/list/recents_list.h"
#include "features/history/list/recents_model.h"

#include "../../../core/data/provider_test_support.h"
#include "core/data/history_providers.h"
#include "../history_server.h"
#include "../view_of_the_list.h"
#include "wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace kivo;
using namespace kivo::history;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;
using kivo::history::test::ViewOfTheList;

namespace {

constexpr int historySize = 300;
constexpr int pageSize = 20;

// Call i (0 newest) comes from its own number, one minute apart; every `missedEvery`-th is
// missed, every 50th went out.
QJsonArray history(int count, int missedEvery)
{
    QJsonArray calls;
    for (int i = 0; i < count; ++i) {
        const bool missed = i % missedEvery == missedEvery - 1;
        const bool out = i % 50 == 8;
        QJsonObject c{{"id", u"1765%1.%2"_s.arg(100000 + i).arg(i)}, {"startedAt", u"now-%1"_s.arg(60 * (i + 1))},
            {"duration", missed ? 0 : 30}, {"direction", out ? "outbound" : "inbound"},
            {"callerNumber", out ? u"101"_s : u"0912%1"_s.arg(1000000 + i)},
            {"destinationNumber", out ? u"0912%1"_s.arg(1000000 + i) : u"101"_s}, {"rungExtensions", QJsonArray{"101"}},
            {"disposition", missed ? "NO ANSWER" : "ANSWERED"}, {"outcome", missed ? "NO ANSWER" : "ANSWERED"}};
        if (!missed && !out)
            c.insert("answeredBy", QJsonArray{QJsonObject{{"extension", "101"}, {"name", "Sara"}}});
        calls.append(c);
    }
    return calls;
}

// A server of its own per test: the histories differ.
class RecentsListTest : public ::testing::Test {
protected:
    void startWith(const QJsonArray& calls)
    {
        ASSERT_TRUE(m_dir.isValid());
        bool started = false;
        m_server = history::test::historyServer(m_dir, calls, pageSize, &started);
        ASSERT_TRUE(started) << m_server->failure().toStdString();
        f.signIn(m_server->address(), m_server->signIn(u"sara"_s, u"sara-pass"_s));
    }
    qsizetype historyRequests() { return m_server->requests(u"/api/phone/history"_s).size(); }
    // The list once its history is neither loading its first page nor a further one.
    const RecentsSnapshot& settled(RecentsList& list)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return f.c.read(data::historyProvider).settled() && !list.snapshot().loadingPage
                && list.snapshot().shown != widgets::ListState::Loading;
        }, 10000));
        return list.snapshot();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<KivoServerProcess> m_server;
    ProviderFixture f;
    int changes = 0;
};

TEST_F(RecentsListTest, PagesToTheEndOfTheHistory)
{
    startWith(history(historySize, 10));
    RecentsList list(f.c, [this] { ++changes; });
    ASSERT_EQ(settled(list).shown, widgets::ListState::Rows);
    EXPECT_EQ(list.snapshot().calls.size(), pageSize);
    EXPECT_EQ(list.snapshot().entries.size(), pageSize) << "every call has its own number";
    for (int page = 2; page <= historySize / pageSize; ++page) {
        list.loadMore();
        KIVO_WAIT_EQ(list.snapshot().pages, page);
        settled(list);
    }
    EXPECT_EQ(list.snapshot().calls.size(), historySize);
    EXPECT_FALSE(list.snapshot().moreToLoad);
    const auto asked = historyRequests();
    list.loadMore();
    f.c.flush();
    EXPECT_EQ(historyRequests(), asked) << "nothing after the end";
    EXPECT_FALSE(list.narrowed());
}

TEST_F(RecentsListTest, ANarrowedListFillsItself)
{
    const struct {
        const char* name;
        int missedEvery;
        int pages;         // loaded once the list stops by itself
        qsizetype matches; // missed calls then listed
    } cases[] = {
        {"until it holds 30 matches", 4, 6, 30},
        {"until the page limit", 25, narrowedPageLimit, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.reset();
        startWith(history(historySize, c.missedEvery));
        RecentsList list(f.c, [] {});
        ASSERT_EQ(settled(list).pages, 1);
        EXPECT_FALSE(list.narrowed());
        list.choose(CallFilter::missed, {});
        EXPECT_TRUE(list.narrowed());
        KIVO_WAIT_EQ(list.snapshot().pages, c.pages);
        settled(list);
        // A later marker through the same queue: a page the list asked for would be loading by then.
        bool marker = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { marker = true; }, Qt::QueuedConnection);
        KIVO_WAIT_FOR(marker);
        EXPECT_FALSE(list.snapshot().loadingPage) << "and stops there";
        EXPECT_EQ(list.snapshot().pages, c.pages);
        EXPECT_EQ(historyRequests(), c.pages);
        EXPECT_EQ(list.snapshot().matches, c.matches);
        EXPECT_EQ(list.snapshot().entries.size(), c.matches);
        f.signOut();
    }
}

// Once a narrowed list holds its first 30 matches, the older ones come as its end is scrolled
// into view, like an unnarrowed list's.
TEST_F(RecentsListTest, ANarrowedListPagesOnAsItsEndComesIntoView)
{
    startWith(history(historySize, 4)); // 75 missed calls
    RecentsList list(f.c, [] {});
    settled(list);
    list.choose(CallFilter::missed, {});
    KIVO_WAIT_EQ(list.snapshot().pages, 6);
    settled(list);
    ASSERT_EQ(list.snapshot().matches, narrowedMatchesWanted);
    while (list.snapshot().moreToLoad) {
        const int pages = list.snapshot().pages;
        list.showEnd(0); // the loading row is in view
        KIVO_WAIT_EQ(list.snapshot().pages, pages + 1);
        settled(list);
    }
    EXPECT_EQ(list.snapshot().pages, historySize / pageSize);
    EXPECT_EQ(list.snapshot().matches, historySize / 4);
    EXPECT_EQ(list.snapshot().entries.size(), historySize / 4);
    EXPECT_EQ(historyRequests(), historySize / pageSize) << "no page twice";
}

// A server that answers an empty page with a further offset: the list ends there, it does not
// ask again after every rebuild.
TEST_F(RecentsListTest, AnEmptyPageEndsTheList)
{
    startWith(history(30, 1000));
    for (const char* offset : {"20", "5"})
        m_server->script({{"path", "/api/phone/history"}, {"query", QJsonObject{{"offset", offset}}},
            {"json", QJsonObject{{"calls", QJsonArray{}}, {"nextOffset", 5}}}});
    ViewOfTheList view;
    view.height = 5000; // the end is always in view
    RecentsList list(f.c, [&view] { view.changed(); });
    view.rows = [&list] { return list.snapshot().entries.size(); };
    view.tell = [&list](qreal roomBelow) { list.showEnd(roomBelow); };
    KIVO_WAIT_EQ(list.snapshot().pages, 2); // the first page, then the empty one
    EXPECT_FALSE(list.snapshot().moreToLoad);
    for (int turn = 0; turn < 5; ++turn) { // markers: a request the list still asked would be out by then
        bool marker = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { marker = true; }, Qt::QueuedConnection);
        KIVO_WAIT_FOR(marker);
        f.c.flush();
    }
    EXPECT_EQ(historyRequests(), 2);
    EXPECT_EQ(list.snapshot().calls.size(), 20);
    EXPECT_EQ(list.snapshot().shown, widgets::ListState::Rows);
}

TEST_F(RecentsListTest, AViewWhoseEndShowsLoadsPagesUntilItIsFilled)
{
    const struct {
        const char* name;
        int calls;
        bool oneNumber; // every call from the same number: they merge into one row
        qreal viewHeight;
        int pages; // loaded once the list stops by itself
    } cases[] = {
        {"a page fills the view", 100, false, 600, 1},
        {"the first page leaves the end near", 100, false, 1000, 2},
        {"no page fills the view: to the end", 60, false, 5000, 3},
        // rows that merge move nothing the view would tell
        {"every page merges into the row shown", 60, true, 600, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.reset();
        QJsonArray calls = history(c.calls, 1000);
        if (c.oneNumber) {
            for (qsizetype i = 0; i < calls.size(); ++i) {
                QJsonObject call = calls[i].toObject();
                call["direction"] = "inbound";
                call["callerNumber"] = "09121112233";
                call["destinationNumber"] = "101";
                calls[i] = call;
            }
        }
        startWith(calls);
        ViewOfTheList view;
        view.height = c.viewHeight;
        // The view lays out on a later turn, by when it knows the list.
        RecentsList list(f.c, [&view] { view.changed(); });
        view.rows = [&list] { return list.snapshot().entries.size(); };
        view.tell = [&list](qreal roomBelow) { list.showEnd(roomBelow); };
        KIVO_WAIT_FOR(!list.snapshot().calls.isEmpty()); // signed in again: this history's first page
        KIVO_WAIT_EQ(list.snapshot().pages, c.pages);
        settled(list);
        // Later markers through the same queue: the view's report and a page it asked for
        // would be on their way by then.
        for (int turn = 0; turn < 3; ++turn) {
            bool marker = false;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { marker = true; }, Qt::QueuedConnection);
            KIVO_WAIT_FOR(marker);
        }
        EXPECT_FALSE(list.snapshot().loadingPage) << "and stops there";
        EXPECT_EQ(list.snapshot().pages, c.pages);
        EXPECT_EQ(historyRequests(), c.pages) << "no page twice";
        EXPECT_FALSE(view.changedWhileTelling) << "the rows changed inside the view's report of its end";
        if (c.oneNumber) {
            EXPECT_EQ(list.snapshot().entries.size(), 1) << "the calls merged";
        }
        f.signOut();
    }
}

TEST_F(RecentsListTest, ANarrowedListWithoutMatchesShowsLoadingUntilTheEnd)
{
    startWith(history(45, 1000)); // three pages, no missed call
    RecentsList list(f.c, [] {});
    settled(list);
    list.choose(CallFilter::missed, {});
    EXPECT_EQ(list.snapshot().shown, widgets::ListState::Rows) << "only the loading row while pages may match";
    KIVO_WAIT_EQ(list.snapshot().shown, widgets::ListState::NoMatch);
    EXPECT_EQ(list.snapshot().pages, 3);
    list.choose(CallFilter::all, {});
    EXPECT_EQ(list.snapshot().shown, widgets::ListState::Rows);
}

TEST_F(RecentsListTest, AFailedFirstPageThenAnEmptyHistory)
{
    startWith({});
    m_server->script({{"path", "/api/phone/history"}, {"status", 500}, {"json", QJsonObject{{"error", "History is down."}}},
        {"times", 1}});
    RecentsList list(f.c, [] {});
    KIVO_WAIT_EQ(list.snapshot().shown, widgets::ListState::Failed);
    EXPECT_EQ(list.snapshot().error, u"History is down."_s);

    list.reload(); // "Try again"
    KIVO_WAIT_EQ(list.snapshot().shown, widgets::ListState::Empty);
    // A narrowed empty history is still one without calls, not one without matches.
    list.choose(CallFilter::recorded, {});
    EXPECT_EQ(list.snapshot().shown, widgets::ListState::Empty);
}

TEST_F(RecentsListTest, ACallsEventReloadsOnce)
{
    startWith(history(30, 10));
    RecentsList list(f.c, [this] { ++changes; });
    settled(list);
    const auto asked = historyRequests();
    m_server->request("POST", u"/_control/history"_s, QJsonDocument(QJsonObject{
        {"id", "1769999999.1"}, {"startedAt", "now"}, {"direction", "inbound"}, {"callerNumber", "09350000000"},
        {"destinationNumber", "101"}, {"rungExtensions", QJsonArray{"101"}}, {"disposition", "NO ANSWER"}}).toJson());
    f.raise(u"calls"_s);
    KIVO_WAIT_EQ(list.snapshot().calls.value(0).call.number, u"09350000000"_s);
    settled(list);
    EXPECT_EQ(historyRequests(), asked + 1);
    EXPECT_EQ(list.snapshot().calls.size(), pageSize);
}

} // namespace

namespace {

// What a view of the list is told as pages arrive, wide or narrowed: their rows are added at the
// end, and the rows above stay; a reset would send the view back to its top.
TEST_F(RecentsListTest, PagesComeAsRowsAddedAtTheEnd)
{
    startWith(history(historySize, 3)); // 100 missed calls
    for (const bool narrowed : {false, true}) {
        SCOPED_TRACE(narrowed ? "narrowed" : "all calls");
        RecentsModel model(&f.c);
        KIVO_WAIT_FOR(model.rowCount() > 0 && !f.c.read(data::historyProvider).isLoading());
        if (narrowed) {
            model.choose(int(CallFilter::missed), {});
            KIVO_WAIT_FOR(model.rowCount() >= narrowedMatchesWanted && !f.c.read(data::historyProvider).isLoading());
        }
        QStringList ids;
        const auto idsNow = [&] {
            QStringList now;
            for (int row = 0; row < model.rowCount(); ++row)
                now << model.data(model.index(row), RecentsModel::CallIdRole).toString();
            return now;
        };
        ids = idsNow();
        int resets = 0;
        QList<std::pair<int, int>> added; // where rows came, and how many were there before
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
        QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, [&](const QModelIndex&, int first, int) {
            added << std::pair{first, model.rowCount()};
        });
        for (int page = 0; page < 3 && model.moreToLoad(); ++page) {
            const int before = model.rowCount();
            model.loadMore();
            KIVO_WAIT_FOR(model.rowCount() > before);
        }
        EXPECT_EQ(resets, 0);
        ASSERT_FALSE(added.isEmpty());
        for (const auto& [first, count] : added)
            EXPECT_EQ(first, count) << "rows come at the end";
        EXPECT_EQ(idsNow().mid(0, ids.size()), ids) << "the rows shown before stay where they were";
        f.signOut();
        f.signIn(m_server->address(), m_server->signIn(u"sara"_s, u"sara-pass"_s));
    }
}

} // namespace
