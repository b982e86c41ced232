// The desktop coordinator against a recorded window, tray, host and engine: the window's forms
// around calls, the tray menu, and missed-call notifications with the user's answers to them.
#include "core/api/kivo_api.h"
#include "core/call_ui/desktop_shell.h"
#include "core/platform/host_channels.h"
#include "core/state/fake_clock.h"
#include "desktop_fakes.h"
#include "server_fixture.h"
#include "wait.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_ui;
using namespace kivo::call_ui::test;
namespace st = kivo::state;

namespace {

// The defaults are what the missed-call tests look for later: the notification body "Reza Karimi ·
// 102" and the logged "call 102 on 2" come from this number, name and line, so changing one here
// breaks those checks.
sip::CallInfo makeCall(const char* id, sip::CallDirection direction, sip::CallPhase phase, const char* number = "102",
    const char* name = "Reza Karimi", int line = 2)
{
    sip::CallInfo::Fields f;
    f.id = QString::fromLatin1(id);
    f.direction = direction;
    f.phase = phase;
    f.remoteNumber = QString::fromLatin1(number);
    f.remoteName = QString::fromLatin1(name);
    f.lineId = line;
    return sip::CallInfo(f);
}
// ringing() and active() share the id "c1" by default, so giving the engine one after the other
// reads as a single call moving from ringing to answered.
sip::CallInfo ringing(const char* id = "c1") { return makeCall(id, sip::CallDirection::incoming, sip::CallPhase::ringing); }
sip::CallInfo active(const char* id = "c1") { return makeCall(id, sip::CallDirection::incoming, sip::CallPhase::active); }
// Keeps the id, number, name and line of the call and changes just the phase and the reason, so
// the shell sees the same call finish. The reason is compared as an exact word: "Canceled" counts
// as a missed call, "canceled" does not.
sip::CallInfo ended(const sip::CallInfo& c, const char* reason)
{
    return c.copyWith({.endReason = QString::fromLatin1(reason), .phase = sip::CallPhase::ended});
}

// Without a client the session gets one for port 9 on the loopback address instead of a test
// server. Missed-call tests that sign in this way still expect their notification, so a history
// lookup that brings no answer must not hold it back.
session::PhoneSession signedIn(const char* name, const char* extension, std::shared_ptr<api::KivoApi> client = {})
{
    session::PhoneSession s;
    sip::SipAccount account;
    account.username = QString::fromLatin1(extension);
    s.accounts = {account};
    s.api = client ? client : std::make_shared<api::KivoApi>(QStringLiteral("http://127.0.0.1:9"));
    api::PhoneProfile p;
    p.username = QString::fromLatin1(name).toLower();
    p.displayName = QString::fromLatin1(name);
    api::PhoneLine line;
    line.extension = QString::fromLatin1(extension);
    p.lines = {line};
    s.profile = p;
    return s;
}

// The tests act on the fakes as a user, host or engine would and then read back the mode, the
// window's recorded state and the calls that reached the host. Time moves through the harness's
// clock, so delays are stepped over and not waited for.
class DesktopShellTest : public ::testing::Test, public DesktopHarness {
protected:
    void SetUp() override { start(); }
    DesktopShell& shell() { return c.notifier(desktopModeProvider); }
    DesktopMode modeNow() { return c.read(desktopModeProvider); }
    // The list replaces the previous one, so a call left out of the next list is gone:
    // setCalls({}) ends everything. The flush lets a test read the mode on the following line;
    // going back to the full window takes longer and is waited for.
    void setCalls(const QList<sip::CallInfo>& calls)
    {
        engine->setCalls(calls);
        c.flush();
    }
    // The host's calls on a channel, once a marker sent after them has come back.
    QList<FakeHost::Call> hostCalls(const QString& channel)
    {
        bool marker = false;
        platform::callHost(host.app(), channel, QStringLiteral("marker"), {}, [&](const QVariant&) { marker = true; });
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
        // void. After a timeout the failure is recorded and the calls that did arrive are still
        // returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return marker; }, 10000));
        QList<FakeHost::Call> out;
        // Earlier lookups have left their own markers in the host's record, so they are filtered
        // out on each pass. The list otherwise runs from the start of the test, or from the last
        // host.calls.clear().
        for (const FakeHost::Call& call : host.callsOf(channel))
            if (call.method != QLatin1String("marker"))
                out << call;
        return out;
    }
    QStringList methods(const QString& channel)
    {
        QStringList out;
        for (const FakeHost::Call& call : hostCalls(channel))
            out << call.method;
        return out;
    }
    // The other app has to come in front before the ring: with the window in focus the same call
    // would stay in it. A failed ASSERT here leaves this helper only, and the calling test carries
    // on.
    void ringIntoBanner()
    {
        window.otherAppInFront();
        setCalls({ringing()});
        ASSERT_EQ(modeNow(), DesktopMode::incomingBanner);
        ASSERT_EQ(methods(kBanner), QStringList{QStringLiteral("enter")});
    }
    // The window: the 380 x 72 banner 16 from the top right corner, with the clear margin of
    // its shadow all round.
    QRectF bannerFrame() const
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect::right() is the last pixel inside the area, so the 1 gives back the true edge. On
        // an area 1920 wide from 0 the window starts at 1919 + 1 - 380 - 16 - 16 = 1508, and the
        // visible banner at 1524 ends at 1904, 16 short of the edge. The size is 380 + 2 x 16 by
        // 72 + 2 x 16; vertically the gap and the margin cancel out.
        return QRectF(area.right() + 1 - 380 - 16 - 16, area.top() + 16 - 16, 412, 104);
    }
    // The banner sets the minimum and the maximum to the same size, so both limits have to be
    // lifted along with restoring the frame, or the full window could not be resized. Tests also
    // use this on a hidden or minimised window, whose geometry must be restored all the same.
    void expectFullWindowBack()
    {
        EXPECT_EQ(modeNow(), DesktopMode::full);
        EXPECT_EQ(window.frame, QRectF(100, 80, 900, 700));
        EXPECT_FALSE(window.onTop);
        EXPECT_TRUE(window.resizable);
        EXPECT_TRUE(window.buttons);
        EXPECT_EQ(window.minimum, QSizeF(360, 600));
        EXPECT_EQ(window.maximum, QSizeF(10000, 10000));
    }

};

} // namespace

