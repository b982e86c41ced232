#pragma once
// Texting another party from any screen: a colleague's chat, an SMS conversation with a number,
// and a quick reply to a ringing caller. The Calls rows, the caller page, the directory and the
// call screen all text through this one hook; the chats live above them, so the root binds it.
// Until bound nothing can be texted, and messaging a colleague says so.
#include "core/api/endpoint_results.h"
#include "core/state/container.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace kivo::call_ui {

struct Texting {
    // "" once the conversation is on its way to the screen (or the reply went), else the
    // failure's message for the user.
    using Done = std::function<void(const QString& failure)>;
    // Whether SMS conversations can be started with outside numbers now: the server named at
    // least one channel to start them on.
    std::function<bool()> canSendSms = [] { return false; };
    // The channels an SMS conversation may be started on.
    std::function<QList<api::StartChannel>()> smsChannels = [] { return QList<api::StartChannel>(); };
    // These open the conversation in the Inbox.
    std::function<void(const QString& username, Done)> messageColleague = [](const QString&, Done done) {
        if (done)
            done(QStringLiteral("Chat is not available yet."));
    };
    std::function<void(const QString& number, const QString& channel, Done)> textNumber =
        [](const QString&, const QString&, Done) {};
    // Whether `number` can be answered by a short text now.
    std::function<bool(const QString& number)> canQuickReply = [](const QString&) { return false; };
    // Sends `text` to the caller as the chats send any message.
    std::function<void(const QString& number, const QString& text, Done)> quickReply =
        [](const QString&, const QString&, Done done) { done(QStringLiteral("not available")); };
};
extern const state::Provider<Texting> textingProvider;

// How an SMS to a number starts: on the only channel at once, else after the user picks one
// of the channels (the choice sheet's entries, {label, icon, value: the channel id}).
struct SmsStart {
    QString channel;
    QVariantList choices;
};
SmsStart smsStart(const QList<api::StartChannel>& channels);

// Starts an SMS to `number` where SMS can be sent: at once on the only channel, else `ask`
// gets the choices and the view calls textFrom with the one picked. Nothing without a channel.
void startSms(state::Container& c, const QString& number, const std::function<void(const QVariantList&)>& ask,
              Texting::Done done);
void textFrom(state::Container& c, const QString& number, const QString& channel, Texting::Done done);

} // namespace kivo::call_ui
