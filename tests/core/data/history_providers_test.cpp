// The paged histories, the search and the call lookup against the local Kivo server, with a
// data file of ten calls in pages of two (seven of them with 0912 123 4567).
#include "core/data/history_providers.h"
#include "provider_test_support.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::api;
using namespace kivo::data;
using namespace kivo::testing;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Short ids of the loaded calls in list order. No value gives an empty list too, so tests that
// care check isData() as well.
QStringList ids(const HistoryValue& v)
{
    QStringList out;
    if (v.settled())
        for (const CallRecord& c : v.settled()->calls)
            out << c.id.section(u'.', 1); // "1765000003.3" → "3"
    return out;
}

// One server process serves the whole suite while each test gets its own `f`. What a test adds to
// the server or scripts there must be gone before the next, which the reset in SetUp is for.
class HistoryProviders : public ::testing::Test {
protected:
    // A failed start is only noted here; SetUp checks the note first, so each test fails with its
    // text before anything is asked of the server.
    static void SetUpTestSuite()
    {
        m_server = new KivoServerProcess(QStringLiteral(KIVO_TEST_DATA "/paging_data.json"));
        if (!m_server->start())
            m_failure = m_server->failure();
    }
    static void TearDownTestSuite()
    {
        delete m_server;
        m_server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_failure.isEmpty()) << m_failure.toStdString();
        m_server->reset();
        f.signIn(m_server->address(), m_server->signIn());
    }
    KivoServerProcess& server() { return *m_server; }
    QJsonArray historyRequests() { return m_server->requests(u"/api/phone/history"_s); }
    static QString numberOf(const QJsonValue& request) { return request[u"params"_s][u"number"_s][0].toString(); }

    // Runs loadMore to its end.
    void loadMore(PagedHistory& h)
    {
        // Callers read the list right after this returns. The callback has to come also when
        // nothing is fetched, as at the end of the history or in the pause after a failure, or
        // this would wait the full 10 s and fail.
        bool finished = false;
        h.loadMore([&] { finished = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    }
    // Puts a call on the server only. With the default start it is the newest, so it comes first
    // and moves the others down by one; the loaded lists learn of it through a `calls` event,
    // which a test raises itself when it wants that.
    void addCall(const QString& id, const QString& number, const QString& startedAt = u"now"_s)
    {
        m_server->request("POST", u"/_control/history"_s, QJsonDocument(QJsonObject{
            {"id", id}, {"startedAt", startedAt}, {"direction", "inbound"}, {"callerNumber", number},
            {"destinationNumber", "101"}, {"rungExtensions", QJsonArray{"101"}},
            {"answeredBy", QJsonArray{QJsonObject{{"extension", "101"}, {"name", "Sara"}}}}}).toJson());
    }

    ProviderFixture f;
    static inline KivoServerProcess* m_server = nullptr;
    static inline QString m_failure;
};

} // namespace

TEST(HistoryPage, CallIdsAndCallerSearchKeys)
{
    struct Row {
        QString text;
        bool callId;
    };
    // The rows sit on both sides of each limit: 9 and 12 digits before the dot match, 8 and 13 do
    // not; 1 and 9 after it match, 0 and 10 do not. The line break at the end catches a pattern
    // closed with $, which also matches before a final one.
    const Row ids[] = {{u"123456789.1"_s, true}, {u"123456789012.123456789"_s, true}, {u"12345678.1"_s, false},
        {u"1234567890123.1"_s, false}, {u"123456789."_s, false}, {u"123456789.1234567890"_s, false},
        {u"123456789.1\n"_s, false}, {u" 123456789.1"_s, false}, {u"۱۲۳۴۵۶۷۸۹.1"_s, false}};
    for (const Row& r : ids)
        EXPECT_EQ(callIdPattern().match(r.text).hasMatch(), r.callId) << r.text.toStdString();

    // At most the last ten digits are kept: +98 912-123-4567 has twelve, 989121234567, and loses
    // 98, while 0912 123 4567 has eleven and loses the 0, so both spellings share a key. Persian
    // digits do not count.
    const std::pair<QString, QString> keys[] = {{u"+98 912-123-4567"_s, u"9121234567"_s},
        {u"0912 123 4567"_s, u"9121234567"_s}, {u"101"_s, u"101"_s}, {u"Anonymous"_s, u""_s},
        {u"۰۹۱۲"_s, u""_s}, {u""_s, u""_s}};
    for (const auto& [number, key] : keys)
        EXPECT_EQ(callerSearchKey(number), key) << number.toStdString();
}

