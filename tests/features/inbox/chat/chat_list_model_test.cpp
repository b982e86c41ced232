// The chat list, the narrow chat pane and starting conversations, against the local Kivo
// server's sample inbox: the rows each filter leaves, opening a conversation another screen
// asked for, marking read, the pane that keeps a closed chat drawn while it slides out, and the
// conversations the server makes for a new chat or SMS.
#include "features/inbox/chat/chat_list_model.h"
#include "features/inbox/chat/chat_list_rules.h"
#include "features/inbox/chat/chat_pane_model.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/chat/chat_screen_model.h"
#include "features/inbox/chat/chat_starter.h"
#include "features/inbox/chat/chat_texts.h"
#include "features/inbox/inbox_state.h"
#include "chat_test_support.h"
#include "wait.h"

#include "core/data/data_providers.h"
#include "core/l10n/app_language.h"
#include "core/widgets/avatar_face.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::inbox;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Pulls one role out of the rows as text, in row order. A key missing from a row reads as an empty
// string, so an expected "" can't tell an empty role from an absent one.
QStringList column(const QVariantList& rows, const QString& key)
{
    QStringList out;
    for (const QVariant& r : rows)
        out << r.toMap().value(key).toString();
    return out;
}

// The models of a test share the container f.c and talk to each other only through its providers.
// A test that changes a provider or a selection flushes the container before it reads what a model
// shows; whatever depends on a server answer is waited for with KIVO_WAIT_EQ or a signal spy.
class ChatList : public LocalServerTest {
protected:
    test::ChatFixture f;
    // Declared after f, so the subscriptions are destroyed before the fixture they were made
    // through.
    std::vector<state::Subscription> subs;

    void SetUp() override
    {
        f.signInAs(server().address(), server().signIn());
        // The callback is empty because only the listening matters. The directory is settled here,
        // before a test body builds its first model.
        subs.push_back(f.c.listen(data::directoryProvider, [](const auto&) {}));
        f.settled(data::directoryProvider);
    }
    std::optional<QString> selected() { return f.c.read(selectedChatProvider); }
    // Counts GETs only: the same path also takes the POSTs that make conversations, and those are
    // not reloads of the list.
    int listRequests()
    {
        int n = 0;
        for (const QJsonValue& r : server().requests(u"/api/phone/inbox/conversations"_s))
            n += r.toObject().value("method").toString() == "GET";
        return n;
    }
    // Each POST overwrites the one before, so the last recorded one is returned. With no POST at
    // all the body stays an empty object, and the caller's comparison fails on a missing value.
    QJsonObject lastPost(const QString& path)
    {
        QJsonObject body;
        for (const QJsonValue& r : server().requests(path)) {
            if (r.toObject().value("method").toString() == "POST")
                body = QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).object();
        }
        return body;
    }
};

TEST_F(ChatList, RowsFollowTheLineFilter)
{
    ChatListModel list(&f.c);
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Rows);
    EXPECT_EQ(column(list.rows(), "id"), (QStringList{"conv-3", "conv-1", "conv-2"})) << "the server's order";
    EXPECT_EQ(column(list.rows(), "preview").first(), "Office SMS · Thanks!") << "every conversation listed: the line first";
    // Each row names the row below it: conv-3 points to conv-1, conv-1 to conv-2, and the last row
    // has an empty id.
    EXPECT_EQ(column(list.rows(), "nextId"), (QStringList{"conv-1", "conv-2", ""}));
    EXPECT_EQ(column(list.rows(), "draft"), (QStringList{"", "", "Agenda for Monday"}));

    // An empty filter differs from no filter: it keeps the conversations without an SMS channel,
    // so conv-3 drops out.
    f.c.notifier(chatLineFilterProvider).set(u""_s);
    f.c.flush();
    EXPECT_EQ(column(list.rows(), "id"), (QStringList{"conv-1", "conv-2"}));
    // With one line chosen its name would repeat on each row, so the preview is now "Thanks!"
    // without "Office SMS" before it.
    f.c.notifier(chatLineFilterProvider).set(u"sms-1"_s);
    f.c.flush();
    EXPECT_EQ(column(list.rows(), "preview"), (QStringList{"Thanks!"}));
    f.c.notifier(chatLineFilterProvider).set(u"sms-gone"_s);
    f.c.flush();
    EXPECT_EQ(list.rows().size(), 3) << "a channel nobody uses lists everyone";

    // The selected chat shows its draft in its own composer, not on its row.
    list.select(u"conv-2"_s);
    // conv-2 was the one row with a draft, "Agenda for Monday", so selecting it leaves the whole
    // column empty.
    f.c.flush();
    EXPECT_EQ(column(list.rows(), "draft"), (QStringList{"", "", ""}));
    EXPECT_EQ(list.selectedId(), "conv-2");
    list.closeChat();
    f.c.flush();
    EXPECT_EQ(list.selectedId(), "");
}

