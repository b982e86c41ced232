// The drafts store: its merge with the server's drafts and its file as tables, then typing,
// clearing, sending, restarting and a server without drafts against the local Kivo server.
#include "features/inbox/chat/chat_drafts.h"
#include "features/inbox/chat/chat_providers.h"
#include "chat_test_support.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::inbox;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Fills in the id and the server's draft alone; the other fields keep their defaults.
ChatConversation conv(const QString& id, std::optional<ServerDraft> draft = std::nullopt)
{
    ChatConversation c;
    c.id = id;
    c.draft = std::move(draft);
    return c;
}

TEST(DraftMerge, TheServersDraftsAgainstOursAndTheClearedMarks)
{
    // The local draft and the server's draft meet in one conversation, "c". A cleared time of 0
    // stands for no mark, and pending says that a push for the conversation is still waiting.
    struct Case {
        const char* what;
        std::optional<ChatDraft> local;
        std::optional<ServerDraft> server;
        qint64 cleared;
        bool pending;
        std::optional<ChatDraft> expected;
    };
    // An unsynced draft gives way just to a later one: 150 beats 100, while 90 and 100 do not. A
    // synced draft has nothing the server was not told, so other text on the server replaces it
    // even when its time is older. A cleared mark keeps out server drafts up to and including its
    // own second: with a mark at 90, 90 is ignored and 91 is taken.
    const Case cases[] = {
        {"a later server draft replaces an unsynced one", ChatDraft{100, "mine", false}, ServerDraft{150, "theirs"}, 0,
            false, ChatDraft{150, "theirs", true}},
        {"an older server draft leaves an unsynced one", ChatDraft{100, "mine", false}, ServerDraft{90, "theirs"}, 0,
            false, ChatDraft{100, "mine", false}},
        {"an equally old one too", ChatDraft{100, "mine", false}, ServerDraft{100, "theirs"}, 0, false,
            ChatDraft{100, "mine", false}},
        {"an older one replaces a synced draft with other text", ChatDraft{100, "mine", true}, ServerDraft{90, "theirs"},
            0, false, ChatDraft{90, "theirs", true}},
        {"the same text stays as it is", ChatDraft{100, "same", true}, ServerDraft{90, "same"}, 0, false,
            ChatDraft{100, "same", true}},
        {"a server draft arrives where we have none", std::nullopt, ServerDraft{90, "theirs"}, 0, false,
            ChatDraft{90, "theirs", true}},
        {"cleared at the same second: ignored", std::nullopt, ServerDraft{90, "theirs"}, 90, false, std::nullopt},
        {"cleared later: ignored", ChatDraft{100, "mine", false}, ServerDraft{150, "theirs"}, 160, false,
            ChatDraft{100, "mine", false}},
        {"written after the clearing: taken", std::nullopt, ServerDraft{91, "theirs"}, 90, false,
            ChatDraft{91, "theirs", true}},
        {"no time: never taken", std::nullopt, ServerDraft{0, "theirs"}, 0, false, std::nullopt},
        {"the server dropped a synced draft", ChatDraft{100, "mine", true}, std::nullopt, 0, false, std::nullopt},
        {"but not while its push waits", ChatDraft{100, "mine", true}, std::nullopt, 0, true, ChatDraft{100, "mine", true}},
        {"an unsynced draft stays", ChatDraft{100, "mine", false}, std::nullopt, 0, false, ChatDraft{100, "mine", false}},
    };
    for (const Case& k : cases) {
        ChatDraftMap local;
        if (k.local)
            local.insert("c", *k.local);
        MergeContext context;
        if (k.cleared)
            context.cleared.insert("c", k.cleared);
        if (k.pending)
            context.pending.insert("c");
        const auto merged = mergeDrafts(local, {conv("c", k.server)}, context);
        // An empty result means that nothing changed, so the map passed in is still the one in
        // force.
        const ChatDraftMap after = merged.value_or(local);
        const auto got = after.contains("c") ? std::optional(after.value("c")) : std::nullopt;
        EXPECT_EQ(got, k.expected) << k.what;
        // This matters in both directions: an unreported change would be lost, and a reported one
        // that changed nothing would cause needless work at each reload of the list.
        EXPECT_EQ(merged.has_value(), got != k.local) << k.what << ": reports a change exactly when there is one";
    }
}