TEST_F(DesktopShellTest, TrayMenuFollowsTheSessionAndTheLines)
{
    // start() has already run, so the icon, the tooltip and the hold on closing are in place
    // before anyone signs in.
    EXPECT_EQ(tray->icons, QStringList{QStringLiteral(":/assets/tray/tray.png")});
    EXPECT_EQ(tray->toolTip, QStringLiteral("Kivo"));
    EXPECT_TRUE(window.preventClose);
    EXPECT_EQ(tray->labels(), (QStringList{"Kivo", "Offline", "-", "Show Kivo", "-", "Quit Kivo"}));

    session->set(signedIn("Sara Ahmadi", "101"));
    sip::SipStatus status;
    status.registration = sip::RegistrationStatus::registered;
    engine->setStatus(status);
    EXPECT_EQ(tray->labels(), (QStringList{"Sara Ahmadi · Ext. 101", "Ready for calls", "-", "Show Kivo", "-", "Quit Kivo"}));
    status.registration = sip::RegistrationStatus::registering;
    engine->setStatus(status);
    EXPECT_EQ(tray->labels()[1], QStringLiteral("Connecting…"));
    // Signing out takes the name and extension off the first entry. The icon list still has one
    // element afterwards, which shows that menu changes do not set the icon again.
    session->set(std::nullopt);
    EXPECT_EQ(tray->labels()[0], QStringLiteral("Kivo"));
    EXPECT_EQ(tray->icons.size(), 1);
}

TEST_F(DesktopShellTest, TrayPressesAndMenuItems)
{
    // A press on the tray icon opens the menu; it does not bring the window.
    tray->press();
    EXPECT_EQ(tray->popUps, 1);
    // No call is running, so closing hides the window into the tray and takes it off the taskbar.
    window.userCloses();
    EXPECT_FALSE(window.visible);
    EXPECT_TRUE(window.skipTaskbar);

    Q_EMIT tray->menuItemClicked(QStringLiteral("no-such-item"));
    tray->click(QStringLiteral("Ready for calls")); // disabled and without a key
    EXPECT_FALSE(window.visible);
    tray->click(QStringLiteral("Show Kivo"));
    EXPECT_TRUE(window.visible);
    // Showing takes effect at once, but focus arrives later, so it has to be waited for.
    KIVO_WAIT_FOR(window.focused);
    EXPECT_FALSE(window.skipTaskbar);

    // The second click checks that quitting runs once. The hold on closing must be released by
    // then, or the window would turn the close into a trip to the tray.
    tray->click(QStringLiteral("Quit Kivo"));
    tray->click(QStringLiteral("Quit Kivo"));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(tray->removed);
    EXPECT_FALSE(window.preventClose);
}

