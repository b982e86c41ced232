// The Inbox against the local Kivo server: a voicemail or feedback recording reported as
// listened to (the server's 400 for a new one marks it read instead), removing a greeting,
// reloading the greetings after a call, dropping cached greeting audio, and a voicemail played
// from the private cache.
#include "provider_test_support.h"
#include "wait.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/voicemail/feedback_view_data.h"
#include "features/inbox/inbox_state.h"
#include "features/inbox/voicemail/voice_card.h"
#include "features/inbox/voicemail/voicemail_greetings_actions.h"
#include "features/inbox/voicemail/voicemail_view_actions.h"
#include "features/inbox/voicemail/voicemail_view_model.h"

#include "core/audio/clip_player.h"
#include "core/audio/media_cache.h"
#include "core/audio/player_factory.h"
#include "core/data/data_providers.h"
#include "core/sip/sip_providers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kivo::inbox {
namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

// Holds the call that the tests pretend is up. The fixture routes the app's current call through
// it, so a test can start and end a call without any SIP traffic.
class CallFeed : public state::Notifier<std::optional<sip::CallInfo>> {
public:
    // There is no call until a test sets one.
    std::optional<sip::CallInfo> build(state::Ref&) override { return std::nullopt; }
    void set(std::optional<sip::CallInfo> v) { setState(std::move(v)); }
};
const state::NotifierProvider<CallFeed> callFeedProvider("callFeed");

// Gives each test a signed-in container, a temporary cache folder and a call it can control. The
// tests act through the Inbox's functions and models, then check both the requests the server
// recorded and the state that came back.
class InboxServerTest : public testing::LocalServerTest {
protected:
    // The overrides are in place before the sign-in, so whatever the sign-in starts already sees
    // the temporary folder and the test's own call.
    void SetUp() override
    {
        LocalServerTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // usable folder.
        ASSERT_TRUE(cache.isValid());
        f.c.overrideWith(audio::mediaCacheFolderProvider, state::overrideValue(audio::mediaCacheFolderProvider, cache.path()));
        // The override watches the feed instead of reading it once, so each set() reaches whatever
        // follows the current call.
        f.c.overrideWith(sip::currentCallProvider, std::make_shared<state::Provider<std::optional<sip::CallInfo>>>(
            "currentCall", [](state::Ref& ref) { return ref.watch(callFeedProvider); }));
        f.signIn(server().address(), server().signIn());
        // Forgets the requests made while signing in, so a test counts only its own.
        server().clearRequests();
    }

    // The actions the server was sent, as "id action", in order.
    QStringList actions(const QString& path)
    {
        QStringList out;
        for (const QJsonValue& r : server().requests(path)) {
            const QJsonObject o = r.toObject();
            // Reloads go to the same path as GET requests; they are skipped so that only what was
            // asked of the server remains.
            if (o.value("method"_L1).toString() != "POST"_L1)
                continue;
            // The server records a body as text, so it has to be parsed again here.
            const QJsonObject body = QJsonDocument::fromJson(o.value("body"_L1).toString().toUtf8()).object();
            out << body.value("id"_L1).toString() + u' ' + body.value("action"_L1).toString();
        }
        return out;
    }

    testing::ProviderFixture f;
    QTemporaryDir cache;
};

// Looks at the state as it is now, without waiting. It gives nothing while the list has not loaded
// or when the id is not in it, so a wait has to test the result before using it.
std::optional<api::Voicemail> voicemail(state::Container& c, const QString& id)
{
    if (const auto* list = c.read(data::voicemailProvider).settled())
        for (const api::Voicemail& v : *list)
            if (v.id == id)
                return v;
    return std::nullopt;
}

