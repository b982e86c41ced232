/*
 * Checks how the server's JSON becomes conversations, messages and pages of the chat inbox, and
 * what titles, unread totals and time texts are derived from them. JSON literals go through obj()
 * into the readers, and the resulting fields are compared; depending on the key, bad input either
 * falls back to a default or throws api::FormatError. Titles and times also depend on the global
 * l10n::currentLanguage: the Persian checks set it through LanguageScope, and the others count on
 * English. Times are built from local dates against a fixed "now", so the results do not change
 * with the day of the run.
 */
#include "features/inbox/chat/chat_data.h"
#include "features/inbox/chat/chat_texts.h"

#include "core/api/json_read.h"
#include "core/l10n/app_language.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::inbox;

namespace {

// Text that does not parse gives an empty object and no error, so a mistyped literal behaves like
// one with its keys missing. Literals here have to be valid JSON to test what they say.
QJsonObject obj(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Sets the global language for a block and puts it back to English when the block ends, also when
// an ASSERT leaves the test early. It does not remember the language before it, so a scope inside
// another would end the outer one's language too.
struct LanguageScope {
    explicit LanguageScope(l10n::AppLanguage l) { l10n::currentLanguage = l; }
    ~LanguageScope() { l10n::currentLanguage = l10n::AppLanguage::en; }
};

TEST(ChatConversation, ReadsEveryFieldAndLeavesTheUserOut)
{
    const auto c = ChatConversation::fromJson(obj(R"({"id": "c1", "title": null, "unread": 3,
        "last": {"body": "hi"}, "lastMessageAt": 1700000000, "kind": "group",
        "participants": [{"username": "Sara", "name": "Sara K"}, {"username": "reza", "name": "Reza"},
                         {"username": "mina"}],
        "channel": {"id": "sms-1", "name": "Office SMS"}, "draft": {"body": "later", "updatedAt": 1700000100}})"),
        "sara");
    EXPECT_EQ(c.id, "c1");
    // A null title is read as an empty one, whereas a title of another type is refused further
    // down.
    EXPECT_EQ(c.title, "");
    EXPECT_EQ(c.unread, 3);
    EXPECT_EQ(c.lastBody, "hi");
    EXPECT_EQ(c.lastMessageAt, 1700000000);
    // "Sara" is left out although the user is given as "sara". Mina has no name, so her user name
    // stands in for it.
    EXPECT_EQ(c.participants, (QList<ChatParticipant>{{"Reza", "reza"}, {"mina", "mina"}}));
    EXPECT_FALSE(c.direct);
    EXPECT_EQ(c.channelId, "sms-1");
    EXPECT_EQ(c.channelName, "Office SMS");
    EXPECT_TRUE(c.isSms());
    ASSERT_TRUE(c.draft);
    EXPECT_EQ(*c.draft, (ServerDraft{1700000100, "later"}));
}

TEST(ChatConversation, DefaultsForMissingKeys)
{
    const auto c = ChatConversation::fromJson(obj(R"({"id": "c2", "kind": "direct", "participants": []})"), "");
    EXPECT_EQ(c.unread, 0);
    EXPECT_EQ(c.lastBody, "");
    EXPECT_EQ(c.lastMessageAt, 0);
    EXPECT_TRUE(c.direct);
    EXPECT_TRUE(c.participants.isEmpty());
    EXPECT_FALSE(c.isSms());
    EXPECT_FALSE(c.draft);
    // With no title and no participants there is nothing to join, so the separator does not appear
    // either.
    EXPECT_EQ(displayTitle(c, ", "), "");
}

TEST(ChatConversation, ChannelAndDraftCountOnlyInTheirShape)
{
    struct Case {
        const char* json;
        QString channelId;
        std::optional<ServerDraft> draft;
    };
    // A channel or draft of the wrong shape is treated as absent and does not throw, unlike the
    // keys in RefusesMissingOrWronglyTypedKeys. A channel needs an id; a draft needs a string as
    // its body. An empty body still makes a draft, and a missing updatedAt becomes 0.
    const Case cases[] = {
        {R"({"channel": "sms-1"})", "", std::nullopt},
        {R"({"channel": {"name": "No id"}})", "", std::nullopt},
        {R"({"draft": {"body": null, "updatedAt": 5}})", "", std::nullopt},
        {R"({"draft": {"updatedAt": 5}})", "", std::nullopt},
        {R"({"draft": "text"})", "", std::nullopt},
        {R"({"draft": {"body": "x"}})", "", ServerDraft{0, "x"}},
        {R"({"draft": {"body": "", "updatedAt": 9}})", "", ServerDraft{9, ""}},
    };
    for (const Case& k : cases) {
        QJsonObject o = obj(k.json);
        // The id and the participants are required, so they are filled in here. Otherwise the
        // reader would throw before it came to the channel or the draft.
        o["id"] = "c";
        o["participants"] = QJsonArray();
        const auto c = ChatConversation::fromJson(o, "me");
        EXPECT_EQ(c.channelId, k.channelId) << k.json;
        EXPECT_EQ(c.draft, k.draft) << k.json;
    }
}

TEST(ChatConversation, TitleJoinsTheOtherNamesWithTheLanguagesSeparator)
{
    const auto c = ChatConversation::fromJson(obj(R"({"id": "c", "title": "",
        "participants": [{"username": "ME"}, {"username": "a", "name": "A"}, {"username": "b", "name": "B"}]})"),
        "me");
    // "ME" is the user "me" and is gone already, so the title names just the other two.
    ASSERT_EQ(c.participants.size(), 2);
    EXPECT_EQ(chatTitle(c), "A, B");
    {
        // The inner block ends the Persian scope before the last check, which again runs in
        // English.
        LanguageScope fa(l10n::AppLanguage::fa);
        EXPECT_EQ(chatTitle(c), QString::fromUtf8("A، B"));
    }
    auto titled = c;
    titled.title = "Team";
    EXPECT_EQ(chatTitle(titled), "Team");
}

