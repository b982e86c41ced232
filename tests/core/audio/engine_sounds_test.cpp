// The call sounds, the sound events and the dial history following the engine's own call list,
// as an engine publishes it during a few calls.
#include "fake_players.h"
#include "wait.h"
#include "core/audio/call_sounds.h"
#include "core/audio/dial_history.h"
#include "core/audio/player_factory.h"
#include "core/audio/sound_providers.h"
#include "core/sip/sip_providers.h"
#include "core/state/fake_clock.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kivo::audio::test {
namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using sip::CallDirection;
using sip::CallInfo;
using sip::CallPhase;

// An engine whose call list the test sets.
class ScriptedEngine : public sip::IdleSipService {
public:
    // The list is passed whole every time: two calls at once means passing both, and a change to a
    // call means passing an altered copy of it.
    void show(const QList<CallInfo>& calls) { publishCalls(calls); }
};

// The first phase depends on the direction: an incoming call starts out ringing, an outgoing one
// dialing, so a test must move an outgoing call to ringing itself before ringback can be expected.
CallInfo newCall(const char* id, CallDirection direction, const char* number)
{
    CallInfo::Fields f;
    f.id = QString::fromLatin1(id);
    f.direction = direction;
    f.remoteNumber = QString::fromLatin1(number);
    f.phase = direction == CallDirection::incoming ? CallPhase::ringing : CallPhase::dialing;
    return CallInfo(f);
}

// Members are destroyed in reverse order, so the subscriptions in `on` go before the container `c`
// they came from. Keep `on` declared after `c`.
struct EngineSounds : ::testing::Test {
    std::shared_ptr<FakePlayers> players = std::make_shared<FakePlayers>();
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::shared_ptr<ScriptedEngine> engine = std::make_shared<ScriptedEngine>();
    QTemporaryDir dir;
    state::Container c;
    std::vector<state::Subscription> on;

    void SetUp() override
    {
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        c.overrideWith(playerFactoryProvider, state::overrideValue(playerFactoryProvider, std::shared_ptr<PlayerFactory>(players)));
        c.overrideWith(sip::sipServiceProvider, state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));
        c.overrideWith(soundsFileProvider, state::overrideValue(soundsFileProvider, std::make_shared<state::JsonStore>(QString())));
        c.overrideWith(dialHistoryFolderProvider, state::overrideValue(dialHistoryFolderProvider, dir.path()));
        c.overrideWith(dialHistoryAccountProvider, state::overrideValue(dialHistoryAccountProvider, u"account-a"_s));
        // The two providers have different types, so both are cast to their common base to share
        // one list. They are kept alive so that they follow the calls without anyone reading them.
        for (const state::ProviderBase* p : {static_cast<const state::ProviderBase*>(&callSoundsProvider),
                                             static_cast<const state::ProviderBase*>(&dialHistoryProvider)})
            on.push_back(c.keepAlive(*p));
        // The history settles asynchronously, so the wait comes before the first call is shown.
        // The log is then emptied, though player numbering runs on.
        KIVO_WAIT_FOR(c.notifier(dialHistoryProvider).settled());
        players->take();
    }
    // The flush lets the providers react to the new list before the test looks at the log.
    void show(const QList<CallInfo>& calls)
    {
        engine->show(calls);
        c.flush();
    }
};

TEST_F(EngineSounds, AnOutgoingCallHasRingbackUntilEarlyMediaAndIsRemembered)
{
    CallInfo a = newCall("a", CallDirection::outgoing, "1203");
    show({a});
    a = a.copyWith({.phase = CallPhase::ringing});
    show({a});
    EXPECT_TRUE(players->take().contains(u"p1 play sounds/ringback.wav"_s));
    // The phase stays ringing and only the early media flag changes, so the stop below can come
    // from nothing else.
    a = a.copyWith({.earlyMedia = true});
    show({a});
    EXPECT_EQ(players->take(), QStringList{"p1 stop"});
    EXPECT_EQ(c.read(dialHistoryProvider), QStringList{"1203"});
}

TEST_F(EngineSounds, CuesFollowTheShownCall)
{
    // SetUp keeps only the looping sounds and the history alive; the cues need their own listener.
    on.push_back(c.keepAlive(soundEventsProvider));
    CallInfo b = newCall("b", CallDirection::incoming, "09121234567");
    show({b});
    EXPECT_TRUE(players->take().contains(u"p1 play sounds/kivo_ringtone.m4a"_s));
    b = b.copyWith({.phase = CallPhase::connecting});
    show({b});
    b = b.copyWith({.answeredAt = clock->now(), .phase = CallPhase::active});
    show({b});
    // A second caller rings beside the shown call.
    show({b, newCall("c", CallDirection::incoming, "1300")});
    // Call c is still waiting during these 4 s, so its cue repeats and is expected twice below.
    // When c then leaves the list together with b's end, it adds no cue of its own.
    clock->advance(4s);
    b = b.copyWith({.endReason = u"Terminated"_s, .phase = CallPhase::ended});
    show({b});
    EXPECT_EQ(players->takeCues(), (QStringList{"kivo_call_connected", "kivo_call_waiting", "kivo_call_waiting", "kivo_call_ended"}));
    EXPECT_EQ(c.read(dialHistoryProvider), QStringList{}); // incoming calls are not dialled
}

} // namespace
} // namespace kivo::audio::test