// The harness starts with the window in front, which is why nothing has to be arranged before the
// ring. The empty list shows that the host was not even asked to prepare a banner.
TEST_F(DesktopShellTest, NoBannerWhileTheUserLooksAtTheWindow)
{
    setCalls({ringing()});
    EXPECT_EQ(modeNow(), DesktopMode::full);
    EXPECT_EQ(methods(kBanner), QStringList());
}

TEST_F(DesktopShellTest, ARingWhileElsewhereShowsTheBannerThenTheWindowGoesBackBehind)
{
    ringIntoBanner();
    EXPECT_EQ(window.frame, bannerFrame());
    EXPECT_TRUE(window.onTop);
    EXPECT_FALSE(window.resizable);
    EXPECT_FALSE(window.buttons);
    EXPECT_FALSE(window.skipTaskbar);
    EXPECT_EQ(window.minimum, QSizeF(412, 104));
    EXPECT_EQ(window.maximum, QSizeF(412, 104));
    const QVariantMap look = hostCalls(kBanner)[0].argument.toMap();
    EXPECT_EQ(look.value(QStringLiteral("width")), QVariant(380));
    EXPECT_EQ(look.value(QStringLiteral("height")), QVariant(72));
    EXPECT_TRUE(look.contains(QStringLiteral("dark")));

    // The banner outlives the change from ringing to active to ended. It is the empty list that
    // sends the window back, so a finished call still in the list keeps the banner up.
    setCalls({active()}); // answered in the banner
    EXPECT_EQ(modeNow(), DesktopMode::incomingBanner);
    setCalls({ended(active(), "Terminated")});
    EXPECT_EQ(modeNow(), DesktopMode::incomingBanner);
    setCalls({});
    KIVO_WAIT_EQ(modeNow(), DesktopMode::full);
    const QList<FakeHost::Call> calls = hostCalls(kBanner);
    // ASSERT, since the lines below index into the list and would read past its end if a call were
    // absent.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1].method, QStringLiteral("leave"));
    // The window was on screen behind another app, so it is hidden while it regains its size and
    // then sent behind. The order matters: leave comes before sendBack, and minimising is not used
    // as a substitute.
    EXPECT_EQ(calls[1].argument.toMap().value(QStringLiteral("hide")), QVariant(true));
    EXPECT_EQ(calls[2].method, QStringLiteral("sendBack"));
    expectFullWindowBack();
    EXPECT_FALSE(window.log.contains(QStringLiteral("minimize")));
}

// Closing during a call asks for the tray, but the call still needs its controls. The banner
// stands in until the call ends, and then the close is carried out.
TEST_F(DesktopShellTest, ClosingDuringACallMakesTheBannerThenTheTray)
{
    setCalls({active()});
    window.userCloses();
    EXPECT_EQ(modeNow(), DesktopMode::incomingBanner);
    // Off the taskbar already as a banner, unlike the banner of a ring that found the window
    // merely behind another app.
    EXPECT_TRUE(window.skipTaskbar);
    setCalls({});
    KIVO_WAIT_EQ(modeNow(), DesktopMode::full);
    // No sendBack here: the window ends up hidden, so it has no place among other windows to
    // return to.
    EXPECT_EQ(methods(kBanner), (QStringList{"enter", "leave"}));
    EXPECT_FALSE(window.visible);
    EXPECT_TRUE(window.skipTaskbar);
    expectFullWindowBack();

    // From the tray a placed call shows the banner too (a link, a notification's Call back).
    setCalls({makeCall("c2", sip::CallDirection::outgoing, sip::CallPhase::dialing)});
    EXPECT_EQ(modeNow(), DesktopMode::incomingBanner);
}