TEST(DraftMerge, ServerTimesAreMovedToOurClockFirst)
{
    // The server runs 60 s ahead: its 150 is our 90, before our edit at 100.
    MergeContext ahead;
    ahead.serverAhead = 60;
    const ChatDraftMap local{{"c", ChatDraft{100, "mine", false}}};
    EXPECT_FALSE(mergeDrafts(local, {conv("c", ServerDraft{150, "theirs"})}, ahead));
    // Cleared at our 100; the server wrote its draft at its 170, our 110: after the clearing.
    ahead.cleared.insert("c", 100);
    const auto taken = mergeDrafts({}, {conv("c", ServerDraft{170, "theirs"})}, ahead);
    ASSERT_TRUE(taken);
    // The draft is kept with 110, our clock's time, and not with the server's 170. Later merges
    // compare it with our own edits, so both must be on one clock.
    EXPECT_EQ(taken->value("c"), (ChatDraft{110, "theirs", true}));
}

TEST(DraftMerge, AServerDraftTheUserClearedSinceIsToldToGoAgain)
{
    struct Case {
        const char* what;
        std::optional<ChatDraft> local;
        std::optional<ServerDraft> server;
        qint64 cleared;
        bool pending;
        bool forget;
    };
    // A conversation is named when the server's draft is no newer than the clearing, no push is
    // waiting and nothing has been typed since. The tie goes the same way as in mergeDrafts: 90
    // against a mark at 90 is cleared, 91 is not. So a draft kept out of our list because of a
    // mark is also one the server is told to drop, unless a push will do it anyway.
    const Case cases[] = {
        {"cleared after the server's draft", std::nullopt, ServerDraft{90, "theirs"}, 100, false, true},
        {"cleared at the same second", std::nullopt, ServerDraft{90, "theirs"}, 90, false, true},
        {"the server's draft is newer", std::nullopt, ServerDraft{91, "theirs"}, 90, false, false},
        {"never cleared", std::nullopt, ServerDraft{90, "theirs"}, 0, false, false},
        {"a push is on its way", std::nullopt, ServerDraft{90, "theirs"}, 100, true, false},
        {"typed again since: its own push tells the server", ChatDraft{110, "mine", false}, ServerDraft{90, "theirs"},
            100, false, false},
        {"the server holds none", std::nullopt, std::nullopt, 100, false, false},
    };
    for (const Case& k : cases) {
        ChatDraftMap local;
        if (k.local)
            local.insert("c", *k.local);
        MergeContext context;
        if (k.cleared)
            context.cleared.insert("c", k.cleared);
        if (k.pending)
            context.pending.insert("c");
        EXPECT_EQ(draftsToForget(local, {conv("c", k.server)}, context), k.forget ? QStringList{"c"} : QStringList{})
            << k.what;
    }
}

