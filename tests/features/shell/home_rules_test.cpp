// The home shell's rules on their own: which sections each layout offers and which one it
// shows, the badges, when a call takes the front, the narrow layout's accessory, kept tabs
// and bottom bar, and the wide layout's bottom fade.
#include "features/shell/home_rules.h"

#include <gtest/gtest.h>

using namespace kivo::shell;
using namespace kivo::navigation;
using S = AppSection;

// Both functions are pure and take the layout as a flag, so width enters only through isWide and
// each row checks the three together.
TEST(HomeSections, OfferedAndShownByLayoutAccountAndState)
{
    struct Row {
        double width;
        bool account;
        S state;
        QList<S> offered;
        S shown;
    };
    // The three offers that need a name. Wide leaves out the keypad, narrow with an account leaves
    // out the settings, and narrow without one keeps just these two. The order matters, as the
    // lists are compared whole.
    const QList<S> wideFull{S::recents, S::contacts, S::voicemail, S::settings};
    const QList<S> narrowFull{S::recents, S::contacts, S::keypad, S::voicemail};
    const QList<S> narrowBare{S::keypad, S::settings};
    // 899.9 is still narrow: the width is compared as it is, not rounded up to 900. When the state
    // is not offered, the expected section is the first of the offered list.
    const Row rows[] = {
        {900, true, S::recents, wideFull, S::recents},
        {900, true, S::contacts, wideFull, S::contacts},
        {900, true, S::voicemail, wideFull, S::voicemail},
        {900, true, S::settings, wideFull, S::settings},
        // The wide layout has no keypad section: the phone panel is always in the side pane.
        {900, true, S::keypad, wideFull, S::recents},
        {1400, false, S::recents, {S::settings}, S::settings},
        {1400, false, S::keypad, {S::settings}, S::settings},
        {899.9, true, S::recents, narrowFull, S::recents},
        {899, true, S::keypad, narrowFull, S::keypad},
        {899, true, S::voicemail, narrowFull, S::voicemail},
        // The settings are a panel over the first section in a narrow window.
        {899, true, S::settings, narrowFull, S::recents},
        {400, false, S::recents, narrowBare, S::keypad},
        {400, false, S::contacts, narrowBare, S::keypad},
        {400, false, S::keypad, narrowBare, S::keypad},
        {400, false, S::settings, narrowBare, S::settings},
    };
    for (const Row& r : rows) {
        const bool wide = isWide(r.width);
        // Names the row in a failure message, since all rows share the same two expectations.
        const QString name = QStringLiteral("%1 wide, account %2, state %3").arg(r.width).arg(r.account).arg(toText(r.state));
        EXPECT_EQ(offeredSections(wide, r.account), r.offered) << name.toStdString();
        EXPECT_EQ(shownSection(wide, r.account, r.state), r.shown) << name.toStdString();
    }
}

// The arrays are read by section number, so their order is the order of the sections, and a new
// section needs an entry in each of them.
TEST(HomeSections, LabelsAndIconsFollowTheSectionOrder)
{
    const char* labels[] = {"Keypad", "Calls", "Contacts", "Inbox", "Settings"};
    // The icon for the section on display, filled except for the keypad, which has one form for
    // both states.
    const char* shown[] = {"dial-pad", "call-fill", "people-fill", "inbox-fill", "settings-fill"};
    const char* other[] = {"dial-pad", "call", "people", "inbox", "settings"};
    for (int i = 0; i < kSectionCount; ++i) {
        // sectionAt gives an optional. It can be dereferenced here because the index stays below
        // kSectionCount.
        const S s = *sectionAt(i);
        EXPECT_EQ(sectionLabel(s), labels[i]);
        EXPECT_EQ(sectionIcon(s, true), shown[i]);
        EXPECT_EQ(sectionIcon(s, false), other[i]);
    }
}

