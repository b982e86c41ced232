// Phone links reaching the engine: dialled once a line is registered, within a minute, never over
// a call, and never when they hold a service code.
#include "core/call_ui/phone_link_dialer.h"
#include "desktop_fakes.h"
#include "wait.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_ui;
using namespace kivo::call_ui::test;
namespace st = kivo::state;

namespace {

// Used in both directions: the dialer asks "ready" for links that came before it, and the host
// sends "open" for later ones.
const QString kLinks = QStringLiteral("kivo/links");

class LinkDialerTest : public ::testing::Test, public DesktopHarness {
protected:
    void SetUp() override
    {
        start();
        // The answer must be set before the dialer is created, since creating it sends "ready".
        // The lambda reads waiting at that moment, so a derived fixture has to fill the list
        // before calling this SetUp.
        host.answer(kLinks, QStringLiteral("ready"), [this](const QVariant&) { return waiting; });
        dialer = c.keepAlive(phoneLinkDialerProvider);
        KIVO_WAIT_EQ(host.callsOf(kLinks).size(), 1);
    }
    // Returns once the dialer has replied, so placed() can be checked on the next line.
    void open(const QString& link)
    {
        bool answered = false;
        host.invoke(kLinks, QStringLiteral("open"), link, [&](const QVariant&) { answered = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    }
    void registerLine()
    {
        engine->registered = true;
        sip::SipStatus s;
        s.registration = sip::RegistrationStatus::registered;
        engine->setStatus(s);
    }
    // The line is added only when one was chosen, so a plain "09120002222" also shows that the
    // link forced no line.
    QStringList placed() const
    {
        QStringList out;
        for (const FakeEngine::Placed& p : engine->placed)
            out << p.number + (p.lineId ? QStringLiteral(" on %1").arg(*p.lineId) : QString());
        return out;
    }

    QStringList waiting;
    st::Subscription dialer;
};

class WaitingLinkTest : public LinkDialerTest {
protected:
    void SetUp() override
    {
        // Oldest first. The second is the one dialled, without its hyphens.
        waiting = {QStringLiteral("tel:+98-912-000-1111"), QStringLiteral("tel:0912-000-2222")};
        LinkDialerTest::SetUp();
        // Answered after the waiting links were taken: a link that dials nothing.
        open(QStringLiteral("tel:marker"));
    }
};

} // namespace

TEST_F(WaitingLinkTest, TheNewestLinkIsDialledOnceALineRegisters)
{
    EXPECT_TRUE(placed().isEmpty());
    clock->advance(std::chrono::seconds(30));
    registerLine();
    EXPECT_EQ(placed(), QStringList{QStringLiteral("09120002222")});
    // Taken once: later changes of the lines dial nothing more.
    registerLine();
    EXPECT_EQ(placed().size(), 1);
}

TEST_F(LinkDialerTest, ALinkOlderThanAMinuteIsDropped)
{
    open(QStringLiteral("tel:0912"));
    // 70 seconds pass the one-minute limit, where the 30 of the test above stay within it. The
    // link is gone for good, and a fresh one is dialled at once because a line is registered now.
    clock->advance(std::chrono::seconds(70));
    registerLine();
    EXPECT_TRUE(placed().isEmpty());
    open(QStringLiteral("sip:reza@kivo.test"));
    EXPECT_EQ(placed(), QStringList{QStringLiteral("sip:reza@kivo.test")});
}

TEST_F(LinkDialerTest, ALinkDuringACallBringsTheWindowInstead)
{
    registerLine();
    sip::CallInfo::Fields call;
    call.id = QStringLiteral("c1");
    call.direction = sip::CallDirection::incoming;
    call.phase = sip::CallPhase::active;
    engine->setCalls({sip::CallInfo(call)});
    c.flush();
    window.hide();
    open(QStringLiteral("tel:0912"));
    EXPECT_TRUE(placed().isEmpty());
    EXPECT_TRUE(window.visible);
    KIVO_WAIT_FOR(window.focused);
    // Forgotten, not kept for later.
    engine->setCalls({});
    // Announcing the lines again is what would release a link still being held.
    registerLine();
    EXPECT_TRUE(placed().isEmpty());
}

TEST_F(LinkDialerTest, ServiceCodesOnlyGoOntoTheDialPad)
{
    registerLine();
    window.hide();
    open(QStringLiteral("tel:*91"));
    // %2A and %23 are the escaped "*" and "#", so the check for service codes must look at the
    // decoded text: the dial pad gets *972#.
    open(QStringLiteral("tel:%2A972%23"));
    open(QStringLiteral("tel:not-a-number"));
    EXPECT_TRUE(placed().isEmpty());
    EXPECT_EQ(log, (QStringList{"dial pad *91", "dial pad *972#"}));
    EXPECT_TRUE(window.visible);
}
