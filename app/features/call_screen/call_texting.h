#pragma once
// Texting the person on a call: the "Message" action (a colleague's chat, else an SMS
// conversation with the number) and quick replies to a ringing caller. The chats live in
// another area; the root binds what it offers, and without it nothing is offered.
#include "core/api/directory_models.h"
#include "core/api/endpoint_results.h"
#include "core/state/container.h"

#include <QList>
#include <QString>
#include <functional>

namespace kivo::call_screen {

struct CallTexting {
    // "" once done, else the failure's message for the user.
    using Done = std::function<void(const QString& failure)>;
    // Whether SMS conversations can be started with outside numbers now.
    std::function<bool()> canSendSms = [] { return false; };
    // The channels an SMS conversation may be started on.
    std::function<QList<api::StartChannel>()> smsChannels = [] { return QList<api::StartChannel>(); };
    // Whether `number` can be answered by a short text now.
    std::function<bool(const QString& number)> canQuickReply = [](const QString&) { return false; };
    // These open the conversation in the Inbox.
    std::function<void(const QString& username, Done)> messageColleague = [](const QString&, Done) {};
    std::function<void(const QString& number, const QString& channel, Done)> textNumber =
        [](const QString&, const QString&, Done) {};
    // Sends `text` to the caller as the chats send any message.
    std::function<void(const QString& number, const QString& text, Done)> quickReply =
        [](const QString&, const QString&, Done done) { done(QStringLiteral("not available")); };
};
extern const state::Provider<CallTexting> callTextingProvider;

// Where the "Message" action leads for a caller.
struct MessageRoute {
    enum Kind { none, chat, sms };
    Kind kind = none;
    QString username; // the colleague, for a chat
    friend bool operator==(const MessageRoute&, const MessageRoute&) = default;
};
// A colleague whose extension the number is, with a user name: their chat. Otherwise an SMS,
// when SMS can be sent and the number is long enough to be an outside one. Otherwise none.
MessageRoute messageRoute(const QString& number, const QList<api::Colleague>& people, bool canSendSms);

} // namespace kivo::call_screen
