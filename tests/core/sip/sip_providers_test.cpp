// The engine's providers: calls, the shown call, the other calls, the notice and the log.
#include "core/sip/sip_providers.h"
#include "core/sip/test_media.h"
#include "core/state/fake_clock.h"
#include "wait.h"
#include "qt_print.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::sip;
using namespace std::chrono_literals;

namespace {

// Gives tests a hand on the service's outputs: each method publishes or emits at once, with no SIP
// traffic behind it.
class FakeEngine : public IdleSipService {
public:
    void show(const QList<CallInfo>& calls) { publishCalls(calls); }
    void say(const QString& line) { Q_EMIT log(line); }
    void tell(const QString& text) { Q_EMIT notice(text); }
};

CallInfo call(const char* id, CallDirection d, CallPhase p)
{
    CallInfo::Fields f;
    f.id = QString::fromLatin1(id);
    f.direction = d;
    f.phase = p;
    return CallInfo(f);
}

// A container whose clock and engine are replaced by fakes the test drives. Both are declared
// before the container, so they exist when the constructor body hands them over, and the container
// is destroyed first.
struct Bed {
    Bed()
    {
        container.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        container.overrideWith(sipServiceProvider, state::overrideValue(sipServiceProvider, std::shared_ptr<SipService>(engine)));
    }
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
    state::Container container;
};

} // namespace

// Walks the list through three states: live calls beside an ended one, the ended one alone, then
// empty. Each show() is followed by flush() before the providers are read.
TEST(SipProviders, CurrentAndOtherCalls)
{
    Bed bed;
    auto sub = bed.container.listen(otherCallsProvider, [](const QList<CallInfo>&) {});
    EXPECT_EQ(bed.container.read(currentCallProvider), std::nullopt);
    EXPECT_TRUE(bed.container.read(otherCallsProvider).isEmpty());

    const CallInfo active = call("a", CallDirection::outgoing, CallPhase::active);
    const CallInfo ringing = call("r", CallDirection::incoming, CallPhase::ringing);
    const CallInfo ended = call("e", CallDirection::outgoing, CallPhase::ended);
    bed.engine->show({active, ringing, ended});
    bed.container.flush();
    // The active call is the current one even with a ringing call in the list; the ringing one
    // moves to the others.
    EXPECT_EQ(bed.container.read(currentCallProvider), active);
    EXPECT_EQ(bed.container.read(otherCallsProvider), QList<CallInfo>{ringing}) << "ended calls are left out";

    bed.engine->show({ended});
    bed.container.flush();
    // With no live call left, the ended call becomes current, yet it still does not count among
    // the others.
    EXPECT_EQ(bed.container.read(currentCallProvider), ended) << "the last call while it is removed";
    EXPECT_TRUE(bed.container.read(otherCallsProvider).isEmpty());
    bed.engine->show({});
    bed.container.flush();
    EXPECT_EQ(bed.container.read(currentCallProvider), std::nullopt);
}

// The list is published before anything reads callsProvider, so the first value has to come from
// what the engine already holds, not from a later change.
TEST(SipProviders, CallsStartWithTheEnginesCurrentList)
{
    Bed bed;
    bed.engine->show({call("a", CallDirection::outgoing, CallPhase::active)});
    EXPECT_EQ(bed.container.read(callsProvider).size(), 1) << "a view that starts watching mid-call sees it at once";
}

// Each show() restarts the four seconds. The second text comes at 3 s, so it must outlive the
// first one's end at 4 s and go at 7 s.
TEST(SipProviders, NoticeStaysFourSecondsAfterTheLastShow)
{
    Bed bed;
    auto sub = bed.container.listen(callNoticeProvider, [](const std::optional<QString>&) {});
    auto& notice = bed.container.notifier(callNoticeProvider);
    notice.show(QStringLiteral("first"));
    EXPECT_EQ(bed.container.read(callNoticeProvider), QStringLiteral("first"));
    bed.clock->advance(3s);
    notice.show(QStringLiteral("second"));
    // Now at 6.9 s, which is 3.9 s after the second show; the next 100 ms complete its four
    // seconds.
    bed.clock->advance(3900ms);
    EXPECT_EQ(bed.container.read(callNoticeProvider), QStringLiteral("second"));
    bed.clock->advance(100ms);
    EXPECT_EQ(bed.container.read(callNoticeProvider), std::nullopt);

    // A notice from the engine reaches the same provider as one shown through the notifier.
    bed.engine->tell(QStringLiteral("Couldn't hold the call. Try again."));
    EXPECT_EQ(bed.container.read(callNoticeProvider), QStringLiteral("Couldn't hold the call. Try again."));
}

TEST(SipProviders, LogKeepsTheLast200LinesWithTheirTime)
{
    Bed bed;
    // Said before the log provider is first used, so it must not turn up later.
    bed.engine->say(QStringLiteral("before"));
    auto sub = bed.container.listen(sipLogProvider, [](const QStringList&) {});
    EXPECT_TRUE(bed.container.read(sipLogProvider).isEmpty()) << "collected from the first read only";
    for (int i = 1; i <= 250; ++i)
        bed.engine->say(QStringLiteral("line %1").arg(i));
    const QStringList log = bed.container.read(sipLogProvider);
    ASSERT_EQ(log.size(), 200);
    // The fake clock does not advance in this test, so one time fits the first and the last line.
    const QString time = bed.clock->now().toString(QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(log.first(), time + QStringLiteral("  line 51"));
    EXPECT_EQ(log.last(), time + QStringLiteral("  line 250"));
}

TEST(TestMedia, TheSpecTurnsOnlyWhatItNames)
{
    // An empty spec is not a mistake: it gives neither options nor an error, which sets it apart
    // from the broken specs below.
    EXPECT_FALSE(sip::parseTestMedia(QString()).options);
    EXPECT_TRUE(sip::parseTestMedia(QString()).error.isEmpty());

    // The space after the first comma is accepted, and the order of the items is free text order,
    // not a fixed one.
    const sip::TestMedia full = sip::parseTestMedia(QStringLiteral("tone:660, record:/tmp/heard.wav,loopback-ice"));
    ASSERT_TRUE(full.options);
    EXPECT_EQ(full.options->input, media::InputMode::Tone);
    EXPECT_EQ(full.options->toneHz, 660.0);
    EXPECT_EQ(full.options->recordPath, QStringLiteral("/tmp/heard.wav"));
    EXPECT_TRUE(full.options->loopbackIce);

    const sip::TestMedia wav = sip::parseTestMedia(QStringLiteral("wav:/tmp/a.wav"));
    ASSERT_TRUE(wav.options);
    EXPECT_EQ(wav.options->input, media::InputMode::WavFile);
    EXPECT_FALSE(wav.options->loopbackIce);

    // A missing or negative tone, a missing path and an unknown word are each refused with an
    // error. In the last spec a valid item comes first, and the unknown one after it still voids
    // the whole spec.
    for (const char* broken : {"tone:", "tone:-5", "record:", "speaker", "loopback-ice,mic:1"}) {
        const sip::TestMedia t = sip::parseTestMedia(QString::fromLatin1(broken));
        EXPECT_FALSE(t.options) << broken;
        EXPECT_FALSE(t.error.isEmpty()) << broken;
    }
}
