// Which line or number a call is on, in every call view: the call screen's "via" number, the
// banner's our-number label in its status line, and a waiting call's subtitle. The sample
// user's real profile from the local Kivo server (line 1 "Office" with its caller IDs, line 2
// the reception desk phone without any), the call engine on two lines the test drives.
#include "features/call_screen/banner_model.h"
#include "features/call_screen/call_screen_model.h"
#include "core/l10n/app_language.h"
#include "core/sip/sip_providers.h"
#include "../../core/data/provider_test_support.h"
#include "../../core/sip/fake_line_agent.h"
#include "wait.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;
using namespace kivo::testing;
using sip::test::EngineBed;
using sip::test::FakeAgent;

namespace {

class CallLines : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        l10n::setCurrentLanguage(l10n::AppLanguage::en);
        bed.engine->connect({EngineBed::account(1, QStringLiteral("101"), QStringLiteral("Office")),
                             EngineBed::account(2, QStringLiteral("150"), QStringLiteral("Reception desk phone"))});
        for (FakeAgent* a : bed.agents)
            a->registers();
        f.c.overrideWith(sip::sipServiceProvider, state::overrideValue(sip::sipServiceProvider,
                         std::shared_ptr<sip::SipService>(bed.engine.get(), [](sip::SipService*) {})));
        // Signed in as the sample's Sara, with the profile the server gives her.
        session::PhoneSession s;
        s.api = std::make_shared<api::KivoApi>(server().address(), server().signIn());
        std::optional<api::PhoneProfile> profile;
        s.api->me([&](api::ApiResult<api::PhoneProfile> r) { profile = r ? std::optional(r.value()) : std::nullopt; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return profile.has_value(); }, 10000));
        ASSERT_EQ(profile->lines.size(), 2);
        f.c.notifier(testSessionProvider).set(s.withProfile(*profile));
        f.c.flush();
    }
    FakeAgent* line(int id) { return bed.agents[id - 1]; }
    // A call to 1203 placed on the line.
    sip::test::FakeCall* dial(int lineId)
    {
        bed.engine->call(QStringLiteral("1203"), lineId, {});
        sip::test::FakeCall* c = line(lineId)->lastCall();
        line(lineId)->report(c, sip::CallEventKind::CallInitiation, sip::Originator::Local);
        f.c.flush();
        return c;
    }
    sip::test::FakeCall* ringIn(int lineId, const QString& ourNumber)
    {
        QHash<QString, QStringList> headers;
        if (!ourNumber.isEmpty())
            headers.insert(QStringLiteral("x-kivo-line"), {ourNumber});
        sip::test::FakeCall* c = line(lineId)->rings(QStringLiteral("09121234567"), headers);
        f.c.flush();
        return c;
    }
    void end(int lineId, sip::test::FakeCall* c)
    {
        line(lineId)->report(c, sip::CallEventKind::Ended, sip::Originator::Remote);
        f.c.flush();
    }

    EngineBed bed;
    ProviderFixture f;
};

} // namespace

TEST_F(CallLines, EveryCallViewNamesTheLineOrNumberTheCallIsOn)
{
    const struct {
        const char* name;
        int line;
        bool incoming;
        QString ourNumber; // what the phone system said the caller dialled
        QString via;       // the call screen's pill
        QString label;     // the banner's
        QString status;
    } cases[] = {
        {"a call to the office number", 1, true, QStringLiteral("02191001001"), QStringLiteral("02191001001"),
         QStringLiteral("Office"), QStringLiteral("Incoming call · Office")},
        {"a call to the sales alias: named by its number", 1, true, QStringLiteral("+982191001009"),
         QStringLiteral("02191001009"), QStringLiteral("02191001009"), QStringLiteral("Incoming call · 02191001009")},
        {"a call on the desk phone's line, known by the line alone", 2, true, {}, QStringLiteral("150"),
         QStringLiteral("Reception desk phone"), QStringLiteral("Incoming call · Reception desk phone")},
        {"a call placed on the office line", 1, false, {}, QStringLiteral("02191001001"), QStringLiteral("Office"),
         QStringLiteral("Calling… · Office")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sip::test::FakeCall* call = c.incoming ? ringIn(c.line, c.ourNumber) : dial(c.line);
        CallScreenModel screen(&f.c);
        BannerModel banner(&f.c);
        ASSERT_TRUE(screen.hasCall());
        EXPECT_EQ(screen.lineNumber(), c.via);
        EXPECT_EQ(banner.ourNumberLabel(), c.label);
        EXPECT_EQ(banner.statusLine(), c.status);

        end(c.line, call);
        ASSERT_TRUE(screen.ended());
        EXPECT_EQ(screen.lineNumber(), QString()) << "an ended call shows no line";
        EXPECT_EQ(banner.statusLine(), QStringLiteral("Call ended"));
        bed.engine->dismissEnded(screen.callId());
        f.c.flush();
    }
}

TEST_F(CallLines, AWaitingCallSaysWhichLineItRingsOn)
{
    sip::test::FakeCall* talking = bed.talking(line(1), QStringLiteral("1203"));
    f.c.flush();
    CallScreenModel screen(&f.c);
    ringIn(2, {});
    ASSERT_TRUE(screen.hasWaiting());
    EXPECT_EQ(screen.waiting()[QStringLiteral("subtitle")].toString(),
              QStringLiteral("Incoming call · Reception desk phone")) << "its number is its name: said once";
    end(1, talking);
}