// What the window was before the banner decides what it becomes after. Here that is minimised,
// first for a ring that finds it so and then for a live call during which the user minimises.
TEST_F(DesktopShellTest, AMinimisedWindowIsMinimisedAgainAfterTheCall)
{
    window.userMinimizes();
    setCalls({ringing()});
    EXPECT_EQ(modeNow(), DesktopMode::incomingBanner);
    setCalls({});
    KIVO_WAIT_EQ(modeNow(), DesktopMode::full);
    EXPECT_EQ(methods(kBanner), (QStringList{"enter", "leave"}));
    EXPECT_TRUE(window.minimized);
    expectFullWindowBack();

    // Minimising during a live call: the banner, and minimised again after.
    window.show();
    window.focus();
    // The focus must have landed before the next call, so that the check for the full window rests
    // on the user looking at it.
    KIVO_WAIT_FOR(window.focused);
    // This call appears already active. It stays in the focused window, and it is the minimising
    // that turns it into a banner.
    setCalls({active("c3")});
    EXPECT_EQ(modeNow(), DesktopMode::full);
    window.userMinimizes();
    EXPECT_EQ(modeNow(), DesktopMode::incomingBanner);
    setCalls({});
    KIVO_WAIT_EQ(modeNow(), DesktopMode::full);
    EXPECT_TRUE(window.minimized);
}

TEST_F(DesktopShellTest, OpeningFromTheBannerShowsAndFocusesTheWindow)
{
    // Show Kivo in the tray, a notification's click or a phone link, while the call rings or
    // runs: the window stays, although its focus lands only after the banner has gone.
    for (const sip::CallInfo& call : {ringing(), active()}) {
        SCOPED_TRACE(call.phase() == sip::CallPhase::ringing ? "ringing" : "active");
        window.otherAppInFront();
        setCalls({call});
        // A ring becomes a banner by itself once another app is in front. For the active call the
        // test minimises the window to get there.
        if (call.isIncomingRinging()) {
            ASSERT_EQ(modeNow(), DesktopMode::incomingBanner);
        } else {
            window.userMinimizes();
            ASSERT_EQ(modeNow(), DesktopMode::incomingBanner);
        }
        ASSERT_EQ(methods(kBanner), QStringList{QStringLiteral("enter")});
        // Drops the recorded "enter", so the list below holds just what showWindow() caused.
        host.calls.clear();
        shell().showWindow();
        KIVO_WAIT_FOR(window.focused);
        EXPECT_EQ(modeNow(), DesktopMode::full);
        EXPECT_EQ(methods(kBanner), QStringList{QStringLiteral("leave")});
        // hide is false because the window is to stay on screen; with true, as after a call that
        // ended in the banner, it would vanish just when the user asked for it.
        EXPECT_EQ(hostCalls(kBanner)[0].argument.toMap().value(QStringLiteral("hide")), QVariant(false));
        EXPECT_TRUE(window.visible);
        expectFullWindowBack();
        setCalls({});
        host.calls.clear();
    }
    host.calls.clear();
    // The calls went on in the window; when they ended nothing more happened.
    EXPECT_EQ(methods(kBanner), QStringList());
}

TEST_F(DesktopShellTest, AWindowTheHostShowsIsOutOfTheTray)
{
    window.userCloses();
    ASSERT_FALSE(window.visible);
    ASSERT_TRUE(window.skipTaskbar);
    // Kivo started again or a link opened: the host shows the window and tells App.
    window.show();
    window.focus();
    bool told = false;
    // The reply shows that the shell has handled the message, so the taskbar check does not run
    // ahead of it.
    host.invoke(kBanner, QStringLiteral("windowShown"), {}, [&](const QVariant&) { told = true; });
    KIVO_WAIT_FOR(told && window.focused);
    EXPECT_FALSE(window.skipTaskbar);

    // The user looks at it: a ring stays in the window, which stays on screen afterwards.
    setCalls({ringing()});
    EXPECT_EQ(modeNow(), DesktopMode::full);
    setCalls({});
    EXPECT_EQ(methods(kBanner), QStringList());
    EXPECT_TRUE(window.visible);
}

