#pragma once
// What the Calls rows and the caller page ask of the Inbox, which the call history does not
// reach: the root binds it. Until bound nothing can be texted and messaging does nothing.
#include "core/api/endpoint_results.h"
#include "core/state/container.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace kivo::history {

struct RecentsActions {
    // `done` gets "" once the conversation is on its way to the screen, or a failure's text.
    using Done = std::function<void(const QString& failure)>;
    // SMS may be offered: the server named at least one channel to start conversations on.
    std::function<bool()> canSendSms;
    std::function<QList<api::StartChannel>()> smsChannels;
    std::function<void(const QString& username, Done done)> messageColleague;
    std::function<void(const QString& number, const QString& channel, Done done)> textNumber;
};
extern const state::Provider<RecentsActions> recentsActionsProvider;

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
              RecentsActions::Done done);
void textFrom(state::Container& c, const QString& number, const QString& channel, RecentsActions::Done done);

} // namespace kivo::history