TEST(HomeBadges, CallsCountMissedAndTheInboxSumsItsThreeSources)
{
    // In the order missed calls, voicemails, feedback, chats. Missed calls belong to recents
    // alone, so the inbox is 2 + 1 + 2 = 5 and not 8.
    const BadgeInputs in{3, 2, 1, 2};
    EXPECT_EQ(badgeCount(S::recents, in), 3);
    EXPECT_EQ(badgeCount(S::voicemail, in), 5) << "2 voicemails + 1 feedback + 2 chats";
    for (S s : {S::keypad, S::contacts, S::settings})
        EXPECT_EQ(badgeCount(s, in), 0) << toText(s).toStdString();
    EXPECT_EQ(badgeCount(S::voicemail, BadgeInputs{0, 0, 0, 4}), 4) << "chats alone make a badge";
    EXPECT_EQ(badgeCount(S::voicemail, BadgeInputs{}), 0) << "nothing unread shows no badge";
    // A part whose list has not loaded is not counted as 0: no badge until every part is known.
    EXPECT_EQ(badgeCount(S::voicemail, BadgeInputs{0, 2, 1, std::nullopt}), 0) << "chats not loaded";
    // The known parts would add up to 3, but a partial sum would jump when the rest arrived, so
    // the badge stays at 0.
    EXPECT_EQ(badgeCount(S::voicemail, BadgeInputs{0, std::nullopt, 1, 2}), 0) << "voicemail not loaded";
    // Recents depends on its own count only: the three unknown inbox parts do not hold it back.
    EXPECT_EQ(badgeCount(S::recents, BadgeInputs{3, std::nullopt, std::nullopt, std::nullopt}), 3);

    // Two conditions must both hold: the calls are the section shown, and there is something
    // unseen.
    EXPECT_TRUE(marksSeen(S::recents, 3));
    EXPECT_FALSE(marksSeen(S::recents, 0)) << "nothing to clear writes nothing";
    EXPECT_FALSE(marksSeen(S::contacts, 3));
}

