// Texting from the screens through the one hook: how an SMS to a number starts on the
// organisation's channels, and what the hook does until the root binds it.
#include "core/call_ui/texting.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_ui;
using namespace Qt::StringLiterals;

// In these cases the channel and the choices are never both filled: one channel gives its id and
// no choices, two leave the channel empty and offer both, and none leaves both empty.
TEST(Texting, TheSmsChannelsOffered)
{
    const api::StartChannel office{u"ch1"_s, u"Office"_s}, sales{u"ch2"_s, u"Sales"_s};
    const struct {
        const char* name;
        QList<api::StartChannel> channels;
        QString channel;
        QStringList choices;
    } cases[] = {
        {"none: nothing to send on", {}, {}, {}},
        {"one: sent on it at once", {office}, u"ch1"_s, {}},
        {"several: the user picks", {office, sales}, {}, {u"Office=ch1"_s, u"Sales=ch2"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmsStart start = smsStart(c.channels);
        EXPECT_EQ(start.channel, c.channel);
        // Each choice is folded into label=value, so one comparison checks texts, ids and their
        // order: Office with ch1 gives "Office=ch1".
        QStringList choices;
        for (const QVariant& v : start.choices) {
            const QVariantMap m = v.toMap();
            EXPECT_EQ(m[u"icon"_s].toString(), u"sim-card"_s);
            choices << m[u"label"_s].toString() + u'=' + m[u"value"_s].toString();
        }
        EXPECT_EQ(choices, c.choices);
    }
}

TEST(Texting, UnboundNothingIsTextedAndAChatSaysSo)
{
    state::Container c;
    // Starts as a text the hook would not give, so a callback that never ran is told apart from
    // one with an empty failure.
    QString failure = u"none"_s;
    c.read(textingProvider).messageColleague(u"reza"_s, [&](const QString& f) { failure = f; });
    EXPECT_EQ(failure, u"Chat is not available yet."_s);
    QVariantList asked;
    bool answered = false;
    startSms(c, u"09121234567"_s, [&](const QVariantList& choices) { asked = choices; },
        [&](const QString&) { answered = true; });
    // A channel is named here, which leaves no choice to be made, and still the callback stays
    // silent.
    textFrom(c, u"09121234567"_s, u"ch1"_s, [&](const QString&) { answered = true; });
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(answered) << "no SMS can be sent, so none starts";
    EXPECT_FALSE(c.read(textingProvider).canQuickReply(u"102"_s));
}