TEST_F(HistoryProviders, PagesAppendUntilTheEndAndAReloadStartsOver)
{
    auto sub = f.c.listen(historyProvider, [](const HistoryValue&) {});
    HistoryValue v = f.settled(historyProvider);
    ASSERT_TRUE(v.isData()) << v.errorMessage().toStdString();
    EXPECT_EQ(ids(v), (QStringList{"1", "2"}));
    EXPECT_EQ(v.settled()->nextOffset, 2);
    EXPECT_EQ(v.settled()->page, 1);

    auto& history = f.c.notifier(historyProvider);
    for (int i = 0; i < 4; ++i)
        loadMore(history);
    v = f.c.read(historyProvider);
    EXPECT_EQ(ids(v), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // No next offset is how the end is told; loadMore then calls back without a request.
    EXPECT_EQ(v.settled()->nextOffset, std::nullopt);
    EXPECT_EQ(v.settled()->page, 5);
    EXPECT_FALSE(v.settled()->loading);

    // The end of the history: nothing more is asked for.
    const auto asked = historyRequests().size();
    loadMore(history);
    EXPECT_EQ(historyRequests().size(), asked);

    // A reload on an event starts over at one page.
    f.raise(u"calls"_s);
    v = f.settled(historyProvider);
    // Five loaded pages shrink to one here, unlike a caller's history, which keeps its depth.
    EXPECT_EQ(ids(v), (QStringList{"1", "2"}));
    EXPECT_EQ(v.settled()->page, 1);
}

// The profile is refreshed at each start and on server events: a new session each time, but the
// history stays as long as the user's own extensions do.
TEST_F(HistoryProviders, ARefreshedProfileFetchesAgainOnlyWhenTheOwnExtensionsChange)
{
    auto sub = f.c.listen(historyProvider, [](const HistoryValue&) {});
    ASSERT_TRUE(f.settled(historyProvider).isData());
    ASSERT_EQ(historyRequests().size(), 1);

    // Copied once, so each refreshed session below differs from the signed-in one in its profile
    // alone.
    const session::PhoneSession signedIn = **f.c.read(session::sessionProvider).settled();
    auto withLines = [&](const QStringList& extensions) {
        api::PhoneProfile profile;
        for (const QString& e : extensions) {
            api::PhoneLine line;
            line.extension = e;
            profile.lines << line;
        }
        f.c.notifier(testSessionProvider).set(signedIn.withProfile(profile));
        f.c.flush();
    };
    withLines({u"101"_s});
    EXPECT_FALSE(f.c.read(historyProvider).isLoading());
    // A later request through the same path shows that the refresh asked for nothing.
    f.raise(u"calls"_s);
    f.settled(historyProvider);
    // One request at the start and one for the event. Had the profile with the same extension 101
    // fetched too, there would be three.
    EXPECT_EQ(historyRequests().size(), 2);

    withLines({u"101"_s, u"102"_s});
    f.settled(historyProvider);
    EXPECT_EQ(historyRequests().size(), 3) << "another line of the user's: fetched again";
}

TEST_F(HistoryProviders, APageThatRepeatsCallsAddsOnlyNewOnes)
{
    auto sub = f.c.listen(historyProvider, [](const HistoryValue&) {});
    f.settled(historyProvider);
    addCall(u"1765009999.99"_s, u"0215550000"_s); // the list moves down by one on the server
    loadMore(f.c.notifier(historyProvider));
    const HistoryValue v = f.c.read(historyProvider);
    // The server's list is now 99, 1, 2, 3 and so on, so offset 2 brings 2 and 3; 2 is already
    // held and only 3 is added.
    EXPECT_EQ(ids(v), (QStringList{"1", "2", "3"}));
    // Follows the server's offset, 2 + 2, not the three calls held.
    EXPECT_EQ(v.settled()->nextOffset, 4);
    EXPECT_EQ(v.settled()->page, 2);
}

// A server that names a next page which brings nothing would be asked for it again after every
// page; such an answer ends the history.
TEST_F(HistoryProviders, APageThatBringsNoCallOrNamesAnOffsetAgainEndsTheHistory)
{
    const QJsonObject call{{"id", "1765000077.77"}, {"startedAt", 1}, {"direction", "inbound"},
        {"callerNumber", "09121110000"}, {"destinationNumber", "101"}};
    const struct {
        const char* name;
        const char* offset; // the page scripted
        QJsonObject answer;
        QStringList ids;    // loaded once the page is in
    } cases[] = {
        {"a first page without calls", "0", {{"calls", QJsonArray{}}, {"nextOffset", 5}}, {}},
        {"a later page without calls", "2", {{"calls", QJsonArray{}}, {"nextOffset", 5}}, {"1", "2"}},
        {"a page naming its own offset", "2", {{"calls", QJsonArray{call}}, {"nextOffset", 2}}, {"1", "2", "77"}},
        {"a page naming an earlier offset", "2", {{"calls", QJsonArray{call}}, {"nextOffset", 1}}, {"1", "2", "77"}},
    };
    auto sub = f.c.listen(historyProvider, [](const HistoryValue&) {});
    f.settled(historyProvider);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Used once, so it cannot answer the next case. The first case's page is fetched by the
        // reload itself, the others' by loadMore, as only their offset is 2.
        server().script({{"path", "/api/phone/history"}, {"query", QJsonObject{{"offset", c.offset}}}, {"json", c.answer},
            {"times", 1}});
        f.raise(u"calls"_s); // from the first page again
        f.settled(historyProvider);
        auto& history = f.c.notifier(historyProvider);
        loadMore(history);
        const HistoryValue v = f.c.read(historyProvider);
        // The call of a page with a stale offset is kept; only the offset is given up.
        EXPECT_EQ(ids(v), c.ids);
        EXPECT_EQ(v.settled()->nextOffset, std::nullopt);
        const auto asked = historyRequests().size();
        loadMore(history);
        EXPECT_EQ(historyRequests().size(), asked) << "nothing is asked for after it";
    }
}