TEST(DraftFile, ReadsWhatItWritesAndSkipsWhatItCannotRead)
{
    // "b" has both a draft and a cleared mark, so the two must share one entry in the file without
    // overwriting each other. The blanks inside and around a text have to come back unchanged.
    const DraftFile file{{{"a", ChatDraft{5, " two  spaces ", true}}, {"b", ChatDraft{0, "x", false}}},
        {{"b", 3}, {"c", 4}}};
    EXPECT_EQ(decodeDrafts(encodeDrafts(file)), file);

    // Entries with neither a readable body nor a whole-number cleared time are dropped one by one,
    // and the rest are kept. For "c" the missing time becomes 0, and "synced": 1 is not a boolean,
    // so the draft counts as unsynced.
    const auto skipped = decodeDrafts(R"({"a": {"body": 3}, "b": "text", "c": {"body": "kept", "synced": 1},
        "d": {"body": "d", "at": 7, "synced": true}, "e": {"cleared": 9}, "f": {"cleared": "9"}, "g": {"cleared": 1.5}})");
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->drafts, (ChatDraftMap{{"c", ChatDraft{0, "kept", false}}, {"d", ChatDraft{7, "d", true}}}));
    EXPECT_EQ(skipped->cleared, (ClearedMarks{{"e", 9}}));

    // Here the whole file is refused, not just the entry: a time that is present but not a whole
    // number beside a good body, a root that is no object, or text that is no JSON.
    for (const char* bad : {R"({"a": {"body": "x", "at": "5"}})", R"({"a": {"body": "x", "at": 1.5}})", "[]", "not json"})
        EXPECT_FALSE(decodeDrafts(bad)) << bad;
}

TEST(DraftFile, NamedFromAHashOfTheLowerCasedUserName)
{
    // User names that differ just in case share one file, so signing in as "Sara" and later as
    // "sara" finds the same drafts. The name must not give away whose they are.
    const QString name = draftsFileName("Sara");
    EXPECT_EQ(name, draftsFileName("sara"));
    EXPECT_NE(name, draftsFileName("reza"));
    EXPECT_FALSE(name.contains("sara", Qt::CaseInsensitive));
    EXPECT_TRUE(name.startsWith("chat_drafts_") && name.endsWith(".json")) << name.toStdString();
}

// Runs the store in a ChatFixture against the local server. The folder belongs to the test and not
// to the fixture, so replacing the fixture acts as a restart of the app: what was in memory is
// gone and the files remain.
class ChatDraftsOnServer : public LocalServerTest {
protected:
    // Has to be declared before f: members are initialized in this order, and f's initializer
    // calls fixture(), which reads the folder's path.
    QTemporaryDir folder;
    std::unique_ptr<test::ChatFixture> f = fixture();
    // Declared after f, so the subscriptions are destroyed first, while the container they listen
    // to still exists.
    std::vector<state::Subscription> subs;

    std::unique_ptr<test::ChatFixture> fixture()
    {
        auto made = std::make_unique<test::ChatFixture>();
        // Set before anything reads the drafts store, so that it works in the temporary folder
        // from the start.
        made->c.overrideWith(chatDraftsFolderProvider, state::overrideValue(chatDraftsFolderProvider, folder.path()));
        return made;
    }
    // Signs in, gives the api the fixture's clock so that tests can step through its waits, and
    // then listens to the store. The listener does nothing; the subscription is what counts, and
    // subs holds it. Returning before the file was read would let a test write into a store that
    // has not loaded yet.
    void start(const QString& user = u"sara"_s)
    {
        f->signInAs(server().address(), server().signIn(), user);
        f->c.read(session::apiProvider)->setClock(f->clock);
        subs.push_back(f->c.listen(chatDraftsProvider, [](const auto&) {}));
        KIVO_WAIT_FOR(drafts().loaded());
    }
    // The app quits and starts again over the same folder, with its conversation list loaded.
    void restartWithList()
    {
        // The subscriptions belong to the old fixture's container, so they have to go before the
        // assignment below destroys it.
        subs.clear();
        f = fixture();
        start();
        subs.push_back(f->c.listen(chatConversationsProvider, [](const auto&) {}));
        f->settled(chatConversationsProvider);
    }
    // Asks the server directly and bypasses the store, to show what the server really holds. The
    // time is left at 0, because callers look just at whether there is a draft and at its text. An
    // unknown conversation gives the same empty answer as one without a draft.
    std::optional<ServerDraft> serverDraft(const QString& id)
    {
        const QJsonObject inbox = server().request("GET", u"/api/phone/inbox/conversations"_s, {},
            {{"Authorization", "Bearer " + server().signIn().toUtf8()}}).object();
        for (const QJsonValue& c : inbox["conversations"].toArray())
            if (c["id"].toString() == id && c["draft"].isObject())
                return ServerDraft{0, c["draft"]["body"].toString()};
        return std::nullopt;
    }
    ChatDrafts& drafts() { return f->c.notifier(chatDraftsProvider); }
    ChatDraftMap state() { return f->c.read(chatDraftsProvider); }
    // The draft requests the server has received so far, in order, as "conversation=text". A
    // clearing is a push of an empty text and reads "conv-1=". The list is the server's, so it
    // goes on across a restart of the app.
    QStringList pushed()
    {
        QStringList out;
        for (const QJsonValue& r : server().requests(u"/api/phone/inbox/draft"_s)) {
            const QJsonObject body = QJsonDocument::fromJson(r["body"].toString().toUtf8()).object();
            out << body["conversation"].toString() + u'=' + body["body"].toString();
        }
        return out;
    }
};

