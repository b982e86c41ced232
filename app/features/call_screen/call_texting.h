#pragma once
// Texting the person on a call: where the "Message" action leads (a colleague's chat, else an
// SMS conversation with the number). The texting itself goes through call_ui::textingProvider.
#include "core/api/directory_models.h"

#include <QList>
#include <QString>

namespace kivo::call_screen {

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