TEST_F(InboxServerTest, ListenedMarksANewVoicemailReadOnceAndOnlyReloadsAHeardOne)
{
    // The handle is held for the whole test, so the list keeps a listener through the reloads that
    // follow.
    auto keep = f.c.listen(data::voicemailProvider, [](const auto&) {});
    ASSERT_TRUE(f.settled(data::voicemailProvider).hasData());
    ASSERT_TRUE(voicemail(f.c, u"vm-1"_s)->isNew);

    // The last argument says the card believes the voicemail is new. The server refuses the report
    // with a 400, and because of that belief the refusal leads to "mark_read", hence the two
    // actions in this order.
    recordingListened(f.c, RecordingKind::voicemail, u"vm-1"_s, true);
    KIVO_WAIT_FOR(voicemail(f.c, u"vm-1"_s) && !voicemail(f.c, u"vm-1"_s)->isNew);
    EXPECT_EQ(actions(u"/api/phone/voicemails"_s), (QStringList{u"vm-1 listened"_s, u"vm-1 mark_read"_s}));

    // Heard now: the report goes through and the list reloads with the listener in it.
    server().clearRequests();
    recordingListened(f.c, RecordingKind::voicemail, u"vm-1"_s, false);
    // One listener, not two: the refused first report added nobody.
    KIVO_WAIT_FOR(voicemail(f.c, u"vm-1"_s) && voicemail(f.c, u"vm-1"_s)->listenedBy.size() == 1);
    EXPECT_EQ(actions(u"/api/phone/voicemails"_s), QStringList{u"vm-1 listened"_s});

    // A 400 for an item the card believes heard only reloads: nothing is marked.
    server().clearRequests();
    // The voicemail is heard by now and the server would accept the report, so the refusal has to
    // be scripted.
    server().script({{"path", "/api/phone/voicemails"}, {"status", 400}, {"body", QJsonObject{{"error", "No."}}}});
    recordingListened(f.c, RecordingKind::voicemail, u"vm-1"_s, false);
    // This count includes GET requests, unlike actions(). Checking right after the first request
    // could pass simply because a wrong "mark_read" had not been sent yet.
    KIVO_WAIT_FOR(server().requests(u"/api/phone/voicemails"_s).size() >= 2); // the report, then the reload
    EXPECT_EQ(actions(u"/api/phone/voicemails"_s), QStringList{u"vm-1 listened"_s});
}

// The server lists a listener again for every play; the card's faces and "Heard by" show each
// person once, with when they last heard it.
TEST_F(InboxServerTest, EveryPlayIsReportedButAListenerIsShownOnce)
{
    VoiceListModel list(&f.c);
    // Finds the row on each call, because the rows change with every reload. A missing row gives
    // an empty list, which lets the wait below start before anything has loaded.
    const auto listeners = [&] {
        for (const QVariant& row : list.rows())
            if (row.toMap().value(u"id"_s) == u"vm-2"_s)
                return row.toMap().value(u"listeners"_s).toList();
        return QVariantList();
    };
    KIVO_WAIT_EQ(listeners().size(), 1);
    const QDateTime before = listeners().at(0).toMap().value(u"at"_s).toDateTime();
    // Each round waits for its own reload before the next report. The server's list grows from one
    // entry to 2 and then 3, while the row must still show one person.
    for (int played = 1; played <= 2; ++played) {
        recordingListened(f.c, RecordingKind::voicemail, u"vm-2"_s, false);
        KIVO_WAIT_FOR(voicemail(f.c, u"vm-2"_s) && voicemail(f.c, u"vm-2"_s)->listenedBy.size() == 1 + played);
    }
    // Delivers pending changes, so the rows are read after the model has taken in the last reload.
    f.c.flush();
    ASSERT_EQ(listeners().size(), 1);
    const QVariantMap sara = listeners().at(0).toMap();
    EXPECT_EQ(sara.value(u"username"_s).toString(), u"sara"_s);
    EXPECT_GT(sara.value(u"at"_s).toDateTime(), before) << "the last listen";
}

TEST_F(InboxServerTest, FeedbackFollowsTheSameRulesAndCountsItsNewRecordings)
{
    auto keep = f.c.listen(unreadFeedbackProvider, [](int) {});
    // The test data starts with one new recording; the steps below move this count to 0, back to 1
    // and to 0 again.
    KIVO_WAIT_EQ(f.c.read(unreadFeedbackProvider), 1);
    EXPECT_TRUE(f.c.read(hasFeedbackBoxProvider));

    QString failure;
    recordingListened(f.c, RecordingKind::feedback, u"fb-1"_s, true);
    KIVO_WAIT_EQ(f.c.read(unreadFeedbackProvider), 0);
    EXPECT_EQ(actions(u"/api/phone/feedback"_s), (QStringList{u"fb-1 listened"_s, u"fb-1 mark_read"_s}));

    // Besides testing the marker, this brings the count back to 1, so the later "mark_read" has a
    // visible change to wait for.
    recordingAction(f.c, RecordingKind::feedback, u"fb-1"_s, u"mark_unread"_s);
    KIVO_WAIT_EQ(f.c.read(unreadFeedbackProvider), 1);

    // The server does not know this id and answers with an error. The first function tells whether
    // the card is still there, the second receives the message.
    recordingAction(f.c, RecordingKind::feedback, u"gone"_s, u"delete"_s,
                    {[] { return true; }, [&](const QString& m) { failure = m; }});
    KIVO_WAIT_FOR(!failure.isEmpty());
    EXPECT_EQ(failure, u"That recording is gone."_s) << "the server's message, unchanged";

    // A card that has gone shows nothing.
    failure.clear();
    recordingAction(f.c, RecordingKind::feedback, u"gone"_s, u"delete"_s,
                    {[] { return false; }, [&](const QString& m) { failure = m; }});
    // A dropped message leaves nothing to wait for. This action is sent after the delete, so once
    // the count falls from 1 to 0 the delete has had its time to report, and an empty text means
    // something.
    recordingAction(f.c, RecordingKind::feedback, u"fb-1"_s, u"mark_read"_s); // a later marker
    KIVO_WAIT_EQ(f.c.read(unreadFeedbackProvider), 0);
    EXPECT_TRUE(failure.isEmpty());
}

