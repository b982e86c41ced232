// Who a conversation's bubbles show and who its header calls: sender names and pictures in a
// group's runs, the "Seen by" sheet's readers and people not seen yet, the revealed times, and
// the header's picture, presence and number.
#include "features/inbox/chat/chat_bubble_look.h"
#include "features/inbox/chat/chat_header_facts.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::inbox;

namespace {

// Presence defaults to available and the extension to empty, so a test names just the parts it
// checks.
api::Colleague colleague(const char* username, qint64 version, const char* extension = "",
                         api::Presence presence = api::Presence::available)
{
    api::Colleague c;
    c.username = QString::fromUtf8(username);
    c.avatarVersion = version;
    c.extension = QString::fromUtf8(extension);
    c.presence = presence;
    return c;
}

ChatConversation conversation(bool direct, QList<ChatParticipant> people, const char* channel = "")
{
    ChatConversation c;
    c.id = "c";
    c.direct = direct;
    c.participants = std::move(people);
    c.channelId = QString::fromUtf8(channel);
    return c;
}

// Whether the row is the user's own is passed in beside the sender, not worked out from it, so a
// test passing "sara" must also pass mine = true.
ChatMessageRow row(const char* sender, bool mine, bool first, bool last, bool inbound = false)
{
    ChatMessageRow r;
    r.message.sender = QString::fromUtf8(sender);
    r.message.inbound = inbound;
    r.mine = mine;
    r.firstOfRun = first;
    r.lastOfRun = last;
    return r;
}

const QList<ChatParticipant> twoOthers{{"Reza Karimi", "reza"}, {"Mina Rahimi", "mina"}};

} // namespace

TEST(ChatBubbleLook, OnlyGroupsNameTheirSenders)
{
    // The four calls differ in one respect each from a group: marked direct, carrying a channel
    // id, or down to a single other person. One such difference is enough to lose the names and
    // pictures above and beside the bubbles.
    EXPECT_TRUE(groupConversation(conversation(false, twoOthers)));
    EXPECT_FALSE(groupConversation(conversation(true, twoOthers))) << "direct";
    EXPECT_FALSE(groupConversation(conversation(false, twoOthers, "sms-1"))) << "an SMS conversation";
    EXPECT_FALSE(groupConversation(conversation(false, {{"Reza Karimi", "reza"}}))) << "one other person";
}

