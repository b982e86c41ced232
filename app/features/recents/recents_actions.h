#pragma once
// What the Calls rows ask of the Inbox, which the call history does not reach: the root binds
// it. Until bound nothing can be texted and messaging does nothing.
#include "core/api/endpoint_results.h"
#include "core/state/container.h"

#include <QList>
#include <QString>
#include <functional>

namespace kivo::recents {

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

} // namespace kivo::recents