// A group without a title of its own is titled with its people's names, joined as the language
// joins them; its picture takes its colours from the conversation, so they stay in Persian.
TEST_F(ChatList, AGroupsPictureKeepsItsColoursInEveryLanguage)
{
    ChatListModel list(&f.c);
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Rows);
    EXPECT_EQ(column(list.rows(), "avatarColorKey"), (QStringList{"", "", "conv-2"})) << "an SMS, a direct chat, a group";
    // The group conv-2 comes last of three in the server's order, hence index 2.
    const ChatConversation group = f.c.read(chatConversationsProvider).settled()->at(2);
    // The title and the colour key are worked out afresh at each call, so the same lambda gives
    // the face for whichever language is current.
    const auto colours = [&] {
        const widgets::AvatarFace face = widgets::avatarFace({.name = chatTitle(group), .colorKey = chatAvatarColorKey(group)});
        return std::pair(face.top, face.bottom);
    };
    const QString english = chatTitle(group);
    const auto inEnglish = colours();
    l10n::setCurrentLanguage(l10n::AppLanguage::fa);
    const QString persian = chatTitle(group);
    const auto inPersian = colours();
    // The language is set for the whole process, so English is put back before the checks and
    // later tests don't run in Persian.
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    // The titles have to differ, or equal colours would say nothing: they could come from the name
    // just as well as from the colour key.
    EXPECT_NE(persian, english);
    EXPECT_EQ(inPersian, inEnglish);
}

TEST_F(ChatList, EmptyAndFailedLists)
{
    // The latest script answers first: a failure, then an empty list.
    server().script(QJsonObject{{"path", "/api/phone/inbox/conversations"}, {"status", 200}, {"times", 1},
        {"json", QJsonObject{{"conversations", QJsonArray{}}, {"startChannels", QJsonArray{}}}}});
    // Each script answers one request. The 404 is spent on the first load, which leaves the empty
    // 200 for the retry.
    server().script(QJsonObject{{"path", "/api/phone/inbox/conversations"}, {"status", 404}, {"times", 1},
        {"json", QJsonObject{{"error", "Not found."}}}});
    ChatListModel list(&f.c);
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Failed);
    list.retry();
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Empty);
}

TEST_F(ChatList, APendingConversationOpensOnceTheListHoldsIt)
{
    ChatListModel list(&f.c);
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Rows);
    // A filtered-out SMS chat still opens (the search and the notifications go there).
    f.c.notifier(chatLineFilterProvider).set(u""_s);
    // The filter set above hides this SMS chat from the rows, so the pending id has to be looked
    // up among all conversations, not among the visible ones.
    f.c.notifier(pendingChatProvider).set(u"conv-3"_s);
    f.c.flush();
    KIVO_WAIT_EQ(selected(), std::optional(u"conv-3"_s));
    // The request is cleared once it is carried out; left in place, it could pull the user back to
    // conv-3 later.
    EXPECT_EQ(f.c.read(pendingChatProvider), std::nullopt);
    EXPECT_EQ(list.selectedId(), "conv-3");

    // One that no list holds is asked for once more, then given up.
    const int before = listRequests();
    f.c.notifier(pendingChatProvider).set(u"conv-missing"_s);
    f.c.flush();
    // The pending id going back to nullopt is the sign that the search has ended; the request
    // count is final only then.
    KIVO_WAIT_EQ(f.c.read(pendingChatProvider), std::nullopt);
    // Exactly one more GET: none would miss a conversation made since the last load, and a repeat
    // for each miss would never end.
    EXPECT_EQ(listRequests(), before + 1);
    EXPECT_EQ(selected(), std::optional(u"conv-3"_s)) << "the selection stays as it was";
}