TEST(ChatBubbleLook, NamesAboveARunsFirstBubbleAndThePictureBesideItsLast)
{
    // The entry is spelled "Reza" while the rows' sender is "reza": the lookup has to ignore case
    // for version 7 to be found. Mina gets no entry on purpose, which gives the row with version
    // 0.
    const ColleagueMap colleagues = colleagueMap({colleague("Reza", 7)});
    struct Row {
        const char* name;
        ChatMessageRow row;
        bool group;
        BubblePerson expected;
    };
    // The expected values read: slot kept free for a picture, name shown, picture shown, user
    // name, picture version. The slot stays true in the middle of a run, where neither name nor
    // picture is drawn, so that a run's bubbles keep one left edge. The user name and version are
    // filled in even when this bubble draws no picture.
    const Row rows[] = {
        {"a run of one: name and picture", row("reza", false, true, true), true, {true, true, true, "reza", 7}},
        {"the first of a longer run: the name only", row("reza", false, true, false), true, {true, true, false, "reza", 7}},
        {"the middle: the slot alone", row("reza", false, false, false), true, {true, false, false, "reza", 7}},
        {"the last: the picture only", row("reza", false, false, true), true, {true, false, true, "reza", 7}},
        {"no colleague entry: no picture version", row("mina", false, true, true), true, {true, true, true, "mina", 0}},
        {"from outside: no picture lookup", row("+98912", false, true, true, true), true, {true, true, true, "", 0}},
        {"the user's own: nothing", row("sara", true, true, true), true, {}},
        {"a direct chat: nothing", row("reza", false, true, true), false, {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(bubblePerson(r.row, r.group, colleagues), r.expected) << r.name;
}

TEST(ChatBubbleLook, TheSeenSheetListsReadersOnceAndWhoHasNotSeenIt)
{
    const ColleagueMap colleagues = colleagueMap({colleague("mina", 3), colleague("nima", 5)});
    // The list includes the user, as "SARA", so the sheet has to leave out both the sender and the
    // user whatever the case of the name. In the first call they are the same person; in the
    // second the sender is Reza.
    const ChatConversation group =
        conversation(false, {{"Reza Karimi", "reza"}, {"Mina Rahimi", "Mina"}, {"Nima Rostami", "nima"}, {"Sara", "SARA"}});
    ChatMessage m;
    m.sender = "sara";
    // Mina twice, in other cases: the later entry stands in the first one's place.
    m.seenBy = {{"mina", "Mina", 100}, {"reza", "Reza Karimi", 0}, {"MINA", "Mina Rahimi", 200}};
    const SeenSheet sheet = seenSheet(m, group, "Sara", colleagues);
    // Mina's entry at 200 takes over the place of the one at 100, together with its spelling
    // "MINA" and its name, so she still comes before Reza. Her version 3 is found under "mina".
    // Reza has no colleague entry and no time, and is listed with 0 for both.
    EXPECT_EQ(sheet.readers, (QList<SeenPerson>{{"Mina Rahimi", "MINA", 3, 200}, {"Reza Karimi", "reza", 0, 0}}));
    EXPECT_EQ(sheet.notSeen, (QList<SeenPerson>{{"Nima Rostami", "nima", 5, 0}})) << "not the sender, not the user";

    ChatMessage unread;
    unread.sender = "reza";
    const SeenSheet nobody = seenSheet(unread, group, "sara", colleagues);
    EXPECT_TRUE(nobody.readers.isEmpty());
    // Four people less the sender Reza and the user Sara leaves two.
    EXPECT_EQ(nobody.notSeen.size(), 2) << "Mina and Nima; Reza sent it";
}

TEST(ChatBubbleLook, ASidewaysDragTowardsTheStartRevealsUpTo56)
{
    struct Row {
        qreal offset, dx;
        bool rtl;
        qreal expected;
    };
    // Each row is the present offset, the drag, right-to-left or not, and the new offset. Left to
    // right the drag is subtracted, right to left it is added, and the result is held between 0
    // and 56: 30 - 10 gives 20, 0 + 100 gives 56, and 30 - 40 in a right-to-left layout gives -10,
    // so 0.
    const Row rows[] = {
        {0, -20, false, 20}, {0, -100, false, 56}, {30, 10, false, 20}, {10, 40, false, 0},
        {0, 20, true, 20}, {0, 100, true, 56}, {30, -40, true, 0},
    };
    // Comparing qreal values exactly works here because the numbers are whole and small, which a
    // double holds without rounding.
    for (const Row& r : rows)
        EXPECT_EQ(revealAfterDrag(r.offset, r.dx, r.rtl), r.expected) << r.offset << " " << r.dx << " " << r.rtl;
}

TEST(ChatHeaderFacts, PictureAndWhomTheCallButtonCalls)
{
    const ColleagueMap colleagues = colleagueMap({colleague("reza", 4, "102", api::Presence::busy)});
    ChatMessage fromOutside, fromUs;
    fromOutside.inbound = true;
    fromOutside.sender = "+989121234567";
    fromUs.sender = "sara";

    const ChatHeaderFacts direct = chatHeaderFacts(conversation(true, {{"Reza Karimi", "Reza"}}), colleagues, {});
    // The user name keeps the participant's spelling, "Reza", while version, presence and
    // extension come from the entry filed as "reza". The extension is the number to call.
    EXPECT_EQ(direct, (ChatHeaderFacts{"Reza", 4, "busy", "102"}));

    const ChatHeaderFacts stranger = chatHeaderFacts(conversation(true, {{"Ali", "ali"}}), colleagues, {});
    EXPECT_EQ(stranger, (ChatHeaderFacts{"ali", 0, "", ""})) << "no colleague entry: nothing to call";

    // Reza is in this group and has extension 102, yet a group has no single person to call, so
    // the number stays empty.
    EXPECT_EQ(chatHeaderFacts(conversation(false, twoOthers), colleagues, {}).callNumber, "") << "a group";

    ChatConversation sms = conversation(false, {}, "sms-1");
    sms.title = "Shop";
    // In an SMS conversation the sender of an inbound message is the number to call, ahead of the
    // title. The outbound message's sender is the user "sara" and must not be taken for it.
    EXPECT_EQ(chatHeaderFacts(sms, colleagues, {fromOutside, fromUs}).callNumber, "+989121234567");
    EXPECT_EQ(chatHeaderFacts(sms, colleagues, {fromUs}).callNumber, "") << "a title that is no number";
    // With no inbound message the title is the fallback, if it reads as a number. The blanks
    // around it are trimmed and those between its digits are kept.
    sms.title = " 0912 123 4567 ";
    EXPECT_EQ(chatHeaderFacts(sms, colleagues, {fromUs}).callNumber, "0912 123 4567");
}
