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
// number. Until it knows, outside numbers cannot be answered by text.
void prime(api::KivoApi* api);
// Whether a text can reach `number` now: a colleague whose extension it is (with a user name),
// or an outside number of 6 characters or more when texting outside numbers is known to work.
bool can(const api::KivoApi* api, const QList<api::Colleague>& people, const QString& number);
// Sends `text`; `done` gets whether it went. Failures are logged and reported as false.
void send(api::KivoApi* api, const QList<api::Colleague>& people, const QString& number, const QString& text,
    std::function<void(bool)> done);

} // namespace kivo::call_ui::QuickReply
