// Texting the caller from the call screen: which of "Message" and the quick replies each caller
// is offered, where "Message" goes (and that the call goes with it), and a quick reply that
// declines the call, sends the text and says how it went.
#include "features/call_screen/call_screen_model.h"
#include "core/l10n/app_language.h"
#include "core/l10n/translation.h"
#include "fake_calls.h"
#include "fake_engine.h"
#include "fake_texting.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;
using sip::CallInfo;
using sip::CallPhase;

namespace {

// The model under test keeps a pointer to the container, so a test declares the fixture first and
// the model after it; locals are destroyed in reverse, and the container outlives the model.
struct TextingFixture {
    std::shared_ptr<kivo::testing::RecordingEngine> engine = std::make_shared<kivo::testing::RecordingEngine>();
    state::Container c;
    std::shared_ptr<QStringList> asked;

    explicit TextingFixture(const QJsonObject& texting)
    {
        l10n::setCurrentLanguage(l10n::AppLanguage::en);
        // The front desk has no user name, which leaves it a colleague without a chat.
        const QJsonArray directory{QJsonObject{{"extension", "1203"}, {"displayName", "Sara Ahmadi"}, {"username", "sara"}},
            QJsonObject{{"extension", "105"}, {"displayName", "Front desk"}}};
        fakes::useFakeCalls(c, QJsonObject{{"directory", directory}});
        // The engine is shared with the container, so what the model asks of the calls can be read
        // back from its ops.
        c.overrideWith(sip::sipServiceProvider,
                       state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));
        // The list is shared with the texting fake and fills as the model acts; tests read it
        // through this pointer.
        asked = fakes::useFakeTexting(c, texting);
    }
    // The id is the same each time, so showing another phase later is the same call moving on, not
    // a second one.
    void show(CallPhase phase, const QString& number)
    {
        CallInfo::Fields f;
        f.id = QStringLiteral("c1");
        f.sipCallId = QStringLiteral("sip-c1");
        f.direction = sip::CallDirection::incoming;
        f.phase = phase;
        f.remoteNumber = number;
        engine->show({CallInfo(f)});
        c.flush();
    }
};

// With a single channel an SMS can go out without asking which one to use.
const QJsonObject oneChannel{{"sms", true}, {"quickReply", true},
    {"channels", QJsonArray{QJsonObject{{"id", "ch1"}, {"name", "Office SMS"}}}}};

TEST(CallScreenTexting, WhatEachCallerIsOffered)
{
    struct Row {
        const char* what;
        const char* number;
        bool sms;
        bool replies;
        bool message;
        bool quickReply;
    };
    // The first two flags are what the server allows, the last two what the screen must offer. A
    // colleague's chat needs no SMS, while an outside number depends on it and on having more than
    // five digits.
    const Row rows[] = {
        {"a colleague has a chat", "1203", false, false, true, false},
        {"a colleague with replies", "1203", false, true, true, true},
        {"an outside number with SMS", "09121234567", true, true, true, true},
        {"an outside number without SMS", "09121234567", false, false, false, false},
        {"five digits take no SMS", "12345", true, false, false, false},
        {"a colleague without a user name", "105", true, false, false, false},
    };
    for (const Row& r : rows) {
        TextingFixture f(QJsonObject{{"sms", r.sms}, {"quickReply", r.replies}});
        f.show(CallPhase::ringing, QString::fromUtf8(r.number));
        CallScreenModel screen(&f.c);
        EXPECT_EQ(screen.offersMessage(), r.message) << r.what;
        EXPECT_EQ(screen.offersQuickReply(), r.quickReply) << r.what;
    }
    // Everything is allowed here, so the missing call alone must withhold both offers.
    TextingFixture none(oneChannel);
    CallScreenModel idle(&none.c);
    EXPECT_FALSE(idle.offersMessage()) << "no call";
    EXPECT_FALSE(idle.offersQuickReply()) << "no call";
}