TEST_F(InboxServerTest, RemovingAGreetingSendsItsBodyReloadsAndDropsTheCachedAudio)
{
    auto startup = f.c.listen(greetingsStartupProvider, [](bool) {});
    auto keep = f.c.listen(voicemailGreetingsProvider, [](const auto&) {});
    const auto first = f.settled(voicemailGreetingsProvider);
    // Both parts are needed before first(): the list must have loaded, and it must not be empty.
    ASSERT_TRUE(first.settled() && first.settled()->size() == 1);
    const MailboxGreetings box = first.settled()->first();
    ASSERT_TRUE(box.unavailableRecorded);

    // The greeting was played, so its audio waits in the cache.
    const QString clip = greetingClipId(box, u"unavailable"_s);
    const QString file = f.c.read(audio::mediaCacheProvider)->clipFile(clip);
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, so no handle is left when it is to be removed. It stays empty, as only its
    // existence counts.
    QFile(file).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFileInfo::exists(file));

    removeGreeting(f.c, box, u"unavailable"_s);
    KIVO_WAIT_FOR(!QFileInfo::exists(file));
    // The state may hold no list for a moment during the reload, so the pointer is tested before
    // its first entry is read.
    KIVO_WAIT_FOR(f.c.read(voicemailGreetingsProvider).settled() &&
                  !f.c.read(voicemailGreetingsProvider).settled()->first().unavailableRecorded);
    const QJsonArray sent = server().requests(u"/api/phone/voicemail-greetings"_s);
    QJsonObject body;
    // The same path also served the loads of the list, so only a POST body is kept.
    for (const QJsonValue& r : sent)
        if (r.toObject().value("method"_L1) == "POST"_L1)
            body = QJsonDocument::fromJson(r.toObject().value("body"_L1).toString().toUtf8()).object();
    EXPECT_EQ(body, (QJsonObject{{"action", "delete"}, {"context", "default"}, {"mailbox", "101"}, {"kind", "unavailable"}}));

    // Any reload drops cached greetings too.
    QFile(file).open(QIODevice::WriteOnly);
    // Nothing is deleted on the server this time: the reload alone has to remove the file.
    f.c.invalidate(voicemailGreetingsProvider);
    KIVO_WAIT_FOR(!QFileInfo::exists(file));
}

TEST_F(InboxServerTest, TheGreetingsReloadWhenACallHasBeenOverForOneAndAHalfSeconds)
{
    auto keep = f.c.listen(voicemailGreetingsProvider, [](const auto&) {});
    ASSERT_TRUE(f.settled(voicemailGreetingsProvider).hasData());
    // Counts the requests for greetings since the last clear, which comes after the first load, so
    // it starts at 0.
    const auto loads = [&] { return server().requests(u"/api/phone/voicemail-greetings"_s).size(); };
    server().clearRequests();

    // Created before the call begins, so it sees both the start and the end; the wait counts from
    // the end.
    GreetingsCallWatch watch(f.c);
    f.c.notifier(callFeedProvider).set(sip::CallInfo());
    // Each change is delivered on its own. Set twice before a flush, the call could come and go
    // without the watch noticing.
    f.c.flush();
    f.c.notifier(callFeedProvider).set(std::nullopt);
    f.c.flush();
    f.clock->advance(1499ms);
    // That nothing was sent cannot be waited for directly. A full round trip for the voicemails
    // gives a reload that started too early the time to reach the server before the count is
    // checked.
    f.c.invalidate(data::voicemailProvider); // a later request through the same client, as a marker
    auto vm = f.c.listen(data::voicemailProvider, [](const auto&) {});
    ASSERT_TRUE(f.settled(data::voicemailProvider).hasData());
    EXPECT_EQ(loads(), 0) << "not before 1500 ms";
    // 1499 ms and 1 ms make exactly 1500, so the reload must come at the limit and not only after
    // it.
    f.clock->advance(1ms);
    KIVO_WAIT_EQ(loads(), 1);
}

TEST_F(InboxServerTest, RecordingIsRefusedDuringACallAndNeedsTheMailboxsLine)
{
    MailboxGreetings box;
    box.mailbox = u"101"_s;
    box.extension = u"999"_s;
    EXPECT_EQ(recordGreeting(f.c, box, u"busy"_s), RecordOutcome::noLine) << "no line has extension 999";
    f.c.notifier(callFeedProvider).set(sip::CallInfo());
    f.c.flush();
    // The mailbox no longer asks for extension 999, so the refusal now comes from the call that
    // was just set.
    box.extension = u"101"_s;
    EXPECT_EQ(recordGreeting(f.c, box, u"busy"_s), RecordOutcome::callUp);

    api::PhoneLine a, b;
    a.id = 4;
    a.extension = u"1010"_s;
    b.id = 7;
    b.extension = u"101"_s;
    EXPECT_EQ(greetingLine({{a, true}, {b, false}}, box), 7) << "registered or not, the exact extension";
}

