// The chat screen's model against the local Kivo server: a conversation of 250 messages pages
// back until the server says no older ones exist, and a sent message is posted with its
// conversation and body and shows once, whether the screen or another part of the app sent it.
#include "features/inbox/chat/chat_screen_model.h"
#include "features/inbox/chat/chat_drafts.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/chat/chat_sends.h"

#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/session/session_providers.h"
#include "server_fixture.h"
#include "wait.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::inbox;

namespace {

constexpr int longChat = 250;

// The sample data with one more conversation of `longChat` messages, a minute apart.
QString writeData(const QTemporaryDir& dir)
{
    QFile sample(QStringLiteral(KIVO_SOURCE_DIR "/tools/kivo-server/sample_data.json"));
    if (!sample.open(QIODevice::ReadOnly))
        return {};
    QJsonObject data = QJsonDocument::fromJson(sample.readAll()).object();
    QJsonObject inbox = data.value("inbox").toObject();
    QJsonArray conversations = inbox.value("conversations").toArray();
    conversations.append(QJsonObject{{"id", "conv-long"}, {"title", "Long chat"}, {"kind", "direct"},
        {"participants", QJsonArray{QJsonObject{{"username", "reza"}, {"name", "Reza Karimi"}}}}});
    inbox.insert("conversations", conversations);
    QJsonArray messages;
    for (int i = 1; i <= longChat; ++i) {
        messages.append(QJsonObject{{"id", 1000 + i}, {"sender", i % 3 ? "reza" : "sara"},
            {"body", QStringLiteral("message %1").arg(i)}, {"createdAt", QStringLiteral("now-%1").arg((longChat - i) * 60 + 600)}});
    }
    QJsonObject byConversation = inbox.value("messages").toObject();
    byConversation.insert("conv-long", messages);
    inbox.insert("messages", byConversation);
    data.insert("inbox", inbox);
    const QString path = dir.filePath(QStringLiteral("data.json"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(data).toJson()) < 0)
        return {};
    return path;
}

struct ChatServerBed {
    QTemporaryDir dir;
    std::unique_ptr<kivo::testing::KivoServerProcess> server;
    state::Container c;

    bool start()
    {
        const QString data = writeData(dir);
        if (data.isEmpty())
            return false;
        server = std::make_unique<kivo::testing::KivoServerProcess>(data);
        if (!server->start())
            return false;
        auto api = std::make_shared<api::KivoApi>(server->address(), server->signIn());
        c.overrideWith(session::apiProvider, state::overrideValue(session::apiProvider, api));
        return true;
    }
    QString failure() const { return server ? server->failure() : QStringLiteral("no data file"); }
};

// The long conversation's screen model, once its newest page has loaded.
// The chat's messages have loaded (perhaps none).
bool showsList(const ChatScreenModel& m)
{
    return m.listState() == widgets::ListState::Rows || m.listState() == widgets::ListState::Empty;
}

#define OPEN_LONG_CHAT(bed, model)                                                                      \
    ChatServerBed bed;                                                                                  \
    ASSERT_TRUE(bed.start()) << bed.failure().toStdString();                                            \
    ChatScreenModel model(&bed.c);                                                                      \
    model.setConversationId(QStringLiteral("conv-long"));                                               \
    KIVO_WAIT_FOR(showsList(model))

QList<qint64> idsOf(const ChatScreenModel& m)
{
    QList<qint64> out;
    for (const ChatMessage& msg : m.timeline().messages())
        out << msg.id;
    return out;
}

} // namespace

TEST(ChatScreenServer, PagesBackUntilTheServerHasNoOlderMessages)
{
    OPEN_LONG_CHAT(bed, model);
    const auto firstPage = model.timeline().messages().size();
    ASSERT_GT(firstPage, 0);
    ASSERT_LT(firstPage, longChat) << "the newest page is not the whole history";
    EXPECT_TRUE(model.moreOlder());

    // Scrolled to the oldest end again and again, as a reader would.
    int pages = 0;
    while (model.moreOlder() && pages < longChat) {
        const auto before = model.timeline().messages().size();
        model.scrolled(10000, 0, true);
        KIVO_WAIT_FOR(model.timeline().messages().size() > before || !model.moreOlder());
        ++pages;
    }
    EXPECT_FALSE(model.moreOlder());
    const QList<qint64> ids = idsOf(model);
    ASSERT_EQ(ids.size(), longChat);
    EXPECT_EQ(ids.first(), 1001);
    EXPECT_EQ(ids.last(), 1000 + longChat);
    EXPECT_EQ(QSet<qint64>(ids.begin(), ids.end()).size(), longChat) << "each message once";
    EXPECT_EQ(model.rows()->rowCount(), model.timeline().rows().size());

    // Nothing more is asked once the history has ended.
    const auto asked = bed.server->requests("/api/phone/inbox/messages").size();
    model.scrolled(10000, 0, true);
    model.scrolled(10000, 0, true);
    EXPECT_EQ(bed.server->requests("/api/phone/inbox/messages").size(), asked);
}

