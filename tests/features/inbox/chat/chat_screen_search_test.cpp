// The chat screen's search, jumps, highlight, day marks and sent bubbles, against a chat
// source whose answers the test gives one by one (in any order) and a fake clock, so typing
// pauses, overtaken answers and the highlight's time run without waiting.
#include "features/inbox/chat/chat_screen_model.h"

#include "core/session/session_providers.h"
#include "core/state/fake_clock.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::inbox;
using namespace std::chrono_literals;

namespace {

// One request held back with its callback. Pages fill in `query`, sends and searches fill in
// `text`, and the test answers by calling `done` whenever it likes.
template <typename T>
struct Asked {
    QString text;
    api::ChatPageQuery query;
    api::ApiCallback<T> done;
};

struct DaysAsked {
    QDateTime from, to;
    std::chrono::minutes offset;
    api::ApiCallback<QSet<qint64>> done;
};

// Keeps every request until the test answers it.
class ScriptedChat final : public ChatSource {
public:
    // Messages sent by "sara" are therefore the user's own; the others come from "reza" unless a
    // test says otherwise.
    QString me() const override { return QStringLiteral("sara"); }
    bool ready() const override { return true; }
    void page(const QString&, const api::ChatPageQuery& q, api::ApiCallback<api::ChatPage> done) override
    {
        // Storing the callback instead of calling it leaves the model waiting, which lets a test
        // look at the state between question and answer.
        pages.push_back({{}, q, std::move(done)});
    }
    void send(const QString&, const QString& text, api::ApiCallback<qint64> done) override
    {
        sends.push_back({text, {}, std::move(done)});
    }
    // Read marks are dropped and their callback never runs, so nothing in these tests may depend
    // on one being confirmed.
    void read(const QString&, api::ApiCallback<api::Done>) override {}
    void search(const QString&, const QString& text, api::ApiCallback<QList<QJsonObject>> done) override
    {
        searches.push_back({text, {}, std::move(done)});
    }
    void days(const QString&, const QDateTime& from, const QDateTime& to, std::chrono::minutes offset,
              api::ApiCallback<QSet<qint64>> done) override
    {
        dayAsks.push_back({from, to, offset, std::move(done)});
    }

    // Answered entries stay in the vectors, so an index is the position in the order of asking,
    // and back() is the latest request.
    std::vector<Asked<api::ChatPage>> pages;
    std::vector<Asked<qint64>> sends;
    std::vector<Asked<QList<QJsonObject>>> searches;
    std::vector<DaysAsked> dayAsks;
};

// The time grows by a minute per id, so order by id and order by time agree: message 104 was
// written 60 seconds after message 103.
QJsonObject message(qint64 id, const QString& body, const QString& sender = QStringLiteral("reza"))
{
    return QJsonObject{{"id", id}, {"sender", sender}, {"body", body}, {"createdAt", 1765870000 + id * 60}};
}

// By default a page has nothing older and leaves open whether there is anything newer. A window in
// the middle of the history has to pass true for both.
api::ChatPage pageOf(QList<QJsonObject> messages, std::optional<bool> older = false, std::optional<bool> newer = std::nullopt)
{
    api::ChatPage p;
    p.messages = std::move(messages);
    p.older = older;
    p.newer = newer;
    return p;
}

api::ApiError failure(int status, const QString& text = QStringLiteral("Search is down"))
{
    return api::ApiError::api(api::KivoApiException(text, status));
}

// A screen on conversation "conv-1" whose newest page holds messages 100 to 104.
struct Screen : ::testing::Test {
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::shared_ptr<ScriptedChat> chat = std::make_shared<ScriptedChat>();
    state::Container c;
    // The model holds a pointer to the container, so it is declared last and destroyed first.
    std::unique_ptr<ChatScreenModel> model;

    void SetUp() override
    {
        // Points Qt's standard paths at test locations, so nothing the model might store mixes
        // with the user's real files.
        QStandardPaths::setTestModeEnabled(true);
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        // There is no API client at all. Everything the chat asks goes through the scripted
        // source, so no request can reach a network.
        c.overrideWith(session::apiProvider, state::overrideValue(session::apiProvider, std::shared_ptr<api::KivoApi>()));
        c.overrideWith(chatSourceProvider, state::overrideValue(chatSourceProvider, std::shared_ptr<ChatSource>(chat)));
        model = std::make_unique<ChatScreenModel>(&c);
        model->setConversationId(QStringLiteral("conv-1"));
        // Setting the conversation asks for its newest page at once, without the clock moving. The
        // answer below gives every test the same starting rows.
        ASSERT_EQ(chat->pages.size(), 1u);
        chat->pages[0].done(pageOf({message(100, "The report is late"), message(101, "lunch?"),
            message(102, "report sent", QStringLiteral("sara")), message(103, "thanks"), message(104, "Report two")}));
    }