// The server's stand-in id for a record without one is shared by every such record: it never
// makes two of them one.
TEST_F(HistoryProviders, RecordsWithoutAnIdAreNeverTakenForOneAnother)
{
    auto record = [](const char* number, std::optional<const char*> id = std::nullopt) {
        QJsonObject o{{"startedAt", 1}, {"direction", "inbound"}, {"callerNumber", number}, {"destinationNumber", "101"}};
        if (id)
            o.insert("id", *id);
        return o;
    };
    server().script({{"path", "/api/phone/history"}, {"query", QJsonObject{{"offset", "0"}}},
        {"json", QJsonObject{{"calls", QJsonArray{record("0911"), record("0912"), record("0913", "1765000001.1")}},
                      {"nextOffset", 3}}}});
    // Two more without an id, and the one with an id again from the first page; the null offset
    // ends the history.
    server().script({{"path", "/api/phone/history"}, {"query", QJsonObject{{"offset", "3"}}},
        {"json", QJsonObject{{"calls", QJsonArray{record("0914"), record("0915"), record("0913", "1765000001.1")}},
                      {"nextOffset", QJsonValue::Null}}}});
    auto sub = f.c.listen(historyProvider, [](const HistoryValue&) {});
    f.settled(historyProvider);
    loadMore(f.c.notifier(historyProvider));
    // Numbers are compared because the records without an id cannot be told apart by id. Six
    // records come in and five stay: 0913 carries the same id both times.
    QStringList numbers;
    for (const CallRecord& c : f.c.read(historyProvider).settled()->calls)
        numbers << c.number;
    EXPECT_EQ(numbers, (QStringList{"0911", "0912", "0913", "0914", "0915"})) << "the repeated call with an id once";
}

