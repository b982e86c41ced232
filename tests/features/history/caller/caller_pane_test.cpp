// The caller pane's target, the count of mounted panes that decides between the pane and a
// page, and the 400 ms the pane keeps its content after the target is cleared.
#include "features/history/caller_actions.h"
#include "features/history/caller/caller_pages_model.h"
#include "features/history/caller/caller_pane_model.h"

#include "core/navigation/navigation.h"

#include "core/state/fake_clock.h"
#include "../history_fixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace kivo::history::test;
using namespace std::chrono_literals;

namespace {

struct PaneFixture : ::testing::Test {
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::Container c;
    PaneFixture()
    {
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
    }
    std::optional<CallerTarget> target() { return c.read(callerTargetProvider); }
};

TEST_F(PaneFixture, OpensInAMountedPaneElseAsAPage)
{
    const api::CallRecord call = missed("1765000001.1", "09121234567");
    showCallDetails(c, call, QStringLiteral("Sara"), true);
    EXPECT_FALSE(target()) << "no pane mounted";
    const CallerPageRequest page = c.read(callerPagesProvider);
    EXPECT_EQ(page.serial, 1);
    ASSERT_TRUE(page.target);
    EXPECT_EQ(page.target->identity(), QStringLiteral("pane/null/09121234567/1765000001.1"));

    {
        CallerPaneModel pane(&c);
        EXPECT_EQ(c.read(mountedCallerPanesProvider), 1);
        openCaller(c, QStringLiteral("105"), QStringLiteral("Ali"), true);
        ASSERT_TRUE(target());
        EXPECT_EQ(target()->identity(), QStringLiteral("pane/null/105/null"));
        EXPECT_EQ(c.read(callerPagesProvider).serial, 1) << "no page while a pane is mounted";
        EXPECT_TRUE(pane.open());
        EXPECT_EQ(pane.name(), QStringLiteral("Ali"));
    }
    EXPECT_EQ(c.read(mountedCallerPanesProvider), 0);
}

// A conference entry on the caller page opens its room where the caller page stands: a page
// of its own without a pane, in the pane while one is mounted.
TEST_F(PaneFixture, TheCallerPagesRoomOpensWhereThePageStands)
{
    const CallerActions actions = c.read(callerActionsProvider);
    actions.openRoom(QStringLiteral("room-7"), QStringLiteral("1765000001.1"), QStringLiteral("Sales"));
    const CallerPageRequest page = c.read(callerPagesProvider);
    EXPECT_EQ(page.serial, 1);
    ASSERT_TRUE(page.target);
    EXPECT_EQ(page.target->roomId, QStringLiteral("room-7"));
    EXPECT_EQ(page.target->callId, QStringLiteral("1765000001.1"));

    CallerPaneModel pane(&c);
    actions.openRoom(QStringLiteral("room-8"), QStringLiteral("1765000002.1"), QStringLiteral("Support"));
    ASSERT_TRUE(target());
    EXPECT_EQ(target()->roomId, QStringLiteral("room-8"));
    EXPECT_EQ(c.read(callerPagesProvider).serial, 1) << "no page while a pane is mounted";
}

TEST_F(PaneFixture, HoldsItsContentForAMomentAfterClosing)
{
    CallerPaneModel pane(&c);
    openCaller(c, QStringLiteral("105"), QStringLiteral("Ali"), true);
    pane.close();
    EXPECT_FALSE(target());
    EXPECT_FALSE(pane.open()) << "Escape no longer applies while held";
    EXPECT_TRUE(pane.showing());
    clock->advance(399ms);
    EXPECT_EQ(pane.name(), QStringLiteral("Ali"));
    clock->advance(1ms);
    EXPECT_FALSE(pane.showing());

    // A new target within the hold shows at once, and the old one never comes back.
    openCaller(c, QStringLiteral("105"), QStringLiteral("Ali"), true);
    pane.close();
    clock->advance(200ms);
    openCaller(c, QStringLiteral("106"), QStringLiteral("Reza"), true);
    EXPECT_EQ(pane.name(), QStringLiteral("Reza"));
    clock->advance(1s);
    EXPECT_TRUE(pane.showing());
    EXPECT_EQ(pane.name(), QStringLiteral("Reza"));
}

// Without a pane, each caller opened becomes a page, from the list, the search or the directory
// alike; going to any other section takes every page away.
TEST_F(PaneFixture, PagesOpenWithoutAPaneAndLeaveForAnotherSection)
{
    c.notifier(navigation::sectionProvider).show(navigation::AppSection::contacts);
    CallerPagesModel pages(&c);
    QSignalSpy opened(&pages, &CallerPagesModel::pageRequested);
    QSignalSpy left(&pages, &CallerPagesModel::leave);

    openCaller(c, QStringLiteral("105"), QStringLiteral("Ali"), true);
    showCallDetails(c, missed("1765000001.1", "09121234567"), QStringLiteral("09121234567"), false);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], (QVariantList{1, QStringLiteral("Ali"), QStringLiteral("105"), true}));
    EXPECT_EQ(opened[1], (QVariantList{2, QStringLiteral("09121234567"), QStringLiteral("09121234567"), false}));
    EXPECT_EQ(pages.open(), 2);

    c.notifier(navigation::sectionProvider).show(navigation::AppSection::keypad);
    EXPECT_EQ(left.size(), 1) << "another section leaves the pages";
    pages.forget(1);
    pages.forget(2);
    EXPECT_EQ(pages.open(), 0);
    c.notifier(navigation::sectionProvider).show(navigation::AppSection::recents);
    EXPECT_EQ(left.size(), 1) << "nothing to leave without a page";

    {
        CallerPaneModel pane(&c);
        openCaller(c, QStringLiteral("106"), QStringLiteral("Reza"), true);
        EXPECT_EQ(opened.size(), 2) << "a mounted pane shows the caller instead";
    }
}

} // namespace
