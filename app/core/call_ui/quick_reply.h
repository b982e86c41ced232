#pragma once
// Answering a ringing caller with a short text instead of the call: a colleague gets it as a
// chat, an outside number as an SMS through one of the organisation's message channels.
#include "core/api/directory_models.h"

#include <QList>
#include <QString>
#include <functional>

namespace kivo::api {
class KivoApi;
}

namespace kivo::call_ui::QuickReply {

// Starts learning, once per client, whether the server offers a channel for texting an outside
// number. Until it knows, outside numbers cannot be answered by text. `known` runs once the
// answer is in, only for the call that asked the server.
void prime(api::KivoApi* api, std::function<void()> known = {});
// Whether a text can reach `number` now: a colleague whose extension it is (with a user name),
// or an outside number of 6 characters or more when texting outside numbers is known to work.
bool can(const api::KivoApi* api, const QList<api::Colleague>& people, const QString& number);
// Puts `text` into a conversation and answers "" once it went, else the failure.
using Deliver = std::function<void(const QString& conversation, const QString& text,
    std::function<void(const QString& failure)> done)>;
// Sends `text`; `done` gets whether it went. Failures are logged and reported as false.
// `deliver` sends into the conversation once it is found (the server's chat send without one).
void send(api::KivoApi* api, const QList<api::Colleague>& people, const QString& number, const QString& text,
    std::function<void(bool)> done, Deliver deliver = {});

} // namespace kivo::call_ui::QuickReply