// Between being shown and being focused the window looks the same as one the user is not watching.
// The windowShown message makes the shell count the focus as on its way, so a call placed in that
// gap stays in the window.
TEST_F(DesktopShellTest, ACallPlacedAsTheHostBringsTheWindowGoesOnInIt)
{
    window.userCloses();
    ASSERT_FALSE(window.visible);
    // A link from the tray: the host shows the window and the call is placed before the
    // window manager's focus has landed on it.
    window.show();
    bool told = false;
    host.invoke(kBanner, QStringLiteral("windowShown"), {}, [&](const QVariant&) { told = true; });
    KIVO_WAIT_FOR(told);
    ASSERT_FALSE(window.focused);
    setCalls({makeCall("c2", sip::CallDirection::outgoing, sip::CallPhase::dialing)});
    EXPECT_EQ(modeNow(), DesktopMode::full);
    setCalls({});

    // A window manager that never hands the focus over: after a moment a ring is a banner.
    clock->advance(std::chrono::seconds(2));
    setCalls({ringing()});
    EXPECT_EQ(modeNow(), DesktopMode::incomingBanner);
    EXPECT_EQ(methods(kBanner), QStringList{"enter"});
}

// The clock does not move in this test, so it is the focus arriving and leaving, and not time
// running out, that ends the allowance given after windowShown.
TEST_F(DesktopShellTest, OnceTheFocusCameAndWentARingIsABanner)
{
    window.userCloses();
    window.show();
    bool told = false;
    host.invoke(kBanner, QStringLiteral("windowShown"), {}, [&](const QVariant&) { told = true; });
    KIVO_WAIT_FOR(told);
    window.setFocused(true);
    window.otherAppInFront();
    setCalls({ringing()});
    EXPECT_EQ(modeNow(), DesktopMode::incomingBanner);
}

TEST_F(DesktopShellTest, TheBannerGrowsAndShrinksFromItsTopEdge)
{
    window.otherAppInFront();
    setCalls({ringing()});
    shell().fitBanner(90); // while forming: applied once formed
    // fitBanner takes the height of the visible banner; the window adds 16 of shadow margin above
    // and below, so 90 becomes 122.
    KIVO_WAIT_EQ(window.frame.height(), 90.0 + 32);
    window.log.clear();
    shell().fitBanner(130);
    shell().fitBanner(98);
    shell().fitBanner(98);
    // Growing from 122 to 162 raises the maximum first, and shrinking from 162 to 130 lowers the
    // minimum first, so the minimum does not pass the maximum at any step. The position is the
    // same in both frames, which keeps the top edge still. The repeated 98 adds nothing to the
    // log.
    EXPECT_EQ(window.log, (QStringList{"max 412x162", "min 412x162", QStringLiteral("frame %1,%2 412x162").arg(bannerFrame().x()).arg(bannerFrame().y()),
                             "min 412x130", "max 412x130", QStringLiteral("frame %1,%2 412x130").arg(bannerFrame().x()).arg(bannerFrame().y())}));
    EXPECT_FALSE(window.crossed);

    setCalls({});
    KIVO_WAIT_EQ(modeNow(), DesktopMode::full);
    window.log.clear();
    // Once the window is full again a late request from the banner is ignored; applied, it would
    // squeeze the full window to the banner's size.
    shell().fitBanner(200);
    EXPECT_EQ(window.log, QStringList());
}

// With one call already running, a second ring brings the whole window forward even though another
// app is in front. The log is cleared after the first call, so show and focus belong to the
// second.
TEST_F(DesktopShellTest, ASecondRingingCallBringsTheWindow)
{
    setCalls({active()});
    window.otherAppInFront();
    window.log.clear();
    setCalls({active(), ringing("c2")});
    EXPECT_EQ(window.log, (QStringList{"show", "focus"}));
    EXPECT_EQ(modeNow(), DesktopMode::full);
}

// A hidden window would have no tray icon to bring it back, so closing minimises and leaves it on
// the taskbar.
TEST_F(DesktopShellTest, WithoutATrayClosingMinimises)
{
    tray->hasTray = false;
    window.userCloses();
    EXPECT_TRUE(window.minimized);
    EXPECT_FALSE(window.skipTaskbar);
}