TEST_F(ChatList, ReadMarksReloadAndRefusalsAreToldOnce)
{
    ChatListModel list(&f.c);
    subs.push_back(f.c.listen(unreadChatProvider, [](const auto&) {}));
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Rows);
    // The later counts build on this one: three unread in all, of which reading conv-3 takes away
    // two, leaving 1.
    ASSERT_EQ(f.c.read(unreadChatProvider), 3);
    list.markRead(u"conv-3"_s);
    KIVO_WAIT_EQ(f.c.read(unreadChatProvider), 1);

    // The spy is made after the first markRead has gone through, so what it records belongs to the
    // refused one.
    QSignalSpy failed(&list, &ChatListModel::failed);
    server().script(QJsonObject{{"path", "/api/phone/inbox/read"}, {"status", 403}, {"times", 1},
        {"json", QJsonObject{{"error", "You cannot read that."}}}});
    list.markRead(u"conv-1"_s);
    // An assertion rather than an expectation, because takeFirst on an empty spy is not allowed.
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(failed.takeFirst().at(0).toString(), "You cannot read that.");
    // A refused mark leaves the count where it was: conv-1 still has its unread message.
    EXPECT_EQ(f.c.read(unreadChatProvider), 1);
}

TEST_F(ChatList, TheNarrowPaneKeepsAClosedChatWhileItSlidesOut)
{
    ChatListModel list(&f.c);
    ChatPaneModel pane(&f.c);
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Rows);
    EXPECT_FALSE(pane.open());
    // The two widths pin the edge: at 559 the chat lies over the list, from 560 on it no longer
    // does.
    EXPECT_TRUE(pane.coversAt(559));
    EXPECT_FALSE(pane.coversAt(560));

    list.select(u"conv-1"_s);
    f.c.flush();
    EXPECT_TRUE(pane.open());
    EXPECT_EQ(pane.keptId(), "conv-1");

    pane.close();
    f.c.flush();
    EXPECT_FALSE(pane.open());
    EXPECT_EQ(pane.keptId(), "conv-1") << "drawn while it slides out";
    // The clock is moved by hand, so no real time passes. conv-2 is chosen 100 ms after the close
    // and checked 300 ms later, 400 ms after the close in all.
    f.clock->advance(std::chrono::milliseconds(100));
    list.select(u"conv-2"_s);
    f.c.flush();
    f.clock->advance(std::chrono::milliseconds(300));
    EXPECT_EQ(pane.keptId(), "conv-2") << "choosing again within the time cancels the forgetting";

    pane.close();
    f.c.flush();
    // Moving on by exactly the forgetting time is enough; not a millisecond more is needed.
    f.clock->advance(chatPaneForget);
    EXPECT_EQ(pane.keptId(), "");
    // Closing leaves no selection at all, which is nullopt and not an empty id.
    EXPECT_EQ(selected(), std::nullopt);

    // A selection the loaded list lacks closes the pane as if nothing were chosen.
    list.select(u"conv-gone"_s);
    f.c.flush();
    // The selected id alone doesn't open the pane; the conversation must also be in the loaded
    // list.
    EXPECT_FALSE(pane.open());
}

TEST_F(ChatList, StartingBeginsWhereTheFilterPoints)
{
    ChatListModel list(&f.c);
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Rows);
    ChatStarter starter(&f.c);
    QSignalSpy steps(&starter, &ChatStarter::step);

    starter.begin();
    // The step arrives within begin itself, so the spy is read without waiting. Asserting its size
    // first keeps takeFirst off an empty list.
    ASSERT_EQ(steps.size(), 1) << "the start channels of this server are known";
    EXPECT_EQ(steps.takeFirst().at(0).toString(), "choice");
    // The answer to the "choice" step: true goes on to the SMS sheet, false to the list of people.
    starter.chose(true);
    EXPECT_EQ(steps.takeFirst().at(0).toString(), "sms");
    EXPECT_EQ(starter.presetChannel(), "") << "asked, the sheet starts on the first channel";
    starter.chose(false);
    EXPECT_EQ(steps.takeFirst().at(0).toString(), "people");

    // A filter on one SMS line already answers the question, so begin skips "choice" and hands the
    // line over as the preset channel. The new filter counts at once, without a flush.
    f.c.notifier(chatLineFilterProvider).set(u"sms-1"_s);
    starter.begin();
    EXPECT_EQ(steps.takeFirst().at(0).toString(), "sms");
    EXPECT_EQ(starter.presetChannel(), "sms-1");

    // The empty filter means colleague chats, so begin goes straight to the people.
    f.c.notifier(chatLineFilterProvider).set(u""_s);
    starter.begin();
    EXPECT_EQ(steps.takeFirst().at(0).toString(), "people");
    const QStringList offered = column(starter.people(), "username");
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_FALSE(offered.contains("reza", Qt::CaseInsensitive)) << "a direct chat exists";
    EXPECT_FALSE(offered.contains("sara", Qt::CaseInsensitive)) << "the user";
    // A name already picked is taken out, a new one is added at the end, so the order of picking
    // is kept.
    EXPECT_EQ(starter.toggled({"a", "b"}, "a"), QStringList{"b"});
    EXPECT_EQ(starter.toggled({"b"}, "c"), (QStringList{"b", "c"}));
}

