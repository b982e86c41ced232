// The Inbox's view models over fixed data: the segments and their badges, the filter menu and
// its button, and what the voicemail and feedback lists show (empty, no match, failed, the
// focus line, the found row's place).
#include "wait.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/inbox_state.h"
#include "features/inbox/inbox_view_model.h"
#include "features/inbox/voicemail/voicemail_greetings_model.h"
#include "features/inbox/voicemail/voicemail_view_model.h"

#include "core/audio/clip_player.h"
#include "core/data/data_providers.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace kivo::inbox {
namespace {

using namespace Qt::Literals::StringLiterals;
using Voicemails = state::AsyncValue<QList<api::Voicemail>>;
using Feedback = state::AsyncValue<FeedbackData>;

// Stands in for a data source in these tests: the value is whatever the test last set. It starts
// as loading, so a model built before the first set() is seen in its loading state.
template <class T>
class Feed : public state::Notifier<T> {
public:
    T build(state::Ref&) override { return T::loading(); }
    // The base class depends on T, so the compiler finds setState only through this->.
    void set(T v) { this->setState(std::move(v)); }
};
// These are shared by all the tests, but the values live in each World's container, so every test
// starts again from loading.
const state::NotifierProvider<Feed<Voicemails>> voicemailFeed("voicemailFeed");
const state::NotifierProvider<Feed<Feedback>> feedbackFeed("feedbackFeed");
using Chats = state::AsyncValue<QList<ChatConversation>>;
const state::NotifierProvider<Feed<Chats>> chatFeed("chatFeed");

// Text that does not parse gives an empty object and no error, so a typo in a test's JSON shows up
// as missing fields.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

api::Voicemail vm(const char* text) { return api::Voicemail::fromJson(json(text)); }

// A container in which voicemail, feedback and chats come from the feeds above. Each test declares
// it before its models: they hold a pointer to the container, which therefore has to be destroyed
// after them.
struct World {
    state::Container c;
    World()
    {
        // The overrides watch their feed and do not just read it once. That is how a later set()
        // reaches the models that depend on the real provider.
        c.overrideWith(data::voicemailProvider, std::make_shared<state::Provider<Voicemails>>(
            "voicemail", [](state::Ref& ref) { return ref.watch(voicemailFeed); }));
        c.overrideWith(feedbackProvider, std::make_shared<state::Provider<Feedback>>(
            "feedback", [](state::Ref& ref) { return ref.watch(feedbackFeed); }));
        c.overrideWith(chatConversationsProvider, std::make_shared<state::Provider<Chats>>(
            "chats", [](state::Ref& ref) { return ref.watch(chatFeed); }));
    }
    // Builds the list from a single conversation and replaces the one before, so a second call
    // does not add to the first.
    void chats(const char* text) { set(chatFeed, Chats::data(conversationsOf({json(text)}, u"sara"_s))); }
    void voicemails(QList<api::Voicemail> list) { set(voicemailFeed, Voicemails::data(std::move(list))); }
    void feedback(const char* text) { set(feedbackFeed, Feedback::data(FeedbackData::fromJson(json(text)))); }
    template <class P, class V>
    void set(const P& p, V v)
    {
        c.notifier(p).set(std::move(v));
        // Delivers the change before the caller's next check. Choices made through picks() or
        // choose() do not pass through here, so the tests follow them with a flush of their own or
        // with another set().
        c.flush();
    }
    InboxState& picks() { return c.notifier(inboxStateProvider); }
};

// Writes each group as one string, its labels joined by commas and a star after each selected one:
// a group with All selected and New not selected becomes "All*,New". One comparison then checks
// the order, the texts and the selection.
QStringList labelsOf(const QVariantList& groups)
{
    QStringList out;
    for (const QVariant& g : groups) {
        QStringList group;
        for (const QVariant& o : g.toList())
            group << o.toMap().value(u"label"_s).toString() + (o.toMap().value(u"selected"_s).toBool() ? u"*"_s : u""_s);
        out << group.join(u',');
    }
    return out;
}

TEST(InboxModel, SegmentsFollowTheFeedbackBoxes)
{
    World w;
    InboxModel inbox(&w.c);
    // Feedback is chosen before its data arrives, so the stored choice and the segment shown can
    // differ. segment() is a position in labels(), where 1 is Voicemail and 2 is Feedback.
    w.picks().setSegment(InboxSegment::feedback);
    w.c.flush();
    EXPECT_EQ(inbox.labels(), (QStringList{u"Chats"_s, u"Voicemail"_s})) << "no Feedback while it loads";
    EXPECT_EQ(inbox.segment(), 1) << "a stored Feedback shows as Voicemail";

    w.feedback(R"({"recordings": [{"id": "f1", "status": "new"}]})");
    EXPECT_EQ(inbox.segment(), 1) << "recordings without a box give no segment";

    // Only the first voicemail has the status "new", so two voicemails give a badge of 1.
    w.voicemails({vm(R"({"id": "a", "timestamp": 1, "status": "new"})"), vm(R"({"id": "b", "timestamp": 1})")});
    w.feedback(R"({"recordings": [{"id": "f1", "status": "new"}], "boxes": [{"id": "b1", "name": "Support"}]})");
    EXPECT_EQ(inbox.labels(), (QStringList{u"Chats"_s, u"Voicemail"_s, u"Feedback"_s}));
    EXPECT_EQ(inbox.segment(), 2) << "the stored kind comes back once a box is listed";
    // The badges stand in the order of the labels. Chats counts 0 here because its feed is still
    // loading.
    EXPECT_EQ(inbox.badges(), (QVariantList{0, 1, 1}));
}

TEST(InboxModel, TheFilterMenuAndItsButton)
{
    World w;
    InboxModel inbox(&w.c);
    w.picks().setSegment(InboxSegment::voicemail);
    w.voicemails({vm(R"({"id": "a", "timestamp": 1})")});
    EXPECT_EQ(labelsOf(inbox.filterGroups()), QStringList{u"All*,New"_s}) << "no mailbox: only All and New";
    EXPECT_FALSE(inbox.filterActive());

    // One mailbox has a name and the other has none, which covers both forms of the label: "201 ·
    // Sara" and the bare "1002".
    w.voicemails({vm(R"({"id": "a", "timestamp": 1, "mailbox": "201", "mailboxName": "Sara"})"),
                  vm(R"({"id": "b", "timestamp": 1, "mailbox": "1002"})")});
    inbox.choose(u"vmBox"_s, u"1002"_s);
    w.c.flush();
    // 1002 is expected before 201, which is neither the order of the voicemails nor that of the
    // numbers.
    EXPECT_EQ(labelsOf(inbox.filterGroups()), (QStringList{u"All*,New"_s, u"All extensions,1002*,201 · Sara"_s}));
    w.voicemails({vm(R"({"id": "a", "timestamp": 1})")});
    EXPECT_TRUE(inbox.filterActive()) << "a chosen mailbox stays active when no voicemail has it any more";

    w.feedback(R"({"boxes": [{"id": "b1", "name": "Support"}, {"id": "b2", "name": "Sales"}]})");
    // Mailbox 1002 is still chosen at this point, so the button turning inactive shows that the
    // voicemail choice does not count for feedback.
    w.picks().setSegment(InboxSegment::feedback);
    w.c.flush();
    EXPECT_FALSE(inbox.filterActive()) << "each kind has its own filters";
    // The kind of value goes with the key: a bool for this one, a string for a mailbox.
    inbox.choose(u"fbNew"_s, true);
    w.c.flush();
    // The boxes keep the order in which they were given, Support before Sales, and are not sorted
    // by name.
    EXPECT_EQ(labelsOf(inbox.filterGroups()), (QStringList{u"All,New*"_s, u"All boxes*,Support,Sales"_s}));
    EXPECT_TRUE(inbox.filterActive());
}

TEST(InboxModel, TheChatsHeaderFollowsTheConversations)
{
    World w;
    InboxModel inbox(&w.c);
    EXPECT_FALSE(inbox.newChatShown()) << "no list yet";
    EXPECT_FALSE(inbox.filterShown());
    w.chats(R"({"id": "c1", "unread": 2, "participants": []})");
    EXPECT_TRUE(inbox.newChatShown());
    EXPECT_FALSE(inbox.filterShown()) << "no SMS conversation: nothing to filter";
    EXPECT_EQ(inbox.badges().first(), 2);

    // The channel is what makes this an SMS conversation. Its name becomes a choice in the filter
    // menu.
    w.chats(R"({"id": "s1", "unread": 1, "participants": [], "channel": {"id": "sms-1", "name": "Office SMS"}})");
    EXPECT_TRUE(inbox.filterShown());
    EXPECT_EQ(labelsOf(inbox.filterGroups()), QStringList{u"All*,Chats,Office SMS"_s});
    inbox.choose(u"chatLine"_s, u""_s);
    w.c.flush();
    EXPECT_EQ(w.c.read(chatLineFilterProvider), std::optional(u""_s));
    EXPECT_EQ(labelsOf(inbox.filterGroups()), QStringList{u"All,Chats*,Office SMS"_s});
    EXPECT_TRUE(inbox.filterActive());
    // A QVariant without a value takes the choice back: the provider holds nullopt again and the
    // filter no longer counts as active.
    inbox.choose(u"chatLine"_s, QVariant());
    w.c.flush();
    EXPECT_EQ(w.c.read(chatLineFilterProvider), std::nullopt);
    EXPECT_FALSE(inbox.filterActive());

    // newChat() raises a counter that others can watch. The check compares with the value read
    // just before, so it does not depend on where the counter starts.
    const int asked = w.c.read(newConversationRequestProvider);
    inbox.newChat();
    EXPECT_EQ(w.c.read(newConversationRequestProvider), asked + 1);
    w.picks().setSegment(InboxSegment::voicemail);
    w.c.flush();
    EXPECT_FALSE(inbox.newChatShown()) << "only on the chats";
}

// The view reads the badges inside its handler of `changed`, as a binding does. A count that
// reading builds anew must not tell the view again while it reads (a binding loop in the
// window), yet the view must learn the new count right after.
TEST(InboxModel, ACountBuiltDuringAReadIsToldAfterIt)
{
    World w;
    InboxModel inbox(&w.c);
    w.chats(R"({"id": "c1", "unread": 1, "participants": []})");
    // This first read builds the count for one unread chat, so that the change to 3 below has to
    // build it anew.
    ASSERT_EQ(inbox.badges().first(), 1);
    int reading = 0, toldWhileReading = 0;
    QVariantList shown;
    QObject::connect(&inbox, &InboxModel::changed, [&] {
        // Being called with the flag set means that the signal came from within badges() below.
        // The call is counted and returns at once, since reading again here could nest without
        // end.
        if (reading) {
            ++toldWhileReading;
            return;
        }
        ++reading;
        shown = inbox.badges();
        --reading;
    });
    w.chats(R"({"id": "c1", "unread": 3, "participants": []})");
    EXPECT_EQ(toldWhileReading, 0);
    // The new count may be told only in a later turn of the event loop, so this waits, while the
    // check above runs at once.
    KIVO_WAIT_FOR(!shown.isEmpty() && shown.first() == 3);
}

TEST(VoiceListModel, WhatTheListShows)
{
    World w;
    VoiceListModel list(&w.c);
    EXPECT_EQ(list.listState(), widgets::ListState::Loading);

    // The failure is set on a value that was still loading, so there is no earlier list to fall
    // back on.
    w.set(voicemailFeed, Voicemails::loading().failed(std::make_exception_ptr(api::KivoApiException(u"Server is down."_s))));
    EXPECT_EQ(list.listState(), widgets::ListState::Failed);
    EXPECT_EQ(list.errorText(), u"Server is down."_s);

    w.voicemails({});
    EXPECT_EQ(list.listState(), widgets::ListState::Empty);

    const qint64 day = 86400;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Built from fields, not from JSON, because the rows are grouped by day and the times have to
    // be relative to now.
    const auto at = [](qint64 t, const char* id, bool isNew) {
        api::Voicemail v;
        v.id = QString::fromLatin1(id);
        v.timestamp = QDateTime::fromSecsSinceEpoch(t);
        v.isNew = isNew;
        return v;
    };
    w.voicemails({at(now, "a", true), at(now - 1, "b", false), at(now - 3 * day, "c", false)});
    EXPECT_EQ(list.listState(), widgets::ListState::Rows);
    EXPECT_EQ(list.rows().size(), 5) << "two days, three cards";

    // Only "a" is new, which leaves one day row and one card.
    w.picks().setVoicemailNewOnly(true);
    w.c.flush();
    EXPECT_EQ(list.rows().size(), 2);
    // No voicemail has this mailbox. The list itself is not empty, so the state is NoMatch and not
    // Empty.
    w.picks().setVoicemailMailbox(u"999"_s);
    w.c.flush();
    EXPECT_EQ(list.listState(), widgets::ListState::NoMatch);

    // The search's voicemail is listed past the filters, and its place is known for the scroll.
    w.picks().openVoicemail(w.c, u"c"_s);
    w.c.flush();
    EXPECT_EQ(list.listState(), widgets::ListState::Rows);
    // Row 0 is the day of "c" and row 1 its card, the only one listed, as the filters still hide
    // the others.
    EXPECT_EQ(list.foundRow(), 1);
    EXPECT_EQ(list.foundOffset(), 44);
    // Ends the showing of the found voicemail. Both filters are still set, so nothing matches once
    // more.
    list.flashDone();
    w.c.flush();
    EXPECT_EQ(list.foundRow(), -1);
    EXPECT_EQ(list.listState(), widgets::ListState::NoMatch);

    // The focus also goes past the filters: "b" is not new and has no mailbox 999, yet its day and
    // its card are listed.
    w.picks().setVoicemailFocus(u"b"_s);
    w.c.flush();
    EXPECT_TRUE(list.focused());
    EXPECT_EQ(list.rows().size(), 2);
    list.showAll();
    w.c.flush();
    EXPECT_FALSE(list.focused());
}

TEST(VoiceListModel, FeedbackFailsOnEveryFailedLoadAndHasNoNoMatchState)
{
    World w;
    VoiceListModel list(&w.c);
    list.setKind(u"feedback"_s);
    w.feedback(R"({"recordings": [{"id": "f1", "boxId": "b1", "boxName": "", "createdAt": 1}]})");
    EXPECT_EQ(list.listState(), widgets::ListState::Rows);
    EXPECT_EQ(list.rows().at(1).toMap().value(u"title"_s).toString(), QString()) << "the view titles it \"Feedback\"";
    // Row 0 is the day, so the card is at 1. Its clip id is the recording's id after "fb-".
    EXPECT_EQ(list.rows().at(1).toMap().value(u"clipId"_s).toString(), u"fb-f1"_s);

    // The only recording belongs to b1. With voicemail a filter that leaves nothing gives NoMatch,
    // but here it gives Empty.
    w.picks().setFeedbackBox(u"b2"_s);
    w.c.flush();
    EXPECT_EQ(list.listState(), widgets::ListState::Empty);

    // failed() is called on the loaded value and not on loading(), so this failure follows a list
    // that had already arrived.
    const auto loaded = w.c.read(feedbackFeed);
    w.set(feedbackFeed, loaded.failed(std::make_exception_ptr(api::KivoApiException(u"No."_s))));
    EXPECT_EQ(list.listState(), widgets::ListState::Failed) << "even with a list loaded before";
}

// A greeting plays through the clip player: its failure shows above the voicemail list, and
// only there.
TEST(VoiceListModel, AGreetingThatCouldNotPlayShowsAboveTheVoicemail)
{
    World w;
    audio::ClipState failed;
    failed.clipId = u"greeting-default-101-busy"_s;
    failed.error = u"The greeting could not be played."_s;
    // Fixes the player's state before either model is built. Both models share this container and
    // see the same failure, so only their kind decides whether it is shown.
    w.c.overrideWith(audio::clipPlayerProvider, state::overrideValue(audio::clipPlayerProvider, failed));
    w.voicemails({vm(R"({"id": "a", "timestamp": 1})")});
    VoiceListModel voicemail(&w.c);
    EXPECT_EQ(voicemail.clipError(), u"The greeting could not be played."_s);
    VoiceListModel feedback(&w.c);
    feedback.setKind(u"feedback"_s);
    EXPECT_EQ(feedback.clipError(), QString());
}

TEST(VoicemailGreetingsModel, RowsAndWhatEachMayDo)
{
    World w;
    // The first mailbox has both greetings recorded but only one marked playable. The second has
    // no greetings at all and still gets its two rows.
    const QList<MailboxGreetings> boxes{
        MailboxGreetings::fromJson(json(R"({"mailbox": "101", "name": "Sara", "extension": "101",
            "greetings": {"unavailable": {"recorded": true, "playable": true}, "busy": {"recorded": true}}})")),
        MailboxGreetings::fromJson(json(R"({"mailbox": "150", "extension": "150"})")),
    };
    w.c.overrideWith(voicemailGreetingsProvider,
        state::overrideValue(voicemailGreetingsProvider, state::AsyncValue<QList<MailboxGreetings>>::data(boxes)));
    // The user's only line has extension 101. This is what allows recording and removing for the
    // first mailbox and not for 150.
    api::PhoneLine own;
    own.id = 3;
    own.extension = u"101"_s;
    w.c.overrideWith(session::linesProvider, state::overrideValue(session::linesProvider, QList<session::LineState>{{own, false}}));
    VoicemailGreetingsModel greetings(&w.c);

    struct Row {
        const char* title;
        const char* subtitle;
        bool playable, canRecord, canRemove;
    };
    const Row expected[] = {
        {"Unavailable greeting", "Recorded · Ext. 101 · Sara", true, true, true},
        {"Busy greeting", "Recorded · Ext. 101 · Sara", false, true, true}, // recorded, not playable
        {"Unavailable greeting", "Default · Ext. 150", false, false, false}, // no line of extension 150
        {"Busy greeting", "Default · Ext. 150", false, false, false},
    };
    // Stops the test on a wrong count, because at(i) below must not go past the end of the list.
    ASSERT_EQ(greetings.rows().size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QVariantMap row = greetings.rows().at(i).toMap();
        EXPECT_EQ(row.value(u"title"_s).toString(), QString::fromLatin1(expected[i].title)) << i;
        // The subtitles contain "·", which is more than one byte in UTF-8. Read as Latin-1 it
        // would turn into other characters; the titles are plain ASCII.
        EXPECT_EQ(row.value(u"subtitle"_s).toString(), QString::fromUtf8(expected[i].subtitle)) << i;
        EXPECT_EQ(row.value(u"playable"_s).toBool(), expected[i].playable) << i;
        EXPECT_EQ(row.value(u"canRecord"_s).toBool(), expected[i].canRecord) << i;
        EXPECT_EQ(row.value(u"canRemove"_s).toBool(), expected[i].canRemove) << i;
    }
}

} // namespace
} // namespace kivo::inbox
