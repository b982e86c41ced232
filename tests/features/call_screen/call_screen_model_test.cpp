// The call screen's own state over time, with a fake clock: statistics reads that never pile
// up, the hold counted from when the screen saw it, an ended call's length frozen at its end,
// and a new call that gets a fresh screen.
#include "features/call_screen/call_screen_model.h"
#include "core/l10n/app_language.h"
#include "core/state/fake_clock.h"
#include "fake_calls.h"
#include "fake_engine.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;
using sip::CallInfo;
using sip::CallPhase;

namespace {

struct ScreenFixture {
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::shared_ptr<kivo::testing::RecordingEngine> engine = std::make_shared<kivo::testing::RecordingEngine>();
    state::Container c;
    const QDateTime answered = clock->now().addSecs(-10);

    ScreenFixture()
    {
        l10n::setCurrentLanguage(l10n::AppLanguage::en);
        fakes::useFakeCalls(c, QJsonObject{});
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        c.overrideWith(sip::sipServiceProvider,
                       state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));
    }
    CallInfo call(CallPhase phase, bool held = false, const char* id = "c1")
    {
        CallInfo::Fields f;
        f.id = QString::fromUtf8(id);
        f.phase = phase;
        f.held = held;
        f.remoteNumber = QStringLiteral("1203");
        if (phase == CallPhase::active || phase == CallPhase::ended)
            f.answeredAt = answered;
        return CallInfo(f);
    }
    void show(const QList<CallInfo>& calls)
    {
        engine->show(calls);
        c.flush();
    }
    void advance(int ms)
    {
        clock->advance(std::chrono::milliseconds(ms));
        c.flush();
    }
    void answerStats(qint64 received)
    {
        ASSERT_FALSE(engine->pendingStats.empty());
        auto pending = std::move(engine->pendingStats.front());
        engine->pendingStats.erase(engine->pendingStats.begin());
        sip::CallStats s;
        s.packetsReceived = received;
        s.remoteLevel = 0.25;
        pending.second(s);
    }
};

} // namespace

TEST(CallScreenModel, AStatisticsReadStartsOnlyWhenThePreviousOneHasFinished)
{
    ScreenFixture f;
    f.show({f.call(CallPhase::active)});
    CallScreenModel screen(&f.c);
    EXPECT_TRUE(screen.statsRunning());
    f.advance(350);
    EXPECT_EQ(f.engine->statsAsked, 1);
    f.advance(350 * 4);
    EXPECT_EQ(f.engine->statsAsked, 1) << "no read starts while one waits for its sample";
    f.answerStats(100);
    EXPECT_TRUE(screen.showQuality());
    EXPECT_DOUBLE_EQ(screen.remoteLevel(), 0.5);
    f.advance(350);
    EXPECT_EQ(f.engine->statsAsked, 2);
    f.answerStats(200);

    f.show({f.call(CallPhase::active, true)});
    EXPECT_FALSE(screen.showQuality()) << "held: no bars";
    EXPECT_EQ(screen.remoteLevel(), 0.0) << "held: the ring rests";
    f.show({f.call(CallPhase::active)});
    EXPECT_TRUE(screen.showQuality()) << "the last quality comes back with the call";

    f.show({f.call(CallPhase::ended)});
    EXPECT_FALSE(screen.statsRunning());
    const int asked = f.engine->statsAsked;
    f.advance(2000);
    EXPECT_EQ(f.engine->statsAsked, asked) << "no reads once the call is not active";
}

TEST(CallScreenModel, HoldCountsFromTheScreenAndTheEndFreezesTheLength)
{
    ScreenFixture f;
    f.show({f.call(CallPhase::active, true)});
    CallScreenModel screen(&f.c);
    EXPECT_EQ(screen.statusText(), QStringLiteral("On hold  0:00")) << "a screen opened on a held call counts from now";
    f.advance(65'000);
    EXPECT_EQ(screen.statusText(), QStringLiteral("On hold  1:05"));

    screen.showPanel(CallScreenModel::Keypad);
    screen.pressDigit(QStringLiteral("5"));
    f.show({f.call(CallPhase::ended, true)});
    EXPECT_EQ(screen.panel(), int(Panel::controls)) << "an ending call closes the open panel";
    const QString ended = screen.statusText();
    EXPECT_EQ(ended, QStringLiteral("Call ended · 1:15"));
    f.advance(30'000);
    EXPECT_EQ(screen.statusText(), ended) << "the length stops at the end";
    EXPECT_TRUE(screen.back());
    EXPECT_TRUE(f.engine->ops.contains(QStringLiteral("dismiss c1"))) << "a back request dismisses an ended call";

    f.show({f.call(CallPhase::active, false, "c2")});
    EXPECT_EQ(screen.typedDigits(), QString()) << "a new call starts a fresh screen";
    EXPECT_FALSE(screen.back()) << "on the controls a back request is refused";
}