TEST(ChatConversation, RefusesMissingOrWronglyTypedKeys)
{
    // Wrong types are refused, not converted: an unread count of "2" is not read as 2, and an id
    // of 7 does not become "7". One participant without a user name is enough to refuse the whole
    // conversation.
    const char* bad[] = {
        R"({"participants": []})",
        R"({"id": 7, "participants": []})",
        R"({"id": "c"})",
        R"({"id": "c", "participants": [{"name": "No username"}]})",
        R"({"id": "c", "participants": ["sara"]})",
        R"({"id": "c", "participants": [], "unread": "2"})",
        R"({"id": "c", "participants": [], "title": 3})",
        R"({"id": "c", "participants": [], "last": "text"})",
    };
    for (const char* json : bad)
        EXPECT_THROW(ChatConversation::fromJson(obj(json), "me"), api::FormatError) << json;
}

TEST(ChatMessage, ReadsFieldsReadersAndDefaults)
{
    const auto m = ChatMessage::fromJson(obj(R"({"id": 12, "sender": "+98912", "senderName": "Outside",
        "body": "hello", "createdAt": 1700000000, "delivery": "failed", "kind": "inbound",
        "seenBy": [{"username": "reza", "name": "Reza", "at": 1700000050}, {"username": "mina"}]})"));
    EXPECT_EQ(m.id, 12);
    EXPECT_EQ(m.sender, "+98912");
    EXPECT_EQ(m.senderName, "Outside");
    EXPECT_EQ(m.body, "hello");
    EXPECT_EQ(m.createdAt, 1700000000);
    EXPECT_EQ(m.delivery, "failed");
    EXPECT_TRUE(m.inbound);
    // A reader without a name is shown by user name, and a missing time is 0, which the status
    // line takes as "seen, time unknown".
    EXPECT_EQ(m.seenBy, (QList<SeenBy>{{"reza", "Reza", 1700000050}, {"mina", "mina", 0}}));

    const auto bare = ChatMessage::fromJson(obj(R"({"id": 1, "sender": "sara", "kind": "outbound"})"));
    // The missing sender name stays empty here; unlike a reader's or a participant's, it is not
    // filled from the user name.
    EXPECT_EQ(bare, (ChatMessage{1, "sara", "", "", 0, "", false, {}}));

    // An id has to be a whole JSON number: 1.5 is refused, not cut to 1, which could collide with
    // another message's id. A reader without a user name refuses the whole message.
    for (const char* json : {R"({"sender": "s"})", R"({"id": "1", "sender": "s"})", R"({"id": 1})",
             R"({"id": 1, "sender": "s", "seenBy": [{"at": 3}]})", R"({"id": 1.5, "sender": "s"})"})
        EXPECT_THROW(ChatMessage::fromJson(obj(json)), api::FormatError) << json;
}

