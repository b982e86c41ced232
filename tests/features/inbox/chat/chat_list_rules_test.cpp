/*
 * Checks the plain functions behind the chat list, from filtering and row contents to SMS numbers
 * and the first step of a new conversation. They are called directly on values built here, so
 * nothing is loaded or waited for. Where a rule has many cases they stand in a table, and the
 * failure message names the case. A line filter has three forms throughout: nullopt for no filter,
 * an empty string for colleague chats, and a channel id for one SMS line.
 */
#include "chat_ids.h"
#include "features/inbox/chat/chat_list_rules.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::inbox;
using kivo::inbox::test::ids;

namespace {

// The id doubles as the title and the last message is the same for all. A test that needs a direct
// chat, participants or a time sets them itself.
ChatConversation conv(const QString& id, const QString& channel = {}, const QString& channelName = {})
{
    ChatConversation c;
    c.id = id;
    c.title = id;
    c.lastBody = "last";
    c.channelId = channel;
    c.channelName = channelName;
    return c;
}

// Colleague and SMS chats alternate, so a filter that grouped or reordered them would show. The
// position matters: sample[1] is used below as the chat on "Office SMS".
const QList<ChatConversation> sample{conv("a"), conv("s1", "sms-1", "Office SMS"), conv("b"), conv("s2", "sms-2", "Shop")};

TEST(ChatListRules, TheLineFilterKeepsTheServersOrder)
{
    struct Case {
        std::optional<QString> filter;
        QStringList shown;
    };
    const Case cases[] = {
        {std::nullopt, {"a", "s1", "b", "s2"}},
        {QString(""), {"a", "b"}},
        {QString("sms-2"), {"s2"}},
        {QString("gone"), {"a", "s1", "b", "s2"}}, // a channel nobody uses any more lists everyone
    };
    for (const Case& k : cases) {
        // The two functions are checked as a pair, because the wanted filter passes through
        // effectiveFilter before it reaches filtered. For "gone" the pair has to end with all four
        // rows, not with none.
        const auto effective = effectiveFilter(k.filter, sample);
        EXPECT_EQ(ids(filtered(sample, effective)), k.shown) << k.filter.value_or("none").toStdString();
    }
}

TEST(ChatListRules, TheListsWidth)
{
    // A desktop window's wide layout leaves the Inbox some 600 px beside the sidebar and the
    // phone panel: the list and the chat stand side by side there.
    EXPECT_TRUE(splitsChat(560));
    EXPECT_FALSE(splitsChat(559));
    // Of 600 px the list takes 280 and leaves 320 for the chat; of 720 it takes 340 and leaves
    // 380.
    EXPECT_EQ(chatListWidth(600), 280);
    EXPECT_EQ(chatListWidth(720), 340);
}

TEST(ChatListRules, RowsShowDraftsChannelsTimesAndColleagues)
{
    // A fixed local time. The message below is also built in local time on the same day, so it
    // reads "09:05" in whatever time zone the test runs.
    const QDateTime now(QDate(2027, 1, 13), QTime(12, 0));
    // The selected chat "b" has a draft here too, so its missing draft below comes from the
    // selection and not from an empty map.
    const ChatDraftMap drafts{{"a", ChatDraft{1, "half a thought", false}}, {"b", ChatDraft{1, "selected one's", false}}};
    ChatConversation direct = conv("a");
    direct.direct = true;
    // The participant is "Reza" and the colleague's username "reza": the two are matched without
    // regard to case.
    direct.participants = {{"Reza", "Reza"}};
    direct.lastMessageAt = QDateTime(QDate(2027, 1, 13), QTime(9, 5)).toSecsSinceEpoch();
    api::Colleague reza;
    reza.username = "reza";
    reza.displayName = "Reza Karimi";

    const ChatListRow a = chatRow(direct, std::nullopt, QString("b"), drafts, {reza}, now);
    EXPECT_EQ(a.draft, QString("half a thought"));
    EXPECT_EQ(a.when, "09:05");
    ASSERT_TRUE(a.colleague);
    EXPECT_EQ(a.colleague->displayName, "Reza Karimi");
    EXPECT_FALSE(a.selected);

    const ChatListRow b = chatRow(conv("b"), std::nullopt, QString("b"), drafts, {reza}, now);
    EXPECT_TRUE(b.selected);
    EXPECT_FALSE(b.draft) << "the selected chat shows its draft in its composer";
    EXPECT_EQ(b.when, "") << "no time without a last message";
    EXPECT_FALSE(b.colleague);

    // With no filter the line's name goes before the message; with the list kept to sms-1 the next
    // check expects the message alone.
    EXPECT_EQ(chatRow(sample[1], std::nullopt, {}, {}, {}, now).preview, QString::fromUtf8("Office SMS · last"));
    EXPECT_EQ(chatRow(sample[1], QString("sms-1"), {}, {}, {}, now).preview, "last");
}

TEST(ChatListRules, SmsNumbers)
{
    struct Case {
        const char* typed;
        const char* number; // nullptr: refused
    };
    // Spaces and dashes are dropped, and a plus is kept only at the front. At least three digits
    // are needed, so "123" passes and "12" doesn't. Other characters refuse the whole text,
    // Persian digits included.
    const Case cases[] = {
        {"0912 123-4567", "09121234567"},
        {"+98 912 123 4567", "+989121234567"},
        {"123", "123"},
        {"12", nullptr},
        {"+", nullptr},
        {"", nullptr},
        {"0912+123", nullptr},
        {"0912.123", nullptr},
        {"abc123", nullptr},
        {"۰۹۱۲۱۲۳۴۵۶۷", nullptr},
    };
    for (const Case& k : cases) {
        // The first alternative holds the cleaned number, the second stands for a refusal.
        // std::get throws if a number expected to pass was refused.
        const auto r = smsNumber(QString::fromUtf8(k.typed));
        if (k.number)
            EXPECT_EQ(std::get<0>(r), k.number) << k.typed;
        else
            EXPECT_EQ(r.index(), 1u) << k.typed;
    }
}

TEST(ChatListRules, NewChatsOfferWhoHasNoDirectChatYet)
{
    auto person = [](const char* username) {
        api::Colleague p;
        p.username = username;
        return p;
    };
    ChatConversation withReza = conv("d");
    withReza.direct = true;
    // Written in capitals to show that "reza" is still recognised as having a direct chat.
    withReza.participants = {{"Reza", "REZA"}};
    ChatConversation group = conv("g");
    group.participants = {{"Mina", "mina"}};
    api::Colleague aliAgain = person("ALI");
    aliAgain.displayName = "Ali Rezaei";
    // "sara" is the user and "reza" has a direct chat, so both are left out. "mina" shares only a
    // group and stays. The second Ali takes the first one's place before "nima".
    const auto offered = newChatCandidates({person("sara"), person("reza"), person("mina"), person("ali"), person("nima"),
        aliAgain}, {withReza, group}, "Sara");
    QStringList names;
    // Username and display name are joined to show which of the two Ali entries was kept.
    for (const auto& p : offered)
        names << p.username + "/" + p.displayName;
    EXPECT_EQ(names, (QStringList{"mina/", "ALI/Ali Rezaei", "nima/"})) << "a later entry of a person replaces the earlier in its place";
}

TEST(ChatListRules, APendingConversationIsLookedForAfterOneReload)
{
    struct Case {
        std::optional<QString> pending;
        bool reloaded;
        PendingStep step;
    };
    // A missing "new" first asks for a reload and, once that has happened, is dropped, so the
    // search ends after one extra request.
    const Case cases[] = {
        {std::nullopt, false, PendingStep::none},
        {QString("b"), false, PendingStep::select},
        {QString("s1"), true, PendingStep::select}, // an SMS chat is found whatever the filter
        {QString("new"), false, PendingStep::reload},
        {QString("new"), true, PendingStep::drop},
    };
    for (const Case& k : cases)
        EXPECT_EQ(pendingStep(k.pending, sample, k.reloaded), k.step) << k.pending.value_or("none").toStdString() << k.reloaded;
}

TEST(ChatListRules, StartingAConversationBeginsWhereTheFilterPoints)
{
    const QList<api::StartChannel> channels{{"sms-1", "Office SMS"}, {"sms-2", "Shop"}};
    struct Case {
        std::optional<QString> filter;
        QList<api::StartChannel> channels;
        StartStep step;
    };
    const Case cases[] = {
        {std::nullopt, channels, StartStep::choice},
        {std::nullopt, {}, StartStep::people}, // nothing to text from
        {QString(""), channels, StartStep::people}, // kept to colleague chats
        {QString("sms-2"), channels, StartStep::sms},
        {QString("sms-9"), channels, StartStep::choice}, // a channel that cannot start conversations
        {QString("sms-2"), {}, StartStep::people},
    };
    for (const Case& k : cases)
        EXPECT_EQ(startStep(k.filter, k.channels), k.step) << k.filter.value_or("none").toStdString();
    // The empty filter leads to the people whatever the channels are, so they needn't be known
    // first. Without a filter they decide between "choice" and "people".
    EXPECT_FALSE(startNeedsChannels(QString("")));
    EXPECT_TRUE(startNeedsChannels(std::nullopt));
}

TEST(ChatListRules, TheFilterMenuNamesTheChannelsInUse)
{
    QList<ChatConversation> list = sample;
    // A second chat on sms-1 under another name; the list is a copy, so the shared sample stays as
    // it is.
    list.append(conv("s3", "sms-1", "Office line"));
    const QList<api::StartChannel> used = usedChannels(list);
    // Three SMS chats use two channels. The size is asserted because the lines below index into
    // the result.
    ASSERT_EQ(used.size(), 2);
    EXPECT_EQ(used[0].id, "sms-1");
    EXPECT_EQ(used[0].name, "Office line") << "the later conversation's name wins";
    EXPECT_EQ(used[1].id, "sms-2");
    EXPECT_TRUE(usedChannels({conv("a"), conv("b")}).isEmpty());
}

} // namespace