// The header is the Inbox's own conversation (no list fetched again for it) with the colleague's
// picture, presence and extension from the directory; reading the chat lowers the unread count
// at once, without waiting for a server event.
TEST(ChatScreenServer, TheHeaderComesFromTheListAndAReadMarkLowersTheCount)
{
    ChatServerBed bed;
    ASSERT_TRUE(bed.start()) << bed.failure().toStdString();
    bed.c.overrideWith(meProvider, state::overrideValue(meProvider, QStringLiteral("sara")));
    auto keepList = bed.c.listen(chatConversationsProvider, [](const auto&) {});
    auto keepCount = bed.c.listen(unreadChatProvider, [](int) {});
    KIVO_WAIT_EQ(bed.c.read(unreadChatProvider), 3);
    const auto listFetches = [&] {
        int n = 0;
        for (const QJsonValue& r : bed.server->requests("/api/phone/inbox/conversations"))
            n += r.toObject().value("method").toString() == "GET";
        return n;
    };
    const int fetched = listFetches();

    ChatScreenModel model(&bed.c);
    model.setConversationId(QStringLiteral("conv-1"));
    KIVO_WAIT_FOR(showsList(model) && model.callNumber() == QStringLiteral("102"));
    EXPECT_EQ(model.title(), QStringLiteral("Reza Karimi"));
    EXPECT_EQ(model.avatarUser(), QStringLiteral("reza"));
    EXPECT_NE(model.presence(), QString()) << "the directory's presence mark";
    EXPECT_EQ(listFetches(), fetched);

    model.setViewing(true);
    KIVO_WAIT_EQ(bed.c.read(unreadChatProvider), 2);
    EXPECT_EQ(model.title(), QStringLiteral("Reza Karimi"));
}

// The server stops answering: a chat opened again (leaving the Inbox and coming back) keeps its
// title and the messages it showed, says what is wrong, and loads again on "Try again"; one never
// shown before says it too instead of loading for good.
TEST(ChatScreenServer, AnOutageKeepsWhatWasShownAndSaysWhy)
{
    ChatServerBed bed;
    ASSERT_TRUE(bed.start()) << bed.failure().toStdString();
    auto keepList = bed.c.listen(chatConversationsProvider, [](const auto&) {});
    int shown = 0;
    {
        ChatScreenModel first(&bed.c);
        first.setConversationId(QStringLiteral("conv-long"));
        KIVO_WAIT_FOR(showsList(first) && first.title() == QStringLiteral("Long chat"));
        shown = first.rows()->rowCount();
    }
    const QJsonObject down{{"path", "/api/phone/inbox/messages"}, {"method", "GET"}, {"status", 503},
        {"json", QJsonObject{{"error", "The server is down for a moment."}}}, {"times", 1}};
    bed.server->script(down);

    ChatScreenModel again(&bed.c);
    again.setConversationId(QStringLiteral("conv-long"));
    EXPECT_TRUE(showsList(again)) << "what it showed is there at once";
    EXPECT_EQ(again.rows()->rowCount(), shown);
    KIVO_WAIT_EQ(again.problem(), QStringLiteral("The server is down for a moment."));
    EXPECT_EQ(again.title(), QStringLiteral("Long chat"));
    EXPECT_EQ(again.rows()->rowCount(), shown);
    again.retry();
    KIVO_WAIT_EQ(again.problem(), QString());
    EXPECT_EQ(again.rows()->rowCount(), shown);

    bed.server->script(down);
    ChatScreenModel never(&bed.c);
    never.setConversationId(QStringLiteral("conv-2"));
    KIVO_WAIT_FOR(!never.problem().isEmpty());
    EXPECT_EQ(never.listState(), widgets::ListState::Failed) << "nothing to show: the screen says why in its place";
    never.retry();
    KIVO_WAIT_FOR(showsList(never));
    EXPECT_EQ(never.problem(), QString());
}

