// The caller page against the local Kivo server with 120 calls of one caller in pages of 20:
// opened on an old call, the history pages back until that call is loaded and asks for its
// row; a shown history whose end is in view loads older pages by itself; the activity strip and
// the day picker's marks are the days of the caller's calls.
#include "features/history/caller/caller_page_model.h"

#include "../../../core/data/provider_test_support.h"
#include "core/data/history_providers.h"
#include "../history_server.h"
#include "../view_of_the_list.h"
#include "wait.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace kivo::history::test;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int callCount = 120;
constexpr int pageSize = 20;
constexpr int hoursApart = 5; // 120 calls over 25 days: all inside the 28-day strip
const QString number = u"09121234567"_s;

QString idOf(int i) { return u"1765%1.%2"_s.arg(200000 + i).arg(i); }
qint64 secondsAgo(int i) { return 3600LL * hoursApart * i + 600; }

// Call i (0 newest) with the caller; every 4th missed; every 7th written the international way.
// Between them, calls with others that the server's search leaves out.
QJsonArray history()
{
    QJsonArray calls;
    for (int i = 0; i < callCount; ++i) {
        const bool missed = i % 4 == 3;
        const QString from = i % 7 == 6 ? u"+98 912 123 4567"_s : number;
        QJsonObject c{{"id", idOf(i)}, {"startedAt", u"now-%1"_s.arg(secondsAgo(i))}, {"duration", missed ? 0 : 45},
            {"direction", "inbound"}, {"callerNumber", from}, {"destinationNumber", "101"},
            {"rungExtensions", QJsonArray{"101"}}, {"disposition", missed ? "NO ANSWER" : "ANSWERED"},
            {"outcome", missed ? "NO ANSWER" : "ANSWERED"}};
        if (!missed)
            c.insert("answeredBy", QJsonArray{QJsonObject{{"extension", "101"}, {"name", "Sara"}}});
        calls.append(c);
        calls.append(QJsonObject{{"id", u"other.%1"_s.arg(i)}, {"startedAt", u"now-%1"_s.arg(secondsAgo(i) + 60)},
            {"duration", 30}, {"direction", "inbound"}, {"callerNumber", "09350000000"}, {"destinationNumber", "101"},
            {"disposition", "ANSWERED"}, {"outcome", "ANSWERED"}});
    }
    return calls;
}

class CallerPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        bool started = false;
        m_server = historyServer(m_dir, history(), pageSize, &started);
        ASSERT_TRUE(started) << m_server->failure().toStdString();
        // The app's today is the server's.
        m_clock = std::make_shared<state::FakeClock>(m_server->now().toLocalTime());
        f.c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(m_clock)));
        f.signIn(m_server->address(), m_server->signIn(u"sara"_s, u"sara-pass"_s));
    }
    qsizetype historyRequests() { return m_server->requests(u"/api/phone/history"_s).size(); }
    // The start of call i as the server wrote it.
    QDateTime startOf(int i) { return m_server->now().addSecs(-secondsAgo(i)); }

    QTemporaryDir m_dir;
    std::unique_ptr<KivoServerProcess> m_server;
    std::shared_ptr<state::FakeClock> m_clock;
    ProviderFixture f;
};

QString rowId(CallerPageModel& page, int row)
{
    return page.historyRows()->index(row, 0).data(CallerHistoryRows::EntryRole).toMap().value(u"id"_s).toString();
}

TEST_F(CallerPageTest, TheFocusedCallIsFoundByPagingAndRevealed)
{
    const int focusIndex = 101; // on the sixth page
    api::CallRecord focus;
    focus.id = idOf(focusIndex);
    focus.number = number;
    focus.direction = api::CallRecordDirection::inbound;
    focus.startedAt = startOf(focusIndex);
    focus.answered = true;

    CallerPageModel page(&f.c);
    page.setTarget(QVariant::fromValue(CallerTarget{std::nullopt, number, u"Reza"_s, true, focus, focus.id}));
    KIVO_WAIT_EQ(page.listState(), widgets::ListState::Rows);
    EXPECT_EQ(historyRequests(), 1);
    EXPECT_EQ(page.calls().size(), pageSize) << "the server answers this number's calls only";
    EXPECT_EQ(page.historyCount(), u"20+"_s);
    EXPECT_EQ(page.summary(), u"20+ calls · 5 missed · 11 min 15 sec talked"_s);
    ASSERT_EQ(page.recent().size(), 3);
    EXPECT_EQ(page.recent()[0].toMap()[u"id"_s].toString(), focus.id) << "the focused call leads the recent calls";
    EXPECT_TRUE(page.recent()[0].toMap()[u"focused"_s].toBool());
    EXPECT_EQ(page.recent()[1].toMap()[u"id"_s].toString(), idOf(0));
    QSet<QDate> firstDays;
    for (int i = 0; i < pageSize; ++i)
        firstDays.insert(startOf(i).toLocalTime().date());
    EXPECT_EQ(page.historyRows()->rowCount(), pageSize + firstDays.size()) << "the first page's calls under their days";

    QSignalSpy reveal(&page, &CallerPageModel::revealRequested);
    page.openHistory();
    EXPECT_TRUE(page.showingHistory());
    KIVO_WAIT_EQ(reveal.count(), 1);
    EXPECT_EQ(historyRequests(), 6) << "pages up to the focused call's, no further";
    EXPECT_FALSE(page.more());
    EXPECT_EQ(page.calls().size(), callCount);
    EXPECT_EQ(page.historyCount(), u"120"_s);
    const int row = reveal.first().at(0).toInt();
    EXPECT_EQ(rowId(page, row), focus.id);
    EXPECT_DOUBLE_EQ(reveal.first().at(1).toDouble(), 0.35);
    EXPECT_TRUE(reveal.first().at(2).toBool()) << "a row already in view stays where it is";
    EXPECT_TRUE(page.historyRows()->index(row, 0).data(CallerHistoryRows::EntryRole).toMap()[u"focused"_s].toBool());

    // Opening it again finds the call loaded: no further request.
    reveal.clear();
    page.showHistory(false);
    page.openHistory();
    KIVO_WAIT_EQ(reveal.count(), 1);
    EXPECT_EQ(historyRequests(), 6);
}