TEST(CallScreenTexting, MessageOpensTheConversationAndTheCallGoes)
{
    struct Row {
        const char* what;
        const char* number;
        QJsonArray channels;
        const char* channel; // given after the choice
        QString asked;
    };
    const QJsonArray two{QJsonObject{{"id", "ch1"}, {"name", "Office SMS"}}, QJsonObject{{"id", "ch2"}, {"name", "Sales SMS"}}};
    const Row rows[] = {
        {"a colleague's chat", "1203", {}, "", "chat sara"},
        {"the only channel", "09121234567", oneChannel["channels"].toArray(), "", "sms 09121234567 ch1"},
        {"the channel chosen of two", "09121234567", two, "ch2", "sms 09121234567 ch2"},
    };
    for (const Row& r : rows) {
        TextingFixture f(QJsonObject{{"sms", true}, {"channels", r.channels}});
        // The call has already ended, so message() can dismiss it at once; the next test covers a
        // call that still rings.
        f.show(CallPhase::ended, QString::fromUtf8(r.number));
        CallScreenModel screen(&f.c);
        // The list is filled just when there is a choice to make: one channel gives 0 entries, two
        // give 2.
        EXPECT_EQ(screen.messageChannels().size(), r.channels.size() > 1 ? r.channels.size() : 0) << r.what;
        // An empty channel is enough for a colleague or a single channel, where "ch1" must be
        // picked by itself.
        screen.message(QString::fromUtf8(r.channel));
        EXPECT_EQ(*f.asked, QStringList{r.asked}) << r.what;
        EXPECT_EQ(f.engine->ops, QStringList{"dismiss c1"}) << r.what;
    }

    // With two channels and none chosen, nothing starts until the choice is made.
    TextingFixture f(QJsonObject{{"sms", true}, {"channels", two}});
    f.show(CallPhase::ended, QStringLiteral("09121234567"));
    CallScreenModel screen(&f.c);
    screen.message();
    EXPECT_TRUE(f.asked->isEmpty());
    EXPECT_TRUE(f.engine->ops.isEmpty());
}

TEST(CallScreenTexting, CustomHangsUpAndTheChatOpensOnceTheCallHasEnded)
{
    TextingFixture f(oneChannel);
    f.show(CallPhase::ringing, QStringLiteral("1203"));
    CallScreenModel screen(&f.c);
    // Choosing "custom" already hangs up, before message() is called; the returned map tells the
    // view to open the conversation next.
    EXPECT_TRUE(screen.messageChosen(QStringLiteral("custom")).value("custom").toBool());
    EXPECT_EQ(f.engine->ops, QStringList{"hangup c1"});
    screen.message();
    EXPECT_EQ(*f.asked, QStringList{"chat sara"});
    EXPECT_EQ(f.engine->ops, QStringList{"hangup c1"}) << "a ringing call is not dismissed";
    // No further request is made of the model: seeing c1 ended is what makes it dismiss the call
    // it could not dismiss while ringing.
    f.show(CallPhase::ended, QStringLiteral("1203"));
    EXPECT_EQ(f.engine->ops, (QStringList{"hangup c1", "dismiss c1"})) << "it goes once it has ended";
}

TEST(CallScreenTexting, AQuickReplyDeclinesSendsAndSaysHowItWent)
{
    QJsonObject texting = oneChannel;
    // This is a copy, so the failing number doesn't reach the other tests through the shared
    // constant.
    texting["failing"] = QJsonArray{"09350000000"};
    struct Row {
        const char* number;
        const char* toast;
        bool error;
    };
    const Row rows[] = {{"09121234567", "Message sent", false}, {"09350000000", "Couldn't send the message", true}};
    for (const Row& r : rows) {
        TextingFixture f(texting);
        f.show(CallPhase::ringing, QString::fromUtf8(r.number));
        CallScreenModel screen(&f.c);
        // Both spies must be connected before the reply is sent, because a spy misses signals
        // emitted earlier.
        QSignalSpy toasts(&screen, &CallScreenModel::toast), failed(&screen, &CallScreenModel::failed);
        // Switched after the fixture, whose constructor sets English. The choice goes in as
        // English and the reply comes back in Persian.
        l10n::setCurrentLanguage(l10n::AppLanguage::fa);
        const QString text = screen.messageChosen(QStringLiteral("I'm in a meeting.")).value("reply").toString();
        screen.quickReply(text);
        // Checked after both steps, so the pair together must hang up exactly once.
        EXPECT_EQ(f.engine->ops, QStringList{"hangup c1"}) << r.number << ": declined";
        EXPECT_EQ(*f.asked, QStringList{QStringLiteral("reply %1 %2").arg(QString::fromUtf8(r.number), text)})
            << "sent once, in the user's language";
        QSignalSpy& shown = r.error ? failed : toasts;
        // An assertion that stops the test, since first() on an empty spy is not allowed.
        ASSERT_EQ(shown.count(), 1) << r.number;
        EXPECT_EQ(toasts.count() + failed.count(), 1) << r.number;
        // The expected words are looked up while Persian is still set; restoring English earlier
        // would compare against the wrong language.
        EXPECT_EQ(shown.first().at(0).toString(), l10n::tr(QString::fromUtf8(r.toast))) << r.number;
        l10n::setCurrentLanguage(l10n::AppLanguage::en);
    }
}

} // namespace