TEST_F(ChatList, ANewChatOpensWhenTheServerHasMadeIt)
{
    ChatListModel list(&f.c);
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Rows);
    ChatStarter starter(&f.c);
    QSignalSpy started(&starter, &ChatStarter::started);
    starter.startChat({u"mina"_s});
    // The id is known only from this signal, so the test stops here if it never comes.
    ASSERT_TRUE(started.wait(10000));
    const QString id = started.takeFirst().at(0).toString();
    // Waited for separately: started gives the id, and the selection may follow later.
    KIVO_WAIT_EQ(selected(), std::optional(id));
    EXPECT_EQ(lastPost(u"/api/phone/inbox/conversations"_s).value("usernames").toArray(), QJsonArray{"mina"});
}

TEST_F(ChatList, AnSmsGoesToACheckedNumber)
{
    ChatListModel list(&f.c);
    KIVO_WAIT_EQ(list.listState(), widgets::ListState::Rows);
    ChatStarter starter(&f.c);
    // The letter makes the number unusable, while the spaces, dashes and leading plus of the next
    // one are accepted.
    EXPECT_EQ(starter.smsProblem(u"0912 12a"_s), QString::fromLatin1(smsNumberProblem));
    EXPECT_EQ(starter.smsProblem(u"+98 912-123-4567"_s), "");

    // Two digits are below the shortest number accepted, which is three.
    starter.startSms(u"sms-1"_s, u"12"_s);
    QSignalSpy started(&starter, &ChatStarter::started);
    // The outer spaces, the dash and the inner space are all dropped, so " 0912-123 4567 " is
    // posted as 09121234567.
    starter.startSms(u"sms-1"_s, u" 0912-123 4567 "_s);
    ASSERT_TRUE(started.wait(10000));
    const QJsonObject body = lastPost(u"/api/phone/inbox/conversations"_s);
    EXPECT_EQ(body.value("external").toString(), "09121234567") << "the refused number was never posted";
    EXPECT_EQ(body.value("channel").toString(), "sms-1");
    const QString id = started.takeFirst().at(0).toString();
    KIVO_WAIT_EQ(selected(), std::optional(id));

    QSignalSpy failed(&starter, &ChatStarter::failed);
    // The number is well formed here, so the failure can only be about the channel.
    starter.startSms(u"sms-9"_s, u"09121234567"_s);
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(failed.takeFirst().at(0).toString(), "That SMS channel does not exist.");
}

TEST_F(ChatList, TheOpenChatNamesTheScreenShownLast)
{
    // Held by pointer so that it can be destroyed by hand while the second screen is alive.
    auto first = std::make_unique<ChatScreenModel>(&f.c);
    first->setConversationId(u"conv-1"_s);
    EXPECT_EQ(f.c.read(openChatProvider), std::optional(u"conv-1"_s));
    // The split view builds the next screen before the last one goes.
    ChatScreenModel second(&f.c);
    second.setConversationId(u"conv-2"_s);
    // The older screen goes after the newer one has named its chat. Its destruction must not clear
    // the open chat, which is no longer its own.
    first.reset();
    EXPECT_EQ(f.c.read(openChatProvider), std::optional(u"conv-2"_s));
    // A screen that stays and moves to another conversation renames the open chat too.
    second.setConversationId(u"conv-3"_s);
    EXPECT_EQ(f.c.read(openChatProvider), std::optional(u"conv-3"_s));
}

} // namespace