TEST(LatestChatPage, OlderComesFromTheServerOrAFullPage)
{
    struct Case {
        int count;
        std::optional<bool> older;
        bool expected;
    };
    // When the server says whether older messages exist, that decides: 100 messages with false
    // means none, and 3 with true means more. When it says nothing, a page of 100 counts as full
    // and suggests more, while 99 means the start was reached.
    const Case cases[] = {{100, std::nullopt, true}, {99, std::nullopt, false}, {100, false, false},
        {3, true, true}, {0, std::nullopt, false}};
    for (const Case& k : cases) {
        api::ChatPage page;
        for (int i = 0; i < k.count; ++i)
            page.messages.append(QJsonObject{{"id", i + 1}, {"sender", "s"}});
        page.older = k.older;
        const auto latest = LatestChatPage::fromPage(page);
        EXPECT_EQ(latest.older, k.expected) << k.count;
        EXPECT_EQ(latest.messages.size(), k.count);
    }
}

TEST(ChatConversations, UnreadTotalAddsEveryConversation)
{
    const auto list = conversationsOf({obj(R"({"id": "a", "participants": [], "unread": 2})"),
        obj(R"({"id": "b", "participants": []})"), obj(R"({"id": "c", "participants": [], "unread": 5})")}, "");
    EXPECT_EQ(unreadTotal(list), 7);
    EXPECT_EQ(unreadTotal({}), 0);

    // Counts far beyond any real one are clamped where they are read, and so is their sum.
    QList<QJsonObject> huge;
    for (int i = 0; i < 3000; ++i)
        huge << obj(R"({"id": "h", "participants": [], "unread": 9007199254740992})");
    const auto many = conversationsOf(huge, "");
    EXPECT_EQ(many[0].unread, int(api::json::largestCount));
    EXPECT_EQ(unreadTotal(many), int(api::json::largestCount));
    // A negative count is read as 0, so one conversation cannot lower the total of the others.
    EXPECT_EQ(conversationsOf({obj(R"({"id": "n", "participants": [], "unread": -4})")}, "")[0].unread, 0);
}

// Takes the date and time as local, as the list's time texts do, so the expected texts hold in any
// time zone.
qint64 at(const QDate& d, int h, int m) { return QDateTime(d, QTime(h, m)).toSecsSinceEpoch(); }

TEST(ChatTimes, ListTimesFollowLocalCalendarDates)
{
    // A Wednesday, just after midnight, so "yesterday" is only minutes away.
    const QDate today(2027, 1, 13);
    const QDateTime now(today, QTime(0, 5));
    struct Case {
        qint64 seconds;
        const char* english;
    };
    // Days are counted by calendar date, not in spans of 24 hours. Two to six days back give the
    // weekday. Seven days back is a Wednesday again, the same weekday as today, so it gets its
    // date instead. Another year adds the year, and a day still to come gets a date and no
    // weekday.
    const Case cases[] = {
        {at(today, 0, 1), "00:01"},
        {at(today.addDays(-1), 23, 59), "Yesterday"},
        {at(today.addDays(-2), 12, 0), "Mon"},
        {at(today.addDays(-3), 9, 0), "Sun"},
        {at(today.addDays(-6), 9, 0), "Thu"},
        {at(today.addDays(-7), 9, 0), "6 Jan"},
        {at(QDate(2026, 12, 20), 9, 0), "20 Dec 2026"},
        {at(today.addDays(2), 9, 0), "15 Jan"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(chatListWhen(k.seconds, now), QString::fromUtf8(k.english)) << k.english;
}

TEST(ChatTimes, PersianUsesJalaliDatesAndPersianDigits)
{
    LanguageScope fa(l10n::AppLanguage::fa);
    const QDateTime now(QDate(2027, 1, 10), QTime(12, 0));
    // No year is shown although 2026 has become 2027: 20 December and 10 January lie in the same
    // Jalali year, which changes in March. The English list shows "20 Dec 2026" for this date. Two
    // days later the Jalali month changes, so 25 December is already day 4 of the next one.
    EXPECT_EQ(chatListWhen(at(QDate(2026, 12, 20), 9, 0), now), QString::fromUtf8("29 آذر"));
    EXPECT_EQ(chatListWhen(at(QDate(2026, 12, 25), 9, 0), now), QString::fromUtf8("4 دی"));
    EXPECT_EQ(chatListWhen(at(QDate(2027, 1, 10), 9, 5), now), QString::fromUtf8("۰۹:۰۵"));
    EXPECT_EQ(chatDayName(QDate(2027, 1, 9), QDate(2027, 1, 10)), "Yesterday");
    EXPECT_EQ(chatDayName(QDate(2027, 1, 10), QDate(2027, 1, 10)), "Today");
}

} // namespace