TEST_F(ChatDraftsOnServer, TypingPushesOnceAfterThePause)
{
    start();
    for (const char* text : {"a", "ab", "abc"}) {
        drafts().write("conv-1", text);
        f->clock->advance(300ms);
    }
    // The steps of 300 ms are shorter than the pause, so each new text puts the push off again:
    // 900 ms after the first write nothing has been sent and the draft is still unsynced.
    EXPECT_EQ(state().value("conv-1"), (ChatDraft{f->clock->now().toSecsSinceEpoch(), "abc", false}));
    // The last text is now 900 ms old, which is past the pause, and the single push carries "abc".
    f->clock->advance(600ms);
    KIVO_WAIT_FOR(state().value("conv-1").synced);
    drafts().write("conv-1", "abc"); // nothing new: no push
    f->clock->advance(900ms);
    // That nothing was pushed cannot be waited for, so a second conversation serves as a marker:
    // once its push is the second in the list, none for the unchanged "abc" can have come before
    // it.
    drafts().write("conv-3", "marker");
    f->clock->advance(900ms);
    KIVO_WAIT_EQ(pushed().size(), 2);
    EXPECT_EQ(pushed(), (QStringList{"conv-1=abc", "conv-3=marker"}));
}

TEST_F(ChatDraftsOnServer, ClearingRemovesAtOnceAndPushesAnEmptyText)
{
    start();
    drafts().write("conv-1", "soon gone");
    // Pushes at once, without the pause; the clock is not moved here.
    drafts().flush("conv-1");
    KIVO_WAIT_FOR(state().value("conv-1").synced);
    // A text of blanks counts as cleared. The draft goes from the state right away, while the push
    // waits for the pause and sends an empty text, not the blanks.
    drafts().write("conv-1", "   ");
    EXPECT_FALSE(state().contains("conv-1"));
    f->clock->advance(900ms);
    KIVO_WAIT_EQ(pushed(), (QStringList{"conv-1=soon gone", "conv-1="}));
}

TEST_F(ChatDraftsOnServer, TheServersDraftComesInAndASentMessageKeepsItOut)
{
    start();
    subs.push_back(f->c.listen(chatConversationsProvider, [](const auto&) {}));
    // The sample's group chat has a draft written two hours before the server's now.
    KIVO_WAIT_FOR(state().contains("conv-2"));
    const qint64 serverNow = server().now().toSecsSinceEpoch();
    const qint64 ahead = serverNow - f->clock->now().toSecsSinceEpoch();
    // The server's clock and the fixture's differ, and the store keeps times on ours. Taking the
    // difference off the server's time leaves two hours before our own now. The 3 seconds allow
    // for the two clocks being read at different moments and for rounding to whole seconds.
    EXPECT_NEAR(double(state().value("conv-2").at), double(serverNow - 7200 - ahead), 3.0);
    EXPECT_EQ(state().value("conv-2").body, "Agenda for Monday");

    drafts().sent("conv-2");
    EXPECT_FALSE(state().contains("conv-2"));
    // Makes the conversation list load again, which runs the merge with whatever draft the server
    // reports. The mark left by sent() is later than that draft, so it is not taken back.
    f->raise("inbox");
    f->settled(chatConversationsProvider);
    EXPECT_FALSE(state().contains("conv-2")) << "the server's older draft stays out";
}

