/*
 * Drives banner mode against a recording window surface, first directly and then through its
 * channel. Entering is expected to save the window's placement, set the banner's own and bring the
 * window forward; leaving puts the saved placement back and, when asked to hide, also orders the
 * window out and may return the focus. The fake's fields are what the window system would answer,
 * so a test changes them between enter and leave, and its list of operations shows the order of
 * the calls.
 */
#include "banner.h"
#include "core/channel/local_messenger.h"
#include "host_channel.h"
#include "host_test_util.h"

#include <gtest/gtest.h>

using namespace kivo;
using host::WindowPlacement;

namespace {

// Records what the banner asks of the window system.
class FakeSurface : public host::BannerSurface {
public:
    bool active = false;
    quint64 front = 0;
    bool frontOpen = true;
    WindowPlacement current;
    // Requests in the order they came. The queries above leave no trace here, so a test compares
    // actions alone.
    QStringList ops;

    bool appActive() const override { return active; }
    quint64 frontWindow() const override { return front; }
    // The window number is ignored: one flag answers for whichever window is asked about.
    bool stillOpen(quint64) const override { return frontOpen; }
    void activate(quint64 w) override { ops << QStringLiteral("activate %1").arg(w); }
    WindowPlacement placement() const override { return current; }
    void setPlacement(const WindowPlacement& p) override
    {
        // Kept so that a later placement() returns what was last set, as a real window would.
        current = p;
        ops << QStringLiteral("place");
    }
    void bringForward() override { ops << QStringLiteral("forward"); }
    void orderOut() override { ops << QStringLiteral("out"); }
    void sendBack() override { ops << QStringLiteral("back"); }
};

const WindowPlacement kBanner{.above = true, .sticky = true, .skipTaskbar = true, .skipPager = true};

} // namespace

TEST(Banner, EnterTwiceThenLeaveRestoresThePlacementFromBeforeTheFirstEnter)
{
    FakeSurface s;
    s.current = {.above = true, .skipTaskbar = true}; // App made it stay on top before "enter"
    host::Banner banner(s);
    banner.enter();
    EXPECT_EQ(s.current, kBanner);
    s.current = {}; // something changed the window in between: the first saved state still wins
    banner.enter();
    banner.leave(false);
    EXPECT_EQ(s.current, (WindowPlacement{.above = true, .skipTaskbar = true}));
    // Two enters give "place" and "forward" twice, and leaving without hiding adds one "place" and
    // no "out".
    EXPECT_EQ(s.ops, (QStringList{"place", "forward", "place", "forward", "place"}));
    EXPECT_FALSE(banner.active());
}

TEST(Banner, LeavingWithHideHandsTheFocusBackOnlyToAWindowThatStillHadItBefore)
{
    struct Case {
        const char* name;
        bool activeAtEnter;
        quint64 front;
        bool activeAtLeave;
        bool frontStillOpen;
        QStringList ops;
    };
    // The first case meets the conditions for handing the focus back, and the others each change
    // one of them. The expected order is hide, hand over, restore, so the window is already out
    // when its placement changes.
    const Case cases[] = {
        {"user clicked the banner of a call that rang over another window", false, 42, true, true,
            {"out", "activate 42", "place"}},
        {"Kivo had the focus when the banner came", true, 42, true, true, {"out", "place"}},
        {"the focus never came to Kivo", false, 42, false, true, {"out", "place"}},
        {"the other window has closed since", false, 42, true, false, {"out", "place"}},
        {"no other window was known", false, 0, true, true, {"out", "place"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSurface s;
        s.active = c.activeAtEnter;
        s.front = c.front;
        host::Banner banner(s);
        banner.enter();
        // Drops the "place" and "forward" of entering, so that the list holds what leaving did.
        s.ops.clear();
        s.active = c.activeAtLeave;
        s.frontOpen = c.frontStillOpen;
        banner.leave(true);
        EXPECT_EQ(s.ops, c.ops);
        EXPECT_EQ(s.current, WindowPlacement{});
    }
}

TEST(Banner, TheRememberedWindowIsForgottenOnceHandedBack)
{
    FakeSurface s;
    s.front = 42;
    host::Banner banner(s);
    banner.enter();
    s.active = true;
    banner.leave(true);
    // The next banner begins while Kivo is in front: nothing is handed to the old window.
    banner.enter();
    s.ops.clear();
    // The front window is still 42 in the fake, so a number kept from the first round would show
    // up here as "activate 42".
    banner.leave(true);
    EXPECT_EQ(s.ops, (QStringList{"out", "place"}));
}

TEST(Banner, LeaveOutsideBannerModeOnlyHidesWhenAsked)
{
    FakeSurface s;
    s.current = {.above = true};
    host::Banner banner(s);
    banner.leave(false);
    EXPECT_TRUE(s.ops.isEmpty());
    banner.leave(true);
    EXPECT_EQ(s.ops, QStringList{"out"});
    // Nothing was saved without an enter, so a leave that restored regardless would wipe this
    // placement.
    EXPECT_EQ(s.current, WindowPlacement{.above = true});
}

TEST(BannerChannel, HideIsTrueOnlyForABooleanTrueUnderHide)
{
    // The text "true" and the number 1 would both pass QVariant::toBool(), so these cases need a
    // check of the type and not a conversion. A bare true outside a map does not count either.
    const std::pair<QVariant, bool> cases[] = {
        {QVariantMap{{"hide", true}}, true},
        {QVariantMap{{"hide", false}}, false},
        {QVariantMap{{"hide", "true"}}, false},
        {QVariantMap{{"hide", 1}}, false},
        {QVariantMap{}, false},
        {QVariant(true), false},
        {QVariant(), false},
    };
    for (const auto& [arg, hidden] : cases) {
        SCOPED_TRACE(arg.toString().toStdString());
        channel::LocalMessenger link;
        FakeSurface s;
        host::Banner banner(s);
        auto ch = host::serveBanner(link.host(), banner);
        EXPECT_FALSE(test::callHost(link.app(), "kivo/banner", "enter", QVariantMap{{"width", 380}}).isValid());
        EXPECT_FALSE(test::callHost(link.app(), "kivo/banner", "leave", arg).isValid());
        EXPECT_EQ(s.ops.contains("out"), hidden);
    }
}

TEST(BannerChannel, SendBackAndUnknownMethodsAnswerNull)
{
    channel::LocalMessenger link;
    FakeSurface s;
    host::Banner banner(s);
    auto ch = host::serveBanner(link.host(), banner);
    EXPECT_FALSE(test::callHost(link.app(), "kivo/banner", "sendBack").isValid());
    EXPECT_FALSE(test::callHost(link.app(), "kivo/banner", "fly").isValid());
    // Both calls answer null, so the list is what tells the known method from the unknown one.
    EXPECT_EQ(s.ops, QStringList{"back"});
    EXPECT_FALSE(banner.active());
}