// Lists the action names on one side of a card, "leading", "trailing" or "menu", in the order they
// are shown.
QStringList sideOf(const VoiceListModel& list, const QString& id, const char* side)
{
    QStringList out;
    for (const QVariant& a : list.actions(id).value(QString::fromLatin1(side)).toList())
        out << a.toMap().value(u"action"_s).toString();
    return out;
}

// A card's actions: a voicemail from outside offers "Message" once the server has named an SMS
// channel, and texting the caller starts an SMS conversation with the number on that channel;
// a colleague's voicemail is never texted.
TEST_F(InboxServerTest, AVoicemailFromOutsideCanBeTextedFromItsCard)
{
    VoiceListModel list(&f.c);
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Rows);
    EXPECT_EQ(sideOf(list, u"vm-1"_s, "leading"), (QStringList{u"callBack"_s, u"copyId"_s})) << "no SMS channel known yet";
    // Listening starts the load of the conversations, which brings the SMS channel. The card has
    // to pick it up by itself, as the same model is asked again below.
    auto keepChats = f.c.listen(chatConversationsProvider, [](const auto&) {});
    KIVO_WAIT_FOR(sideOf(list, u"vm-1"_s, "leading").contains(u"message"_s));
    // The channel is known by now, so the missing "message" is due to the caller being a
    // colleague.
    EXPECT_EQ(sideOf(list, u"vm-2"_s, "leading"), (QStringList{u"callBack"_s, u"copyId"_s}));
    EXPECT_EQ(sideOf(list, u"vm-1"_s, "trailing"), (QStringList{u"toggleHeard"_s, u"remove"_s}));
    // The menu is the leading side, then "fullSize", then the trailing side.
    EXPECT_EQ(sideOf(list, u"vm-1"_s, "menu"),
              (QStringList{u"callBack"_s, u"message"_s, u"copyId"_s, u"fullSize"_s, u"toggleHeard"_s, u"remove"_s}));

    server().clearRequests();
    list.run(u"vm-1"_s, u"message"_s);
    // The pending chat is set once the conversation has been started, so after this wait the
    // request is certain to be recorded.
    KIVO_WAIT_FOR(f.c.read(pendingChatProvider).has_value());
    const QJsonArray posts = server().requests(u"/api/phone/inbox/conversations"_s);
    ASSERT_FALSE(posts.isEmpty());
    const QJsonObject body = QJsonDocument::fromJson(posts[0].toObject().value("body"_L1).toString().toUtf8()).object();
    EXPECT_EQ(body, (QJsonObject{{"channel", "sms-1"}, {"external", "09127654321"}}));
    // Starting the conversation also switches the Inbox from voicemail to chat, where it can be
    // opened.
    EXPECT_EQ(f.c.read(inboxKindProvider), InboxKind::chat);
}

// Pulling a list down waits for its reload: the voicemail list as the Inbox reloads it, the
// feedback list for its recordings.
TEST_F(InboxServerTest, PullingAListWaitsForItsReload)
{
    for (const char* kind : {"voicemail", "feedback"}) {
        VoiceListModel list(&f.c);
        list.setKind(QString::fromLatin1(kind));
        // The list must show rows first; otherwise the empty state at the end could be left over
        // from before the reload.
        KIVO_WAIT_EQ(list.listState(), widgets::ListState::Rows);
        // The string_view makes this compare the text; two plain char pointers would be compared
        // by address.
        const QString path = kind == std::string_view("voicemail") ? u"/api/phone/voicemails"_s : u"/api/phone/feedback"_s;
        // Only the next GET is changed: it answers with an empty list after 0.3 seconds. The delay
        // leaves time to see that the reload is not reported as done too early.
        server().script({{"path", path}, {"method", "GET"}, {"delay", 0.3}, {"times", 1},
            {"json", kind == std::string_view("voicemail") ? QJsonValue(QJsonObject{{"voicemails", QJsonArray{}}})
                                                          : QJsonValue(QJsonObject{{"recordings", QJsonArray{}}})}});
        bool done = false;
        // The callback writes to a local variable, so the wait below also keeps that variable
        // alive until the callback has run.
        list.reload([&] { done = true; });
        EXPECT_FALSE(done) << kind;
        KIVO_WAIT_FOR(done);
        EXPECT_EQ(list.listState(), widgets::ListState::Empty) << kind << ": done once the new list is there";
    }
}

} // namespace
} // namespace kivo::inbox