// The group chat holds the server's draft "Agenda for Monday"; the user types over it and sends.
TEST_F(ChatDraftsOnServer, ASentMessageClearsTheDraftOnTheServerTooAndNothingBringsItBack)
{
    start();
    subs.push_back(f->c.listen(chatConversationsProvider, [](const auto&) {}));
    KIVO_WAIT_FOR(state().contains("conv-2"));
    drafts().write("conv-2", "Agenda moved to Tuesday");
    // Comes before the typing pause is over, so the text just written is never pushed: the one
    // request expected is the empty one.
    drafts().sent("conv-2");
    KIVO_WAIT_EQ(pushed(), QStringList{"conv-2="});
    // Having received the request is not the same as having dropped the draft, so the server's own
    // list is asked as well.
    KIVO_WAIT_FOR(!serverDraft("conv-2"));

    f->raise("inbox");
    f->settled(chatConversationsProvider);
    EXPECT_FALSE(state().contains("conv-2")) << "after a reload";
    restartWithList();
    EXPECT_FALSE(state().contains("conv-2")) << "after a restart";

    // Sending where there was never a draft asks nothing of the server.
    const QStringList before = pushed();
    drafts().sent("conv-1");
    // The reload also runs the check for drafts the server should forget, so a needless push from
    // either side would show up in the comparison.
    f->raise("inbox");
    f->settled(chatConversationsProvider);
    EXPECT_EQ(pushed(), before);
    EXPECT_FALSE(pushed().contains("conv-1="));
}

// The server missed the clearing (it failed, or the app quit first): the file keeps when the
// user sent, so the older draft stays out after a restart, and the server is told again.
TEST_F(ChatDraftsOnServer, AClearingTheServerMissedIsToldAgainAfterARestart)
{
    // Fails one request to the draft path with 503 and lets the next through, so the first
    // clearing is lost and the repeated one arrives.
    server().script(QJsonObject{{"path", "/api/phone/inbox/draft"}, {"status", 503},
        {"json", QJsonObject{{"error", "Try again later."}}}, {"times", 1}});
    start();
    subs.push_back(f->c.listen(chatConversationsProvider, [](const auto&) {}));
    KIVO_WAIT_FOR(state().contains("conv-2"));
    drafts().sent("conv-2");
    KIVO_WAIT_EQ(pushed().size(), 1);
    ASSERT_TRUE(serverDraft("conv-2")) << "the server did not take the clearing";

    restartWithList();
    EXPECT_FALSE(state().contains("conv-2"));
    // The second push comes from the new session: the file still holds the time of the clearing,
    // the reloaded list still holds the older draft, and draftsToForget puts the two together.
    KIVO_WAIT_EQ(pushed(), (QStringList{"conv-2=", "conv-2="}));
    KIVO_WAIT_FOR(!serverDraft("conv-2"));
    // Typing after the clearing is a draft again, and comes back after a restart.
    drafts().write("conv-2", "Agenda, second try");
    drafts().flush("conv-2");
    KIVO_WAIT_FOR(state().value("conv-2").synced);
    restartWithList();
    EXPECT_EQ(state().value("conv-2").body, "Agenda, second try");
}