// Any request of the session that gets no answer says the server cannot be reached: the open
// chat says so too, above its messages, though its own load went well; the next answer clears it.
TEST(ChatScreenServer, AServerThatCannotBeReachedIsSaidInTheOpenChat)
{
    OPEN_LONG_CHAT(bed, model);
    const int shown = model.rows()->rowCount();
    auto keepDirectory = bed.c.listen(data::directoryProvider, [](const auto&) {});
    KIVO_WAIT_FOR(!bed.c.read(data::directoryProvider).isLoading());
    EXPECT_EQ(model.problem(), QString());

    // Cut off before its answer (the client tries a GET whose connection closed once more).
    bed.server->script({{"path", "/api/phone/directory"}, {"close", true}, {"times", 2}});
    bed.c.invalidate(data::directoryProvider);
    bed.c.flush();
    KIVO_WAIT_FOR(model.problem().startsWith(QStringLiteral("Could not reach %1 (").arg(bed.server->address())));
    EXPECT_EQ(model.listState(), widgets::ListState::Rows) << "the messages stay";
    EXPECT_EQ(model.rows()->rowCount(), shown);

    bed.c.invalidate(data::directoryProvider);
    bed.c.flush();
    KIVO_WAIT_EQ(model.problem(), QString());
}

TEST(ChatScreenServer, ASentMessageIsPostedAndShowsOnce)
{
    OPEN_LONG_CHAT(bed, model);
    bed.server->clearRequests();

    ASSERT_TRUE(model.send(QStringLiteral("  On my way \n")));
    EXPECT_FALSE(model.send(QStringLiteral("again"))) << "one send at a time";
    const QList<qint64> shown = idsOf(model);
    EXPECT_EQ(shown.last(), firstLocalId) << "it shows at once, with a local id";

    KIVO_WAIT_FOR(!model.sending() && !model.timeline().isPending(firstLocalId));
    int copies = 0;
    for (const ChatMessage& m : model.timeline().messages())
        copies += m.body == QStringLiteral("On my way");
    EXPECT_EQ(copies, 1);
    EXPECT_LT(model.timeline().messages().last().id, firstLocalId) << "the server's copy took its place";
    EXPECT_EQ(model.rows()->indexOfKey(firstLocalId), 0) << "and keeps its row";

    QJsonArray posts;
    for (const QJsonValue& r : bed.server->requests("/api/phone/inbox/messages")) {
        if (r.toObject().value("method").toString() == "POST")
            posts.append(r);
    }
    ASSERT_EQ(posts.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(posts[0].toObject().value("body").toString().toUtf8()).object();
    EXPECT_EQ(body.value("conversation").toString(), QStringLiteral("conv-long"));
    EXPECT_EQ(body.value("body").toString(), QStringLiteral("On my way"));
}

TEST(ChatScreenServer, ARefusedSendStaysMarkedAndGivesItsTextBack)
{
    OPEN_LONG_CHAT(bed, model);
    bed.server->script({{"path", "/api/phone/inbox/messages"}, {"method", "POST"}, {"status", 403},
        {"json", QJsonObject{{"error", "You cannot write here."}}}});
    QString toast, back;
    QObject::connect(&model, &ChatScreenModel::failed, [&](const QString& text) { toast = text; });
    QObject::connect(&model, &ChatScreenModel::unsent, [&](const QString& text) { back = text; });
    ASSERT_TRUE(model.send(QStringLiteral("Refused")));
    KIVO_WAIT_FOR(!model.sending());
    EXPECT_EQ(toast, QStringLiteral("You cannot write here."));
    EXPECT_EQ(back, QStringLiteral("Refused"));
    const ChatMessage last = model.timeline().messages().last();
    EXPECT_EQ(last.id, firstLocalId);
    EXPECT_EQ(last.delivery, QStringLiteral("failed"));
    EXPECT_EQ(model.rows()->rows().first().status, QStringLiteral("Not delivered"));
}

// A text sent from outside the screen (a quick reply to a caller) goes the same way: the open
// chat shows it pending, then the server's copy once; a refusal marks it and keeps its text as
// the conversation's draft, unless the user has written another meanwhile.
TEST(ChatScreenServer, ATextSentFromElsewhereShowsInTheOpenChat)
{
    OPEN_LONG_CHAT(bed, model);
    QString outcome = QStringLiteral("none");
    const qint64 local = sendChatText(bed.c, QStringLiteral("conv-long"), QStringLiteral("I'm in a meeting."),
        [&](const QString& failure) { outcome = failure; });
    ASSERT_EQ(local, firstLocalId);
    EXPECT_EQ(idsOf(model).last(), local) << "pending at once";
    EXPECT_FALSE(model.sending()) << "the composer stays free";
    KIVO_WAIT_FOR(outcome != QStringLiteral("none") && !model.timeline().isPending(local));
    EXPECT_EQ(outcome, QString());
    int copies = 0;
    for (const ChatMessage& m : model.timeline().messages())
        copies += m.body == QStringLiteral("I'm in a meeting.");
    EXPECT_EQ(copies, 1);

    bed.server->script({{"path", "/api/phone/inbox/messages"}, {"method", "POST"}, {"status", 403},
        {"json", QJsonObject{{"error", "You cannot write here."}}}});
    outcome = QStringLiteral("none");
    const qint64 refused = sendChatText(bed.c, QStringLiteral("conv-long"), QStringLiteral("I'll call you back."),
        [&](const QString& failure) { outcome = failure; });
    KIVO_WAIT_FOR(outcome != QStringLiteral("none"));
    EXPECT_EQ(outcome, QStringLiteral("You cannot write here."));
    EXPECT_EQ(model.timeline().messages().last().id, refused);
    EXPECT_EQ(model.timeline().messages().last().delivery, QStringLiteral("failed"));
    EXPECT_EQ(bed.c.read(chatDraftsProvider).value(QStringLiteral("conv-long")).body, QStringLiteral("I'll call you back."));

    // Text the user typed meanwhile stays.
    bed.server->script({{"path", "/api/phone/inbox/messages"}, {"method", "POST"}, {"status", 403},
        {"json", QJsonObject{{"error", "You cannot write here."}}}});
    outcome = QStringLiteral("none");
    sendChatText(bed.c, QStringLiteral("conv-long"), QStringLiteral("Can't talk right now."),
        [&](const QString& failure) { outcome = failure; });
    // The send took the draft away first, as the composer's does; the user writes again.
    bed.c.notifier(chatDraftsProvider).write(QStringLiteral("conv-long"), QStringLiteral("typing"));
    KIVO_WAIT_FOR(outcome != QStringLiteral("none"));
    EXPECT_EQ(bed.c.read(chatDraftsProvider).value(QStringLiteral("conv-long")).body, QStringLiteral("typing"));
}

TEST(ChatScreenServer, ASendStillInFlightShowsInAChatOpenedAfterIt)
{
    ChatServerBed bed;
    ASSERT_TRUE(bed.start()) << bed.failure().toStdString();
    const qint64 local = sendChatText(bed.c, QStringLiteral("conv-long"), QStringLiteral("On my way"), {});
    ASSERT_NE(local, 0);
    ChatScreenModel model(&bed.c);
    model.setConversationId(QStringLiteral("conv-long"));
    EXPECT_TRUE(model.timeline().isPending(local)) << "shown before the server answers";
    KIVO_WAIT_FOR(showsList(model) && !model.timeline().isPending(local));
    int copies = 0;
    for (const ChatMessage& m : model.timeline().messages())
        copies += m.body == QStringLiteral("On my way");
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(sendChatText(bed.c, QStringLiteral("conv-long"), QStringLiteral("  "), {}), 0) << "blank text is not sent";
}

// The search and the day marks come from the server: a hit far back loads the window around
// it, lit, with the search closed; the days of the month that hold messages are the local
// dates of the messages.
TEST(ChatScreenServer, SearchFindsOnTheServerAndTheDaysWithMessagesAreMarked)
{
    OPEN_LONG_CHAT(bed, model);
    ChatSearchModel& search = *model.search();
    search.openSearch();
    search.search(QStringLiteral("  Message 25 "));
    KIVO_WAIT_EQ(search.phase(), ChatSearchModel::Phase::Found);
    QList<qint64> found;
    for (const ChatMessage& m : *search.results())
        found << m.id;
    EXPECT_EQ(found, (QList<qint64>{1025, 1250}));
    const QJsonArray asked = bed.server->requests("/api/phone/inbox/search");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].toObject().value("query").toString().contains("conversation=conv-long")) << asked[0].toObject().value("query").toString().toStdString();

    model.jump(1025);
    KIVO_WAIT_FOR(!search.open());
    EXPECT_TRUE(model.timeline().detached()) << "newer messages lie beyond the window";
    const int index = model.rows()->indexOfMessage(1025);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(model.rows()->rows().at(index).highlighted);

    const ChatMessage newest = model.timeline().latestMessages().last();
    const QDate day = QDateTime::fromSecsSinceEpoch(newest.createdAt).date();
    const QDateTime from = QDate(day.year(), day.month(), 1).startOfDay();
    std::optional<std::optional<QSet<qint64>>> marks;
    model.dayMarks(from, from.addMonths(1), [&](std::optional<QSet<qint64>> days) { marks = days; });
    KIVO_WAIT_FOR(marks.has_value());
    ASSERT_TRUE(marks->has_value()) << "the server told which days have messages";
    EXPECT_TRUE((*marks)->contains(QDate(1970, 1, 1).daysTo(day))) << "the newest message's day";
}