TEST_F(HistoryProviders, AFailedPageIsSilentAndPausesFurtherPagesForFiveSeconds)
{
    auto sub = f.c.listen(historyProvider, [](const HistoryValue&) {});
    f.settled(historyProvider);
    auto& history = f.c.notifier(historyProvider);
    server().script({{"path", "/api/phone/history"}, {"status", 500}, {"json", QJsonObject{{"error", "Down."}}}, {"times", 1}});
    loadMore(history);
    HistoryValue v = f.c.read(historyProvider);
    EXPECT_TRUE(v.isData()) << "no error reaches the view";
    EXPECT_EQ(ids(v), (QStringList{"1", "2"}));
    EXPECT_FALSE(v.settled()->loading);
    const auto asked = historyRequests().size();

    f.clock->advance(4s);
    loadMore(history);
    EXPECT_EQ(historyRequests().size(), asked) << "4 s after a failure nothing is fetched";
    // 4 s and 1 s make 5 s on the fixture's clock: the pause is over at exactly five, and the page
    // at offset 2 is asked for again.
    f.clock->advance(1s);
    loadMore(history);
    EXPECT_EQ(historyRequests().size(), asked + 1);
    EXPECT_EQ(ids(f.c.read(historyProvider)), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(HistoryProviders, APageThatArrivesAfterAReloadIsDropped)
{
    auto sub = f.c.listen(historyProvider, [](const HistoryValue&) {});
    f.settled(historyProvider);
    auto& history = f.c.notifier(historyProvider);
    // Only the page after the first is slow: the reload's request may reach the server first.
    server().script({{"path", "/api/phone/history"}, {"query", QJsonObject{{"offset", "2"}}}, {"delay", 1.0}, {"times", 1},
        {"json", QJsonObject{{"calls", QJsonArray{QJsonObject{{"id", "1765000077.77"}, {"startedAt", 1}}}}, {"nextOffset", 99}}}});
    bool finished = false;
    // Called directly, as the helper would wait for the page; the reload has to come while it is
    // under way.
    history.loadMore([&] { finished = true; });
    EXPECT_TRUE(f.c.read(historyProvider).settled()->loading);

    f.raise(u"calls"_s); // a reload while the page is on its way
    HistoryValue v = f.settled(historyProvider);
    EXPECT_FALSE(v.settled()->loading) << "the reloaded page is not loading a page";
    // The dropped page must still call back. Waiting for it matters: checked earlier, the list
    // would be right merely because the page had not come yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    v = f.c.read(historyProvider);
    EXPECT_EQ(ids(v), (QStringList{"1", "2"}));
    EXPECT_EQ(v.settled()->nextOffset, 2);

    loadMore(history); // and the next page continues from the rebuilt one
    EXPECT_EQ(ids(f.c.read(historyProvider)), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(HistoryProviders, ACallerHistoryKeepsItsDepthWhenItReloads)
{
    const auto& caller = callerHistoryProvider(u"+98 912-123-4567"_s);
    auto sub = f.c.listen(caller, [](const HistoryValue&) {});
    EXPECT_EQ(ids(f.settled(caller)), (QStringList{"1", "2"}));
    EXPECT_EQ(numberOf(historyRequests().last()), u"9121234567"_s);
    loadMore(f.c.notifier(caller));
    loadMore(f.c.notifier(caller));
    HistoryValue v = f.c.read(caller);
    // Three pages of two hold six of the caller's seven calls; 3 and 7 are with other numbers.
    EXPECT_EQ(ids(v), (QStringList{"1", "2", "4", "5", "6", "8"}));
    EXPECT_EQ(v.settled()->page, 3);
    EXPECT_EQ(v.settled()->nextOffset, 6);

    addCall(u"1765000050.50"_s, u"09121234567"_s);
    f.raise(u"calls"_s);
    v = f.settled(caller);
    // Three pages on the server now end at 6, yet 8, loaded before, is not lost: seven calls are
    // shown while the depth stays 3 and the next offset 6.
    EXPECT_EQ(ids(v), (QStringList{"50", "1", "2", "4", "5", "6", "8"}));
    EXPECT_EQ(v.settled()->page, 3);
    EXPECT_EQ(v.settled()->nextOffset, 6);
    EXPECT_EQ(numberOf(historyRequests().last()), u"9121234567"_s);
}

TEST_F(HistoryProviders, ACallerWithoutDigitsIsEmptyWithoutARequest)
{
    const auto& caller = callerHistoryProvider(u"Anonymous"_s);
    auto sub = f.c.listen(caller, [](const HistoryValue&) {});
    const HistoryValue v = f.settled(caller);
    ASSERT_TRUE(v.isData());
    EXPECT_TRUE(v.settled()->calls.isEmpty());
    EXPECT_EQ(v.settled()->nextOffset, std::nullopt);
    loadMore(f.c.notifier(caller));
    EXPECT_TRUE(historyRequests().isEmpty());
}

TEST_F(HistoryProviders, SearchWaitsForTypingToPauseAndSkipsShortTexts)
{
    using SearchValue = state::AsyncValue<QList<CallRecord>>;
    const auto watch = [&](const QString& text) { return f.c.listen(historySearchProvider(text), [](const SearchValue&) {}); };
    {
        // Two characters are too few: the value is there without a pause. The second on the clock
        // is longer than the pause, so a request from this text would show in the list checked
        // below.
        auto shortText = watch(u"09"_s);
        EXPECT_TRUE(f.c.read(historySearchProvider(u"09"_s)).isData()) << "at once, empty";
        f.clock->advance(1s);
    }
    // Typing "091", then "0912" 200 ms later: only the text that stays unchanged is fetched.
    auto first = watch(u"091"_s);
    f.clock->advance(200ms);
    first.close();
    auto second = watch(u"0912"_s);
    f.c.flush(); // "091" is no longer watched: released with its pause
    // The pause starts anew with the changed text: at 349 ms it is still loading, and one more
    // millisecond completes the 350 that let the fetch begin. By then 550 ms have passed since
    // "091", enough for it to have been fetched had it stayed.
    f.clock->advance(349ms);
    EXPECT_TRUE(f.c.read(historySearchProvider(u"0912"_s)).isLoading());
    f.clock->advance(1ms);
    const SearchValue found = f.settled(historySearchProvider(u"0912"_s));
    EXPECT_EQ(found.settled()->size(), 2) << "one page";
    QStringList asked;
    for (const QJsonValue& r : historyRequests())
        asked << numberOf(r);
    EXPECT_EQ(asked, (QStringList{"0912"}));

    // A long text is sent as its last 10 characters.
    auto longText = watch(u"+98 0912123456"_s);
    f.clock->advance(350ms);
    f.settled(historySearchProvider(u"+98 0912123456"_s));
    // The text has 14 characters; the first four, "+98 ", are cut off.
    EXPECT_EQ(numberOf(historyRequests().last()), u"0912123456"_s);
}

TEST_F(HistoryProviders, ACallIsFoundByItsCallId)
{
    using Found = state::AsyncValue<std::optional<CallRecord>>;
    auto known = f.c.listen(callByIdProvider(u"1765000004.4"_s), [](const Found&) {});
    auto unknown = f.c.listen(callByIdProvider(u"1765000404.4"_s), [](const Found&) {});
    const Found a = f.settled(callByIdProvider(u"1765000004.4"_s));
    ASSERT_TRUE(a.isData() && *a.settled());
    EXPECT_EQ((*a.settled())->id, u"1765000004.4"_s);
    const Found b = f.settled(callByIdProvider(u"1765000404.4"_s));
    ASSERT_TRUE(b.isData());
    // An id the server does not know is an answer without a call, not an error.
    EXPECT_FALSE(*b.settled());
}

TEST_F(HistoryProviders, SignedOutEverythingIsEmptyAtOnce)
{
    f.signOut();
    auto h = f.c.listen(historyProvider, [](const HistoryValue&) {});
    const auto& callerP = callerHistoryProvider(u"0912"_s);
    auto ch = f.c.listen(callerP, [](const HistoryValue&) {});
    auto s = f.c.listen(historySearchProvider(u"0912"_s), [](const auto&) {});
    auto id = f.c.listen(callByIdProvider(u"1765000004.4"_s), [](const auto&) {});
    // Read directly, without f.settled: the empty values must be there at once, each as one page
    // with no next.
    for (const HistoryValue& v : {f.c.read(historyProvider), f.c.read(callerP)}) {
        ASSERT_TRUE(v.isData());
        EXPECT_TRUE(v.settled()->calls.isEmpty());
        EXPECT_EQ(v.settled()->nextOffset, std::nullopt);
        EXPECT_EQ(v.settled()->page, 1);
    }
    EXPECT_TRUE(f.c.read(historySearchProvider(u"0912"_s)).settled()->isEmpty());
    EXPECT_FALSE(*f.c.read(callByIdProvider(u"1765000004.4"_s)).settled());
    EXPECT_EQ(f.c.read(unseenMissedProvider), 0);
    EXPECT_TRUE(historyRequests().isEmpty());
}

TEST_F(HistoryProviders, OnlyMissedCallsAfterTheRecentsWereSeenCount)
{
    // The two newest calls: one missed, one that a colleague answered while it rang here.
    server().request("POST", u"/_control/history"_s, QJsonDocument(QJsonObject{
        {"id", "1765000060.60"}, {"startedAt", "now-10"}, {"direction", "inbound"}, {"callerNumber", "0215551111"},
        {"destinationNumber", "101"}, {"rungExtensions", QJsonArray{"101"}}, {"disposition", "NO ANSWER"}}).toJson());
    // Started five seconds ago against ten, so it is the newer one and 61 comes before 60. It rang
    // on 101 but 102 took it, so it does not count as missed.
    server().request("POST", u"/_control/history"_s, QJsonDocument(QJsonObject{
        {"id", "1765000061.61"}, {"startedAt", "now-5"}, {"direction", "inbound"}, {"callerNumber", "0215552222"},
        {"destinationNumber", "101"}, {"rungExtensions", QJsonArray{"101", "102"}}, {"disposition", "ANSWERED"},
        {"answeredBy", QJsonArray{QJsonObject{{"extension", "102"}, {"name", "Reza"}}}}}).toJson());
    const qint64 now = server().now().toMSecsSinceEpoch();
    struct Row {
        const char* name;
        qint64 seenAt;
        int unseen;
    };
    // Times are in milliseconds: 3600'000 is an hour, which puts both calls after the last look,
    // yet only the missed one counts. The second row's time lies one second ahead, after both
    // calls.
    for (const Row& r : {Row{"seen an hour ago", now - 3600'000, 1}, Row{"seen just now", now + 1000, 0}}) {
        // The time the recents were last seen is given at construction, so each row needs its own
        // fixture.
        ProviderFixture g(ProviderFixture::Stream::silent, r.seenAt);
        g.signIn(server().address(), server().signIn());
        auto sub = g.c.listen(unseenMissedProvider, [](int) {});
        // The count rests on the loaded history, so that has to be in before it is read.
        g.settled(historyProvider);
        EXPECT_EQ(ids(g.c.read(historyProvider)), (QStringList{"61", "60"})) << r.name;
        EXPECT_EQ(g.c.read(unseenMissedProvider), r.unseen) << r.name;
    }
}
