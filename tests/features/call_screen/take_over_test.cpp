// Taking over a call from the desk phone when the phone system refuses the take-over, against
// the local Kivo server and the call engine on a line the test drives: the ended screen's
// "Call again" takes the same call over again (never calling the party, who is still talking
// on the desk phone), is no longer offered once that call has gone, and the party's number
// never becomes a number the user dialled.
#include "features/call_screen/call_screen_model.h"
#include "features/call_screen/continue_call.h"
#include "features/calls/place_call.h"
#include "core/audio/dial_history.h"
#include "core/data/data_providers.h"
#include "core/l10n/app_language.h"
#include "core/sip/sip_providers.h"
#include "../../core/data/provider_test_support.h"
#include "../../core/sip/fake_line_agent.h"
#include "wait.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;
using namespace kivo::testing;
using sip::test::FakeAgent;

namespace {

const QString party = QStringLiteral("09121234567");
// The address the server's take-over code of the sample's desk-phone call dials.
const QString takeOverAddress = QStringLiteral("sip:*911765000100.50@example.test");

class TakeOver : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        l10n::setCurrentLanguage(l10n::AppLanguage::en);
        line = bed.oneLine();
        // The container reaches the engine the bed owns, and lets go of it first.
        f.c.overrideWith(sip::sipServiceProvider, state::overrideValue(sip::sipServiceProvider,
                         std::shared_ptr<sip::SipService>(bed.engine.get(), [](sip::SipService*) {})));
        f.c.overrideWith(audio::dialHistoryFolderProvider, state::overrideValue(audio::dialHistoryFolderProvider, QString()));
        f.signIn(server().address(), server().signIn());
        keep.push_back(f.c.listen(continuableCallProvider, [](const auto&) {}));
        keep.push_back(f.c.listen(audio::dialHistoryProvider, [](const auto&) {}));
    }
    // The call the line placed last starts, and the phone system refuses it (404).
    void started()
    {
        line->report(line->lastCall(), sip::CallEventKind::CallInitiation, sip::Originator::Local);
        f.c.flush();
    }
    void refused()
    {
        sip::test::FakeCall* c = line->lastCall();
        line->report(c, sip::CallEventKind::Failed, sip::Originator::Remote,
                     sip::Cause{404, QStringLiteral("Not Found"), QStringLiteral("Not Found")});
        f.c.flush();
    }
    QStringList partyDialled() const { return line->targets.filter(party); }

    sip::test::EngineBed bed;
    ProviderFixture f;
    FakeAgent* line = nullptr;
    std::vector<state::Subscription> keep;
};

} // namespace

TEST_F(TakeOver, CallingAgainAfterARefusedTakeOverTakesTheCallOverAgain)
{
    KIVO_WAIT_FOR(f.c.read(continuableCallProvider));
    const ContinueOffer offer = *f.c.read(continuableCallProvider);
    const struct {
        const char* name;
        std::function<void()> takeOver;
    } cases[] = {
        {"Continue on the offer", [&] { f.c.notifier(continueCallProvider).start(offer, {}); }},
        {"*91 typed on the dial pad", [&] { calls::placeCall(f.c, calls::takeOverCode); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype placed = line->targets.size();
        c.takeOver();
        KIVO_WAIT_FOR(line->targets.size() == placed + 1);
        started();
        refused();
        CallScreenModel screen(&f.c);
        KIVO_WAIT_FOR(screen.ended());
        const QString ended = screen.callId();
        EXPECT_EQ(screen.name(), QStringLiteral("Customer"));
        EXPECT_EQ(screen.remoteNumber(), party);
        EXPECT_EQ(screen.statusText(), QStringLiteral("Not available"));
        KIVO_WAIT_FOR(screen.canCallAgain());

        KIVO_WAIT_FOR(!f.c.read(continueCallProvider)) << "the first take-over has run its course";
        screen.callAgain();
        KIVO_WAIT_FOR(line->targets.size() == placed + 2);
        EXPECT_EQ(line->targets.last(), takeOverAddress) << "the server's code for that call, again";
        started();
        KIVO_WAIT_FOR(!bed.find(ended)) << "the ended take-over goes once the new one has started";
        const auto again = f.c.read(sip::currentCallProvider);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->continued());
        EXPECT_EQ(again->remoteNumber(), party);
        refused();
        bed.engine->dismissEnded(again->id());
        f.c.flush();
    }
    EXPECT_EQ(partyDialled(), QStringList()) << "the party is never called";
    EXPECT_FALSE(f.c.read(audio::dialHistoryProvider).contains(party)) << "nor kept as a number to call back";
}

TEST_F(TakeOver, NoCallAgainOnceTheCallHasLeftTheDeskPhone)
{
    KIVO_WAIT_FOR(f.c.read(continuableCallProvider));
    f.c.notifier(continueCallProvider).start(*f.c.read(continuableCallProvider), {});
    KIVO_WAIT_FOR(line->targets.size() == 1);
    started();
    refused();
    CallScreenModel screen(&f.c);
    KIVO_WAIT_FOR(screen.canCallAgain());

    // The customer hangs up the desk phone: the server lists no call elsewhere any more.
    server().script(QJsonObject{{"path", "/api/phone/calls"}, {"method", "GET"}, {"status", 200}, {"json", QJsonArray()}});
    f.raise(QStringLiteral("calls"));
    KIVO_WAIT_FOR(!screen.canCallAgain());
    screen.callAgain();
    f.c.flush();
    EXPECT_EQ(line->targets.size(), 1) << "nothing is dialled";
    EXPECT_EQ(partyDialled(), QStringList());
}