    ChatSearchModel& search() { return *model->search(); }
    // The ids in result order. "No results yet" and "nothing found" both come out empty, so a test
    // that cares about the difference checks the phase too.
    QList<qint64> found() const
    {
        QList<qint64> ids;
        for (const ChatMessage& m : model->search()->results().value_or(QList<ChatMessage>{}))
            ids << m.id;
        return ids;
    }
    // The message row of `id`, or none.
    std::optional<ChatRowView> row(qint64 id) const
    {
        // Time rows stand between the messages and are skipped, so only a real message can match
        // the id.
        for (const ChatRowView& r : model->rows()->rows()) {
            if (!r.time && r.messageId == id)
                return r;
        }
        return std::nullopt;
    }
    // Finds a row by its own key, which a sent message has before the server gives it an id and
    // keeps afterwards.
    std::optional<ChatRowView> rowByKey(qint64 key) const
    {
        for (const ChatRowView& r : model->rows()->rows()) {
            if (r.key == key)
                return r;
        }
        return std::nullopt;
    }
};

TEST_F(Screen, TypingAsksOnceAfterAPauseWithTheTrimmedText)
{
    search().openSearch();
    search().search(QStringLiteral("r"));
    clock->advance(100ms);
    search().search(QStringLiteral("re"));
    clock->advance(100ms);
    search().search(QStringLiteral(" rep "));
    // Each change of the text restarts the 250 ms pause. The last one came at 200 ms, so nothing
    // may be asked at 449 ms, and the next millisecond brings the one request. The texts "r" and
    // "re" are never sent.
    clock->advance(249ms);
    EXPECT_TRUE(chat->searches.empty()) << "asked before the typing paused";
    EXPECT_EQ(search().phase(), ChatSearchModel::Phase::Waiting);

    clock->advance(1ms);
    ASSERT_EQ(chat->searches.size(), 1u);
    EXPECT_EQ(chat->searches[0].text, QStringLiteral("rep"));
    chat->searches[0].done(QList<QJsonObject>{message(7, "the reply"), message(3, "a report")});
    EXPECT_EQ(search().phase(), ChatSearchModel::Phase::Found);
    EXPECT_EQ(found(), (QList<qint64>{7, 3})) << "in the server's order";
    EXPECT_EQ(search().rowCount(), 2);
}

TEST_F(Screen, ClearingTheFieldShowsThePromptAtOnceEvenWithARequestUnderWay)
{
    search().openSearch();
    search().search(QStringLiteral("report"));
    clock->advance(250ms);
    ASSERT_EQ(chat->searches.size(), 1u);
    // Two blanks trim to nothing, which counts as a cleared field and does not start a new pause.
    search().search(QStringLiteral("  "));
    EXPECT_EQ(search().phase(), ChatSearchModel::Phase::Prompt);

    // The answer to "report" arrives after the field was cleared. The next search must start
    // without its row, so the answer has to be dropped and not kept for later.
    chat->searches[0].done(QList<QJsonObject>{message(3, "a report")});
    search().search(QStringLiteral("x"));
    EXPECT_EQ(search().phase(), ChatSearchModel::Phase::Waiting) << "the old answer filled the new search";
    EXPECT_EQ(search().rowCount(), 0);
}

TEST_F(Screen, OnlyTheNewestRequestsAnswerCountsAndLateFailuresAreDropped)
{
    QSignalSpy failed(model.get(), &ChatScreenModel::failed);
    search().openSearch();
    search().search(QStringLiteral("re"));
    clock->advance(250ms);
    search().search(QStringLiteral("rep"));
    clock->advance(250ms);
    ASSERT_EQ(chat->searches.size(), 2u);

    // The newer request is answered first. The older answer then brings message 9 as well, and it
    // must neither replace nor extend the result.
    chat->searches[1].done(QList<QJsonObject>{message(3, "a report")});
    chat->searches[0].done(QList<QJsonObject>{message(9, "re"), message(3, "a report")});
    EXPECT_EQ(found(), QList<qint64>{3});

    search().search(QStringLiteral("repo"));
    clock->advance(250ms);
    search().search(QStringLiteral("repor"));
    clock->advance(250ms);
    // These are the third and fourth requests, since the vector still holds the first two. The
    // outdated one fails last, and that may neither empty the list nor show a message.
    chat->searches[3].done(QList<QJsonObject>{message(4, "the report")});
    chat->searches[2].done(failure(500));
    EXPECT_EQ(found(), QList<qint64>{4});
    EXPECT_EQ(failed.size(), 0);
}

TEST_F(Screen, AFailedSearchEitherSearchesWhatIsLoadedOrFindsNothing)
{
    struct Row {
        const char* name;
        int status;
        QList<qint64> found;
        int toasts;
    };
    // The search text is in capitals while messages 100, 102 and 104 contain "report" or "Report",
    // so the fallback ignores case. It lists the newest first, the reverse of the page.
    const Row rows[] = {
        {"a server without search: the loaded messages, newest first", 404, {104, 102, 100}, 0},
        {"any other failure: nothing found, and the message shown", 500, {}, 1},
    };
    for (const Row& r : rows) {
        // New for each row, so the number of failures starts at zero again.
        QSignalSpy failed(model.get(), &ChatScreenModel::failed);
        search().openSearch();
        search().search(QStringLiteral("REPORT"));
        clock->advance(250ms);
        // The requests add up over the rows, so the one just made is at the back.
        chat->searches.back().done(failure(r.status));
        EXPECT_EQ(found(), r.found) << r.name;
        EXPECT_EQ(search().phase(), r.found.isEmpty() ? ChatSearchModel::Phase::Nothing : ChatSearchModel::Phase::Found) << r.name;
        // Stops before the first signal is indexed if there was none.
        ASSERT_EQ(failed.size(), r.toasts) << r.name;
        if (r.toasts) {
            EXPECT_EQ(failed[0][0].toString(), QStringLiteral("Search is down")) << r.name;
        }
    }
}

TEST_F(Screen, ClosingKeepsTheTextAndStopsTheWaitAndOpeningStartsOver)
{
    search().openSearch();
    search().search(QStringLiteral("report"));
    search().closeSearch();
    // Four times the typing pause, so a pause that went on running after closing would have asked
    // by now.
    clock->advance(1s);
    EXPECT_TRUE(chat->searches.empty()) << "a closed search still asked";
    EXPECT_FALSE(search().open());
    EXPECT_EQ(search().text(), QStringLiteral("report"));

    search().openSearch();
    EXPECT_TRUE(search().open());
    // The text is cleared on opening and not on closing, so it can still be read while the search
    // is closed.
    EXPECT_EQ(search().text(), QString());
    EXPECT_EQ(search().phase(), ChatSearchModel::Phase::Prompt);
}

TEST_F(Screen, AJumpClosesTheSearchShowsTheWindowAndLightsTheMessageForAMoment)
{
    QSignalSpy jumped(model.get(), &ChatScreenModel::jumped);
    search().openSearch();
    model->jump(5);
    ASSERT_EQ(chat->pages.size(), 2u);
    // A jump by id asks for the messages around that id. A jump by date, tested below, fills in
    // `at` instead.
    EXPECT_EQ(chat->pages[1].query.around, 5);
    // Older and newer are both true, so this window lies in the middle of the history. The model
    // therefore offers the way down and leaves the newest page out, because rows 6 and 104 side by
    // side would hide the gap between them.
    chat->pages[1].done(pageOf({message(4, "before"), message(5, "the one"), message(6, "after")}, true, true));

    EXPECT_FALSE(search().open());
    ASSERT_EQ(jumped.size(), 1);
    EXPECT_EQ(jumped[0][0].toLongLong(), 5);
    EXPECT_TRUE(model->jumpDown());
    EXPECT_FALSE(row(104)) << "the newest page shows beside a window that has newer messages";
    ASSERT_TRUE(row(5));
    EXPECT_TRUE(row(5)->highlighted);
    EXPECT_FALSE(row(4)->highlighted);

    // The highlight lasts 1600 ms from the moment the window is shown: still lit at 1599 ms, gone
    // one millisecond later.
    clock->advance(1599ms);
    EXPECT_TRUE(row(5)->highlighted);
    clock->advance(1ms);
    EXPECT_FALSE(row(5)->highlighted);
}

TEST_F(Screen, AJumpThatFailsOrFindsNothingChangesNothing)
{
    struct Row {
        const char* name;
        api::ApiResult<api::ChatPage> answer;
        int toasts;
    };
    // An empty page is no error, so it passes without a message, while a refusal shows one. In
    // both cases there is nowhere to jump to.
    const Row rows[] = {
        {"refused", failure(500, QStringLiteral("No such message")), 1},
        {"an empty page", pageOf({}), 0},
    };
    for (const Row& r : rows) {
        QSignalSpy failed(model.get(), &ChatScreenModel::failed);
        QSignalSpy jumped(model.get(), &ChatScreenModel::jumped);
        search().openSearch();
        // A copy of the rows taken before the jump, compared as a whole afterwards, so a partial
        // change would be noticed as well.
        const QList<ChatRowView> before = model->rows()->rows();
        model->jump(0, QDateTime::fromSecsSinceEpoch(1765000000));
        EXPECT_EQ(chat->pages.back().query.at, 1765000000) << r.name;
        chat->pages.back().done(r.answer);
        // The search closes only when a jump succeeds, so after a failure the user can pick
        // another result.
        EXPECT_TRUE(search().open()) << r.name;
        EXPECT_EQ(model->rows()->rows(), before) << r.name;
        EXPECT_EQ(jumped.size(), 0) << r.name;
        EXPECT_EQ(failed.size(), r.toasts) << r.name;
    }
}

TEST_F(Screen, ASentBubbleStaysHiddenUntilItsFlightLandsWhateverTheServerSaysMeanwhile)
{
    // Returns the key of the pending row. The blanks around the text are trimmed before the row is
    // shown and before the message is sent.
    const qint64 key = model->send(QStringLiteral("  on my way "));
    ASSERT_GT(key, 0);
    ASSERT_TRUE(rowByKey(key));
    EXPECT_TRUE(rowByKey(key)->hidden);
    EXPECT_EQ(rowByKey(key)->text, QStringLiteral("on my way"));

    // The server answers first, and its copy replaces the pending one in the same row.
    ASSERT_EQ(chat->sends.size(), 1u);
    chat->sends[0].done(qint64(105));
    chat->pages.back().done(pageOf({message(103, "thanks"), message(104, "Report two"),
        message(105, "on my way", QStringLiteral("sara"))}));
    ASSERT_TRUE(row(105));
    // The server's copy takes over the key of the pending row, so the view keeps one bubble
    // instead of removing it and adding another. The hidden state goes with it, or the message
    // would appear while its flight is still running.
    EXPECT_EQ(row(105)->key, key);
    EXPECT_TRUE(row(105)->hidden);

    model->land(key);
    EXPECT_FALSE(row(105)->hidden);

    // Landing before the answer shows it too.
    const qint64 second = model->send(QStringLiteral("again"));
    model->land(second);
    EXPECT_FALSE(rowByKey(second)->hidden);
}

TEST_F(Screen, DayMarksAskForTheMonthInTheLocalOffsetAndAFailureLeavesEveryDayOpen)
{
    // The vector counts the answers, and the optional inside tells a failure (no value) from a
    // month without messages (an empty set).
    std::vector<std::optional<QSet<qint64>>> answers;
    const QDateTime from(QDate(2026, 11, 22), QTime(0, 0)), to(QDate(2026, 12, 22), QTime(0, 0));
    model->dayMarks(from, to, [&](std::optional<QSet<qint64>> days) { answers.push_back(days); });
    // The same month asked twice makes two requests, so each caller gets its own answer and one
    // failure does not affect the other.
    model->dayMarks(from, to, [&](std::optional<QSet<qint64>> days) { answers.push_back(days); });
    ASSERT_EQ(chat->dayAsks.size(), 2u);
    EXPECT_EQ(chat->dayAsks[0].from, from);
    EXPECT_EQ(chat->dayAsks[0].to, to);
    // The offset is sent in minutes while Qt gives seconds: at UTC+3:30, 12600 seconds become 210.
    // It is taken at the start of the month, not at the current date, which can differ where
    // clocks change.
    EXPECT_EQ(chat->dayAsks[0].offset.count(), from.offsetFromUtc() / 60);

    chat->dayAsks[0].done(QSet<qint64>{20415, 20420});
    chat->dayAsks[1].done(failure(500));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (QSet<qint64>{20415, 20420}));
    // No value means the days are unknown. Treating it like an empty set would close every day in
    // the calendar after a failed request.
    EXPECT_FALSE(answers[1].has_value());
}

} // namespace