TEST(HomeCalls, WhichChangeOfTheCurrentCallTakesTheFront)
{
    // The two flags after the id are dialling and ringing in. Both false is a call already under
    // way, whether active or held.
    const CallFacts ringingIn{"a", false, true};
    const CallFacts activeA{"a", false, false};
    const CallFacts dialingB{"b", true, false};
    const CallFacts activeB{"b", false, false};
    struct Row {
        const char* name;
        // An empty side means no current call, so the table also covers the first call starting
        // and the last one ending.
        std::optional<CallFacts> previous, next;
        bool takes;
    };
    // From no call, any call takes the front. With the same id nothing does, whatever its phase.
    // With a different id it must be dialling or ringing in, so swapping between a and b while
    // both are under way leaves the user's view alone.
    const Row rows[] = {
        {"a first call", std::nullopt, activeA, true},
        {"a first call ringing in", std::nullopt, ringingIn, true},
        {"the same call answered", ringingIn, activeA, false},
        {"a different call dialling", activeA, dialingB, true},
        {"a different call ringing in", activeB, ringingIn, true},
        {"a different call already active (a held one resumed)", activeA, activeB, false},
        {"the call ends", activeA, std::nullopt, false},
        {"nothing to nothing", std::nullopt, std::nullopt, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(currentCallTakesFront(r.previous, r.next), r.takes) << r.name;
}

// Works on the calls besides the current one: first find the id that rings, then compare it with
// the id found before.
TEST(HomeCalls, ASecondRingingCallTakesTheFrontOnce)
{
    // The held call comes first but does not ring, so it is skipped, and of the two that ring the
    // earlier in the list is picked.
    const QList<CallFacts> others{{"held", false, false}, {"w1", false, true}, {"w2", false, true}};
    EXPECT_EQ(firstRingingId(others), QStringLiteral("w1"));
    EXPECT_EQ(firstRingingId({{"held", false, false}}), std::nullopt);

    EXPECT_TRUE(ringingCallTakesFront(std::nullopt, QStringLiteral("w1")));
    EXPECT_FALSE(ringingCallTakesFront(QStringLiteral("w1"), QStringLiteral("w1"))) << "it keeps ringing";
    // A different id counts as a new ring even though something was ringing already, for example
    // when w1 is answered and w2 moves up.
    EXPECT_TRUE(ringingCallTakesFront(QStringLiteral("w1"), QStringLiteral("w2")));
    EXPECT_FALSE(ringingCallTakesFront(QStringLiteral("w1"), std::nullopt)) << "answered or gone";
}

TEST(HomeNarrow, SettingsPanelAccessoryAndKeptTabs)
{
    // The arguments are account, stored section and whether a call is up. The panel needs the
    // first two and the absence of the third.
    EXPECT_TRUE(settingsPanelOpen(true, S::settings, false));
    EXPECT_FALSE(settingsPanelOpen(true, S::settings, true)) << "a call closes the panel";
    EXPECT_FALSE(settingsPanelOpen(false, S::settings, false)) << "without an account the settings are a tab";
    EXPECT_FALSE(settingsPanelOpen(true, S::contacts, false));

    // The playing recording comes before the call elsewhere when both are there.
    EXPECT_EQ(accessoryFor(true, true), Accessory::nowPlaying);
    EXPECT_EQ(accessoryFor(false, true), Accessory::callElsewhere);
    EXPECT_EQ(accessoryFor(false, false), Accessory::none);

    // Contacts appears twice and must be kept once, at its first place. The keypad is offered but
    // dropped, and settings is dropped because this layout does not offer it.
    const QList<S> visited{S::contacts, S::keypad, S::recents, S::settings, S::contacts};
    EXPECT_EQ(keptTabs(visited, offeredSections(false, true)), (QList<S>{S::contacts, S::recents}))
        << "in first-visited order, without the dial pad or sections not offered";
    // The same visits without an account: the offer is keypad and settings, the keypad is never
    // kept, so settings alone remains.
    EXPECT_EQ(keptTabs(visited, offeredSections(false, false)), (QList<S>{S::settings}));

    // Compared with each other and not with fixed heights, so the bar may be restyled without
    // touching this test.
    EXPECT_GT(bottomBarClearance(true, 0), bottomBarClearance(false, 0)) << "the accessory stands above the bar";
}

namespace {
// Builds a report with the fields the rows vary. ownList and vertical keep the struct's own
// defaults, and a test that needs them otherwise sets them afterwards.
ScrollReport report(ScrollReport::Kind kind, double position, double maximum, double delta = 0, bool loadingMore = false)
{
    ScrollReport r;
    r.kind = kind;
    r.position = position;
    r.maximum = maximum;
    r.delta = delta;
    r.loadingMore = loadingMore;
    return r;
}
} // namespace

TEST(HomeScroll, TheBottomBarFoldsOnTheWayDownAndUnfoldsUpAtTheTopOrAtTheEnd)
{
    using K = ScrollReport::Kind;
    // 300 of 1000 moving by 10 would fold the bar if it came from the section's own vertical list.
    // The sideways report uses the same numbers, so only the one flag makes the difference in
    // each.
    ScrollReport nested = report(K::update, 300, 1000, 10);
    nested.ownList = false;
    ScrollReport sideways = report(K::update, 300, 1000, 10);
    sideways.vertical = false;
    struct Row {
        const char* name;
        bool folded;
        ScrollReport r;
        bool after;
    };
    // A move must exceed 4 either way, so 5 folds and 4 does not. The two ends overrule the
    // direction: at 24, or at 980 of 1000, a downward move of 10 still unfolds. Loading more
    // suspends the end, because the list is about to grow, and a maximum of 0 offers no end at
    // all.
    const Row rows[] = {
        {"down by more than 4 past the top folds", false, report(K::update, 300, 1000, 5), true},
        {"down by 4 keeps it", false, report(K::update, 300, 1000, 4), false},
        {"up by more than 4 unfolds", true, report(K::update, 300, 1000, -5), false},
        {"up by 4 keeps it folded", true, report(K::update, 300, 1000, -4), true},
        {"within 24 of the top unfolds", true, report(K::update, 24, 1000, 10), false},
        {"reaching the end unfolds", true, report(K::update, 980, 1000, 10), false},
        {"a list loading more keeps it folded at its end", true, report(K::update, 990, 1000, 10, true), true},
        {"scroll end at the end unfolds", true, report(K::end, 1000, 1000), false},
        {"overscroll at the end unfolds", true, report(K::overscroll, 1000, 1000), false},
        {"scroll end midway keeps it", true, report(K::end, 500, 1000), true},
        {"a list that cannot scroll has no end to reach", true, report(K::end, 0, 0), true},
        {"a nested list is ignored", false, nested, false},
        {"a sideways list is ignored", false, sideways, false},
        {"a scroll start changes nothing", true, report(K::start, 0, 1000), true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(barFoldedAfter(r.folded, r.r), r.after) << r.name;
}

TEST(HomeScroll, TheListFadeTurnsOffOnlyWhenAUsersScrollEndsAtTheBottom)
{
    using K = ScrollReport::Kind;
    struct Row {
        const char* name;
        ScrollReport r;
        // No value means the report has no say and the fade stays as it was, which differs from an
        // explicit off.
        std::optional<bool> fade;
    };
    // Anything left below turns the fade on, even a metrics report: 1000 of 1400 leaves 400. With
    // nothing below, only an update or an end turns it off, and half a pixel left, as at 999.5,
    // counts as nothing.
    const Row rows[] = {
        {"more below on an update", report(K::update, 100, 1000), true},
        {"at the bottom on an update", report(K::update, 1000, 1000), false},
        {"within a pixel of the bottom", report(K::end, 999.5, 1000), false},
        {"grown while at the end (metrics)", report(K::metrics, 1000, 1400), true},
        {"metrics with nothing below say nothing", report(K::metrics, 0, 0), std::nullopt},
        {"a start with nothing below says nothing", report(K::start, 1000, 1000), std::nullopt},
        {"overscroll at the end says nothing", report(K::overscroll, 1000, 1000), std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(listFadeAfter(r.r), r.fade) << r.name;
}