// Signs in after the shell has started, so each test begins with a session that the running shell
// has picked up.
class MissedCallTest : public DesktopShellTest {
protected:
    void SetUp() override
    {
        DesktopShellTest::SetUp();
        session->set(signedIn("Sara Ahmadi", "101"));
    }
    // The ring and its end go in as two separate lists with the same id, because a call counts as
    // missed only if it was seen ringing first. Nothing is told yet: the caller has to move the
    // clock by two seconds.
    void missCall(const char* id = "c1", const char* reason = "Canceled")
    {
        setCalls({ringing(id)});
        setCalls({ended(ringing(id), reason)});
    }
    // Counts everything shown since the test began. A later "clear" is a call of its own and
    // removes nothing from this list.
    QList<QVariantMap> shown()
    {
        QList<QVariantMap> out;
        for (const FakeHost::Call& call : hostCalls(kNotifications))
            if (call.method == QLatin1String("show"))
                out << call.argument.toMap();
        return out;
    }
    // The host reports what the user did and a marker call after it comes back.
    void userAnswers(const char* method, const QString& reference)
    {
        host.invoke(kNotifications, QString::fromLatin1(method), reference);
        bool marker = false;
        host.invoke(kNotifications, QStringLiteral("marker"), {}, [&](const QVariant&) { marker = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return marker; }, 10000));
    }
};

TEST_F(MissedCallTest, ACancelledRingIsToldTwoSecondsLater)
{
    missCall();
    // Checks both sides of the limit: 1999 ms is too early, one more makes 2000. Since shown()
    // makes a round trip to the host, a notification sent too soon would already be in its list.
    clock->advance(std::chrono::milliseconds(1999));
    EXPECT_TRUE(shown().isEmpty());
    clock->advance(std::chrono::milliseconds(1));
    KIVO_WAIT_EQ(shown().size(), 1);
    const QVariantMap n = shown()[0];
    EXPECT_EQ(n.value(QStringLiteral("title")), QVariant(QStringLiteral("Missed call")));
    EXPECT_EQ(n.value(QStringLiteral("body")), QVariant(QStringLiteral("Reza Karimi · 102")));
    EXPECT_EQ(n.value(QStringLiteral("action")), QVariant(QStringLiteral("Call back")));
    // Despite its key, "number" carries a reference that starts with "call:". The host hands it
    // back with the user's answer, and the shell finds the call by it.
    EXPECT_TRUE(n.value(QStringLiteral("number")).toString().startsWith(QLatin1String("call:")));
    EXPECT_FALSE(n.contains(QStringLiteral("icon")));
}

TEST_F(MissedCallTest, OnlyACallerWhoGaveUpCounts)
{
    missCall("c1", "Rejected");                 // declined here
    missCall("c2", "canceled");                 // the word is exact
    engine->elsewhere << QStringLiteral("c3");
    missCall("c3");                             // answered on another device
    setCalls({active("c4")});
    setCalls({ended(active("c4"), "Canceled")}); // not ringing before
    // All four calls ended at the same clock time, so one step of three seconds takes each past
    // the two-second delay.
    clock->advance(std::chrono::seconds(3));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(MissedCallTest, ClickOpensTheRecentsCallBackCallsOnTheSameLine)
{
    missCall();
    clock->advance(std::chrono::seconds(2));
    KIVO_WAIT_EQ(shown().size(), 1);
    const QString reference = shown()[0].value(QStringLiteral("number")).toString();
    // Hidden first, so that its being visible below is the work of the click.
    window.hide();
    userAnswers("clicked", reference);
    EXPECT_EQ(log, (QStringList{QStringLiteral("offered ") + reference, "recents"}));
    EXPECT_TRUE(window.visible);
    KIVO_WAIT_FOR(window.focused);
    // The same reference is answered a second time: the click before it has not used it up.
    userAnswers("callBack", reference);
    EXPECT_EQ(log.last(), QStringLiteral("call 102 on 2")) << "placed as any call is, on the line it rang on";
    EXPECT_TRUE(engine->placed.isEmpty()) << "never past the dial pad's rules";
}

// A caller presents whatever number it likes: one holding "*" or "#" (a service code that
// could forward the user's calls) is never dialled by a click; it waits on the dial pad.
TEST_F(MissedCallTest, ACallBackToAServiceCodeWaitsOnTheDialPad)
{
    // Written out instead of using missCall(), which rings with the default number; both snapshots
    // must carry the service code.
    setCalls({makeCall("c1", sip::CallDirection::incoming, sip::CallPhase::ringing, "*21*09001234567")});
    setCalls({ended(makeCall("c1", sip::CallDirection::incoming, sip::CallPhase::ringing, "*21*09001234567"), "Canceled")});
    clock->advance(std::chrono::seconds(2));
    KIVO_WAIT_EQ(shown().size(), 1);
    window.hide();
    userAnswers("callBack", shown()[0].value(QStringLiteral("number")).toString());
    EXPECT_TRUE(log.contains(QStringLiteral("dial pad *21*09001234567")));
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const QString& l) { return l.startsWith(QLatin1String("call ")); }))
        << log.join(", ").toStdString();
    EXPECT_TRUE(engine->placed.isEmpty());
    EXPECT_TRUE(window.visible) << "the window shows the number waiting";
}