// A caller who gave no number: the server's search by number finds none of their calls, yet the
// page shows the call it was opened on, and its count and empty text say so too.
TEST_F(CallerPageTest, ACallerWithoutANumberCountsTheCallThePageShows)
{
    api::CallRecord anonymous;
    anonymous.id = u"1765300000.1"_s;
    anonymous.number = u"Anonymous"_s;
    anonymous.direction = api::CallRecordDirection::inbound;
    anonymous.startedAt = startOf(0).addSecs(120);

    CallerPageModel page(&f.c);
    page.setTarget(QVariant::fromValue(CallerTarget{std::nullopt, anonymous.number, {}, false, anonymous, anonymous.id}));
    KIVO_WAIT_EQ(page.listState(), widgets::ListState::Rows);
    ASSERT_EQ(page.recent().size(), 1);
    EXPECT_EQ(page.recent()[0].toMap()[u"id"_s].toString(), anonymous.id);
    EXPECT_EQ(page.historyCount(), u"1"_s);
    EXPECT_TRUE(page.summary().startsWith(u"1 call"_s)) << page.summary().toStdString();
}

TEST_F(CallerPageTest, AShownHistoryWhoseEndIsInViewLoadsOlderPages)
{
    ViewOfTheList view;
    CallerPageModel page(&f.c);
    QObject::connect(&page, &CallerPageModel::changed, &view.alive, [&view] { view.changed(); });
    view.rows = [&page] { return qsizetype(page.historyRows()->rowCount()); };
    view.tell = [&page](qreal roomBelow) { page.showEnd(roomBelow); };
    // Pages asked for once the page has stopped by itself.
    auto settled = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.loadingPage(); }, 10000));
        // Later markers through the same queue: the view's report and a page it asked for
        // would be on their way by then.
        for (int turn = 0; turn < 3; ++turn) {
            bool marker = false;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { marker = true; }, Qt::QueuedConnection);
            EXPECT_TRUE(QTest::qWaitFor([&] { return marker; }, 10000));
        }
        EXPECT_FALSE(page.loadingPage());
        return historyRequests();
    };

    // A tall window, but the overview is shown: its history's end asks for nothing.
    view.height = 100000;
    page.open(number, number, false);
    KIVO_WAIT_EQ(page.listState(), widgets::ListState::Rows);
    EXPECT_EQ(settled(), 1);

    // The history in a window that its first page fills.
    view.height = 600;
    view.changed();
    page.showHistory(true);
    EXPECT_EQ(settled(), 1);
    EXPECT_TRUE(page.more());

    // The window grows past the rows: page after page, to the end and no page twice.
    view.height = 100000;
    view.changed();
    KIVO_WAIT_FOR(!page.more());
    EXPECT_EQ(settled(), callCount / pageSize);
    EXPECT_EQ(page.calls().size(), callCount);
    EXPECT_FALSE(view.changedWhileTelling) << "the rows changed inside the view's report of its end";
}

TEST_F(CallerPageTest, TheDayMarksAreTheCallsDays)
{
    CallerPageModel page(&f.c);
    page.open(number, number, false);
    KIVO_WAIT_EQ(page.listState(), widgets::ListState::Rows);

    // The day picker asks for the month of the oldest call: the page loads back to it.
    const QDate oldest = startOf(callCount - 1).toLocalTime().date();
    QJSEngine js;
    js.newQObject(&page);
    QJSEngine::setObjectOwnership(&page, QJSEngine::CppOwnership);
    const QJSValue receive = js.evaluate(u"(function (days) { answer = days })"_s);
    page.monthMarks(QDateTime(QDate(oldest.year(), oldest.month(), 1), QTime(0, 0)), receive);
    KIVO_WAIT_FOR(!js.globalObject().property(u"answer"_s).isUndefined());
    const QJSValue marks = js.globalObject().property(u"answer"_s);
    ASSERT_TRUE(marks.isArray()) << "the marks are known once the month is loaded";
    EXPECT_FALSE(page.more()) << "the oldest call's month is the history's end";

    QSet<qint64> expected;
    QMap<QDate, int> perDay;
    for (int i = 0; i < callCount; ++i) {
        const QDate day = startOf(i).toLocalTime().date();
        expected.insert(QDate(1970, 1, 1).daysTo(day));
        ++perDay[day];
    }
    QSet<qint64> got;
    for (int i = 0; i < marks.property(u"length"_s).toInt(); ++i)
        got.insert(qint64(marks.property(quint32(i)).toNumber()));
    EXPECT_EQ(got, expected);

    // The strip: every day of the last 28 with the caller's calls, and no others.
    const QVariantList strip = page.strip();
    ASSERT_EQ(strip.size(), 28);
    const QDate today = m_clock->now().date();
    for (int i = 0; i < 28; ++i) {
        const QDate day = today.addDays(i - 27);
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(strip[i].toMap()[u"day"_s].toLongLong()).date(), day);
        EXPECT_EQ(strip[i].toMap()[u"calls"_s].toInt(), perDay.value(day));
    }
    // And the history's headings are those days, newest first.
    QList<QDate> headings;
    for (const QDate& d : perDay.keys())
        headings.prepend(d);
    EXPECT_EQ(static_cast<CallerHistoryRows*>(page.historyRows())->days(), headings);
}

} // namespace
