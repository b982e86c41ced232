// The call screen's own state over time, with a fake clock: statistics reads that never pile
// up, the hold counted from when the screen saw it, an ended call's length frozen at its end,
// and a new call that gets a fresh screen.
#include "features/call_screen/call_screen_model.h"
#include "core/l10n/app_language.h"
#include "core/state/fake_clock.h"
#include "fake_calls.h"
#include "fake_engine.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;
using sip::CallInfo;
using sip::CallPhase;

namespace {

// The clock must stay declared above the answer time, which is computed from it when the fixture
// is built. Each test creates its screen after the fixture, so the screen goes away before the
// container it points to.
struct ScreenFixture {
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::shared_ptr<kivo::testing::RecordingEngine> engine = std::make_shared<kivo::testing::RecordingEngine>();
    state::Container c;
    // Ten seconds already on the call tell the call's length apart from time counted since the
    // screen opened.
    const QDateTime answered = clock->now().addSecs(-10);

    // All overrides are in place before a test creates a screen, so the model finds the fake clock
    // and engine from its first read. The fixture keeps its own pointers to both fakes in order to
    // drive them and inspect what was asked.
    explicit ScreenFixture(const QJsonObject& serverData = {})
    {
        l10n::setCurrentLanguage(l10n::AppLanguage::en);
        fakes::useFakeCalls(c, serverData);
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        c.overrideWith(sip::sipServiceProvider,
                       state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));
    }
    // The SIP id is the call id with "sip-" in front; roomData relies on this to tie its room to
    // c1. Only active and ended calls get an answer time, so a ringing or connecting one has no
    // length.
    CallInfo call(CallPhase phase, bool held = false, const char* id = "c1")
    {
        CallInfo::Fields f;
        f.id = QString::fromUtf8(id);
        f.sipCallId = QStringLiteral("sip-") + f.id;
        f.phase = phase;
        f.held = held;
        f.remoteNumber = QStringLiteral("1203");
        if (phase == CallPhase::active || phase == CallPhase::ended)
            f.answeredAt = answered;
        return CallInfo(f);
    }
    // Replaces the whole list of calls, then flushes so the model has taken in the change before
    // the test checks it.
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
    // Answers the oldest waiting read. The request is taken out of the queue before its callback
    // runs, so a callback that asks for another read cannot disturb the entry in use.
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

// Reads are due every 350 ms, but a read still waiting for its answer holds back the next. The
// test lets four more intervals pass unanswered, then answers and sees the following interval ask
// again.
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
    // The sample's level of 0.25 shows as 0.5 on the screen.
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
    // Remembers the count so far, so the check holds however many reads came before. The 2000 ms
    // that follow cover more than five intervals.
    const int asked = f.engine->statsAsked;
    f.advance(2000);
    EXPECT_EQ(f.engine->statsAsked, asked) << "no reads once the call is not active";
}