TEST_F(MissedCallTest, ChatNotificationsAndStrangersNeverDial)
{
    // Four references that must not dial: one for a chat, a bare number without the prefix, one
    // with the right prefix that was not handed out, and an empty one.
    userAnswers("callBack", QStringLiteral("chat:conv-1"));
    userAnswers("clicked", QStringLiteral("102"));
    userAnswers("callBack", QStringLiteral("call:99"));
    userAnswers("callBack", QString());
    EXPECT_TRUE(engine->placed.isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("recents")));
}

TEST_F(MissedCallTest, AnswersAfterSignOutOrAnotherAccountDoNothing)
{
    missCall();
    clock->advance(std::chrono::seconds(2));
    KIVO_WAIT_EQ(shown().size(), 1);
    const QString reference = shown()[0].value(QStringLiteral("number")).toString();

    session->set(std::nullopt);
    EXPECT_TRUE(methods(kNotifications).contains(QStringLiteral("clear")));
    // A new account does not inherit the calls of the one before, so the old reference leads
    // nowhere even though someone is signed in again.
    session->set(signedIn("Ali Rahimi", "103"));
    userAnswers("callBack", reference);
    userAnswers("clicked", reference);
    EXPECT_TRUE(engine->placed.isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("recents")));

    // Signed out while the two seconds ran: nothing is told.
    missCall("c5");
    session->set(std::nullopt);
    clock->advance(std::chrono::seconds(2));
    // Still the one notification from the first call; c5 has added none.
    EXPECT_EQ(shown().size(), 1);
}

TEST_F(MissedCallTest, AColleaguesAnswerInTheHistoryKeepsItQuiet)
{
    kivo::testing::KivoServerProcess server;
    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    auto client = std::make_shared<api::KivoApi>(server.address(), server.signIn());
    session->set(signedIn("Sara Ahmadi", "101", client));
    // Read from the fake clock, because the ages in the history are judged against that and not
    // against real time.
    const qint64 now = clock->now().toSecsSinceEpoch();
    // Scripts a history with one call to 101 that also rang 103 and was answered there. Only the
    // start time and the caller vary between the two rounds.
    auto history = [&](qint64 startedAt, const char* caller) {
        const QJsonObject call{{"id", "h1"}, {"startedAt", startedAt}, {"direction", "inbound"}, {"callerNumber", caller},
            {"destinationNumber", "101"}, {"rungExtensions", QJsonArray{"101", "103"}},
            {"answeredBy", QJsonArray{QJsonObject{{"extension", "103"}, {"name", "Ali"}}}}};
        server.script({{"path", "/api/phone/history"}, {"json", QJsonObject{{"calls", QJsonArray{call}}}}});
    };
    // 30 seconds before the ring is close enough to be the same call, so the colleague's answer
    // keeps c1 quiet. With 600 seconds the same entry belongs to an earlier call and says nothing
    // about c2.
    history(now - 30, "102");
    missCall("c1");
    clock->advance(std::chrono::seconds(2));
    KIVO_WAIT_EQ(server.requests(QStringLiteral("/api/phone/history")).size(), 1);
    // The same call long ago: told.
    history(now - 600, "102");
    missCall("c2");
    clock->advance(std::chrono::seconds(2));
    KIVO_WAIT_EQ(shown().size(), 1);
    EXPECT_EQ(server.requests(QStringLiteral("/api/phone/history")).size(), 2);
}
