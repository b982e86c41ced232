/*
 * Fills a call_ui::Texting with lambdas built from the fixture and overrides textingProvider with
 * it. Sends are logged in a list shared with the caller, and each calls its completion before
 * returning, with an empty string unless the fixture makes a reply fail.
 */
#include "fake_texting.h"

#include "core/call_ui/texting.h"

#include <QJsonArray>

namespace kivo::fakes {

std::shared_ptr<QStringList> useFakeTexting(state::Container& c, const QJsonObject& fixture)
{
    auto asked = std::make_shared<QStringList>();
    call_ui::Texting t;
    // A missing key reads as false, so an empty fixture offers neither SMS nor quick replies.
    const bool sms = fixture.value(QStringLiteral("sms")).toBool();
    const bool replies = fixture.value(QStringLiteral("quickReply")).toBool();
    QList<api::StartChannel> channels;
    for (const QJsonValue& v : fixture.value(QStringLiteral("channels")).toArray())
        channels.append({v[QStringLiteral("id")].toString(), v[QStringLiteral("name")].toString()});
    QStringList failing;
    for (const QJsonValue& v : fixture.value(QStringLiteral("failing")).toArray())
        failing << v.toString();
    t.canSendSms = [sms] { return sms; };
    t.smsChannels = [channels] { return channels; };
    t.canQuickReply = [replies](const QString&) { return replies; };
    t.messageColleague = [asked](const QString& username, call_ui::Texting::Done done) {
        asked->append(QStringLiteral("chat ") + username);
        done({});
    };
    t.textNumber = [asked](const QString& number, const QString& channel, call_ui::Texting::Done done) {
        asked->append(QStringLiteral("sms %1 %2").arg(number, channel));
        done({});
    };
    // The attempt is logged even when it is refused. Numbers are compared as exact text: "0912" in
    // the failing list does not refuse "+98912".
    t.quickReply = [asked, failing](const QString& number, const QString& text, call_ui::Texting::Done done) {
        asked->append(QStringLiteral("reply %1 %2").arg(number, text));
        done(failing.contains(number) ? QStringLiteral("refused") : QString());
    };
    c.overrideWith(call_ui::textingProvider, state::overrideValue(call_ui::textingProvider, t));
    return asked;
}

} // namespace kivo::fakes