TEST(CallScreenModel, HoldCountsFromTheScreenAndTheEndFreezesTheLength)
{
    ScreenFixture f;
    f.show({f.call(CallPhase::active, true)});
    CallScreenModel screen(&f.c);
    // The call was answered ten seconds ago, yet the hold starts at zero: the screen cannot know
    // when an earlier hold began.
    EXPECT_EQ(screen.statusText(), QStringLiteral("On hold  0:00")) << "a screen opened on a held call counts from now";
    f.advance(65'000);
    EXPECT_EQ(screen.statusText(), QStringLiteral("On hold  1:05"));

    // Leaves an open panel and a typed digit behind, so that both the closing at the end and the
    // clearing for the next call have something to undo.
    screen.showPanel(CallScreenModel::Keypad);
    screen.pressDigit(QStringLiteral("5"));
    f.show({f.call(CallPhase::ended, true)});
    EXPECT_EQ(screen.panel(), int(Panel::controls)) << "an ending call closes the open panel";
    const QString ended = screen.statusText();
    // The length runs from the answer and not from the hold: 10 s before the screen plus 65 s on
    // it is 75 s, or 1:15.
    EXPECT_EQ(ended, QStringLiteral("Call ended · 1:15"));
    // A length still running would read 1:45 by now.
    f.advance(30'000);
    EXPECT_EQ(screen.statusText(), ended) << "the length stops at the end";
    EXPECT_TRUE(screen.back());
    EXPECT_TRUE(f.engine->ops.contains(QStringLiteral("dismiss c1"))) << "a back request dismisses an ended call";

    // The new id is what makes this another call; the same screen object stays in use and must
    // drop the digits of the old one.
    f.show({f.call(CallPhase::active, false, "c2")});
    EXPECT_EQ(screen.typedDigits(), QString()) << "a new call starts a fresh screen";
    EXPECT_FALSE(screen.back()) << "on the controls a back request is refused";
}

// Digits typed on the keyboard during a call (type-to-dial hands them over): the keypad opens
// and each goes out as a tone; a call not yet up, or a number being typed for a transfer, takes
// none.
TEST(CallScreenModel, TypedDigitsGoToTheKeypadWhileTheCallIsUp)
{
    const struct {
        const char* name;
        CallPhase phase;
        int panel;
        int panelAfter;
        QStringList ops;
    } cases[] = {
        {"the controls shown", CallPhase::active, CallScreenModel::Controls, CallScreenModel::Keypad, {"dtmf c1 5", "dtmf c1 #"}},
        {"the keypad open", CallPhase::active, CallScreenModel::Keypad, CallScreenModel::Keypad, {"dtmf c1 5", "dtmf c1 #"}},
        {"a transfer being typed", CallPhase::active, CallScreenModel::Transfer, CallScreenModel::Transfer, {}},
        {"a call still connecting", CallPhase::connecting, CallScreenModel::Controls, CallScreenModel::Controls, {}},
    };
    // Each row gets its own engine and screen, so digits typed in one cannot show up in the next.
    for (const auto& k : cases) {
        ScreenFixture f;
        f.show({f.call(k.phase)});
        CallScreenModel screen(&f.c);
        if (k.panel != CallScreenModel::Controls)
            screen.showPanel(k.panel);
        // Forgets anything logged while setting up, so the list holds only what typing causes.
        f.engine->ops.clear();
        // Two digits are typed because the first may open the keypad and the second then meets it
        // open; neither may be lost or sent twice.
        screen.typeDigit(QStringLiteral("5"));
        screen.typeDigit(QStringLiteral("#"));
        EXPECT_EQ(f.engine->ops, k.ops) << k.name;
        EXPECT_EQ(screen.panel(), k.panelAfter) << k.name;
        EXPECT_EQ(screen.typedDigits(), k.ops.isEmpty() ? QString() : QStringLiteral("5#")) << k.name;
    }
}

namespace {

// A room the call c1 is in, hosted by the user or not, with the given others.
QJsonObject roomData(bool host, int others)
{
    // The user is always the first participant, so the room holds one person more than the number
    // of others.
    QJsonArray people{QJsonObject{{"id", "p0"}, {"name", "You"}, {"you", true}, {"host", host}}};
    for (int i = 1; i <= others; ++i)
        people.append(QJsonObject{{"id", QStringLiteral("p%1").arg(i)}, {"name", QStringLiteral("P%1").arg(i)},
            {"number", QStringLiteral("120%1").arg(i)}, {"muted", i == 1}});
    // The room names the call by its SIP id, the "sip-c1" that the fixture gives c1; with another
    // id the screen would not be in the room. The record flag is true for guests too, so the test
    // can show that canRecord follows the host.
    const QJsonObject you{{"host", host}, {"callIds", QJsonArray{"sip-c1"}}, {"canRecord", true}};
    return {{"rooms", QJsonArray{QJsonObject{{"id", "r1"}, {"name", ""}, {"you", you}, {"participants", people}}}}};
}

} // namespace

// The question makes sense only when a host leaves at least two others behind. With one other, or
// as a guest, ending the room simply hangs up the user's own call.
TEST(CallScreenModel, EndingARoomAsksOnlyItsHostWithOthersStaying)
{
    struct Row {
        const char* name;
        bool host;
        int others;
        bool asks;
    };
    const Row rows[] = {
        {"host with two others", true, 2, true},
        {"host with one other", true, 1, false},
        {"guest", false, 3, false},
    };
    for (const Row& r : rows) {
        ScreenFixture f(roomData(r.host, r.others));
        f.show({f.call(CallPhase::active)});
        CallScreenModel screen(&f.c);
        ASSERT_TRUE(screen.inRoom()) << r.name;
        EXPECT_EQ(screen.opensPerson(), r.host) << r.name;
        EXPECT_EQ(screen.canRecord(), r.host) << r.name;
        // The result tells the caller whether to show the sheet: true means nothing has been done
        // yet, false means the hang-up has already gone out.
        EXPECT_EQ(screen.endRoom(), r.asks) << r.name;
        EXPECT_EQ(f.engine->ops, r.asks ? QStringList{} : QStringList{"hangup c1"}) << r.name;
        if (!r.asks)
            continue;
        // An empty variant is what a sheet closed without a choice hands back.
        screen.endRoomChosen(QVariant());
        EXPECT_EQ(f.engine->ops, QStringList{}) << "a dismissed sheet does nothing";
        screen.endRoomChosen(QStringLiteral("leave"));
        EXPECT_EQ(f.engine->ops, QStringList{"hangup c1"}) << "leaving hangs up only the user's own call";
    }
}

TEST(CallScreenModel, MessageChoicesSendATranslatedReplyOrHangUpForAConversation)
{
    ScreenFixture f;
    f.show({f.call(CallPhase::ringing)});
    CallScreenModel screen(&f.c);
    // Reduces the menu entries to their values, the strings that messageChosen later receives.
    const auto values = [](const QVariantList& entries) {
        QStringList out;
        for (const QVariant& e : entries)
            out << e.toMap().value("value").toString();
        return out;
    };
    // The first argument brings in the three ready replies, the second the entry for writing one's
    // own, always last.
    EXPECT_EQ(values(screen.messageChoices(true, true)),
        (QStringList{"Can't talk right now.", "I'll call you back.", "I'm in a meeting.", "custom"}));
    EXPECT_EQ(values(screen.messageChoices(false, true)), QStringList{"custom"});
    EXPECT_EQ(values(screen.messageChoices(true, false)).size(), 3);
    EXPECT_TRUE(screen.messageChoices(false, false).isEmpty());

    // No choice and an unknown text both give an empty map, so only listed replies can be sent.
    EXPECT_TRUE(screen.messageChosen(QVariant()).isEmpty());
    EXPECT_TRUE(screen.messageChosen(QStringLiteral("Anything else")).isEmpty());
    // The value passed in stays the English text whatever the language, acting as a key; only the
    // reply that comes back is translated. English is restored right away for the checks that
    // follow.
    l10n::setCurrentLanguage(l10n::AppLanguage::fa);
    const QVariantMap reply = screen.messageChosen(QStringLiteral("I'll call you back."));
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    EXPECT_NE(reply.value("reply").toString(), QString());
    EXPECT_NE(reply.value("reply").toString(), QStringLiteral("I'll call you back.")) << "sent in the user's language";
    // Choosing a ready reply only returns its text and leaves the call alone, while "custom" below
    // hangs up at once.
    EXPECT_TRUE(f.engine->ops.isEmpty());

    EXPECT_TRUE(screen.messageChosen(QStringLiteral("custom")).value("custom").toBool());
    EXPECT_EQ(f.engine->ops, QStringList{"hangup c1"});
}