TEST_F(ChatDraftsOnServer, DraftsSurviveARestartInAPrivateFile)
{
    // Signs in as "Sara" here and as "sara" after the restart; both must lead to the same file.
    start(u"Sara"_s);
    drafts().write("conv-1", "typed before quitting");
    const QString path = folder.filePath(draftsFileName("sara"));
    // An empty JSON object "{}" is two bytes long, so a larger file is one that already holds the
    // draft. Waiting just for the file to exist could end too early.
    KIVO_WAIT_FOR(QFile::exists(path) && QFile(path).size() > 2);
    // The mask leaves out the owner's rights, so the check is that neither the group nor others
    // can read or write the typed text.
    EXPECT_EQ(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());

    subs.clear();
    f = fixture();
    start(u"sara"_s);
    EXPECT_EQ(state().value("conv-1").body, "typed before quitting");
    // The clock was not moved, so the pause never ended and nothing was pushed. The file has to
    // remember that, or the text would pass as known to the server and the next merge would drop
    // it.
    EXPECT_FALSE(state().value("conv-1").synced);
}

// Drafts go with the session that wrote them: signing out leaves none on disk, also those an
// earlier version left from its sessions, and the next session starts without them.
TEST_F(ChatDraftsOnServer, SigningOutTakesTheDraftsWithIt)
{
    start();
    QFile earlier(folder.filePath(draftsFileName("reza")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write(R"({"conv-9": {"body": "old", "at": 1, "synced": false}})");
    earlier.close();
    drafts().write("conv-1", "not for the next session");
    const QString path = folder.filePath(draftsFileName("sara"));
    // Sign-out must find a file to delete, otherwise the checks below would pass without it having
    // done anything.
    KIVO_WAIT_FOR(QFile::exists(path) && QFile(path).size() > 2);

    f->signOut();
    EXPECT_TRUE(state().isEmpty());
    // Checked without waiting: the files must be gone when signOut() returns. Hidden files are
    // listed too, so a leftover under a dotted name would be noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    // The same fixture signs in again, so this also shows that nothing was kept in memory, not
    // just that the file is gone.
    start();
    EXPECT_FALSE(state().contains("conv-1"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ChatDraftsOnServer, OnlyTheServersOwnNotFoundTurnsSyncOff)
{
    // Both answers are a 404, so the status alone cannot decide. "Not found." means the server has
    // no drafts at all and ends syncing; a 404 about one conversation says nothing about the
    // others, whose drafts must still be pushed.
    struct Case {
        const char* error;
        bool off;
    };
    for (const Case& k : {Case{"Not found.", true}, Case{"That conversation does not exist.", false}}) {
        // The counts below start from one request in each round, so the earlier round's requests
        // must not be in the server's list.
        server().reset();
        subs.clear();
        f = fixture();
        start();
        server().script(QJsonObject{{"path", "/api/phone/inbox/draft"}, {"status", 404},
            {"json", QJsonObject{{"error", k.error}}}});
        drafts().write("conv-1", k.error); // each round types something new over the file's draft
        drafts().flush("conv-1");
        KIVO_WAIT_EQ(pushed().size(), 1);
        // The request is listed before its answer has been handled. Without this wait the next
        // draft could be pushed while syncing still counts as on.
        if (k.off)
            KIVO_WAIT_FOR(drafts().syncOff());
        drafts().write("conv-3", QString::fromLatin1(k.error) + " marker");
        drafts().flush("conv-3");
        if (k.off) {
            // A later request of the same client has been answered: a push would have come first.
            bool answered = false;
            f->c.read(session::apiProvider)->chatInbox([&](const auto&) { answered = true; });
            KIVO_WAIT_FOR(answered);
            EXPECT_EQ(pushed().size(), 1) << k.error;
        } else {
            // With syncing still on, the second conversation's draft goes out in spite of the
            // first one's 404.
            KIVO_WAIT_EQ(pushed().size(), 2);
            EXPECT_FALSE(drafts().syncOff());
        }
    }
}

} // namespace
