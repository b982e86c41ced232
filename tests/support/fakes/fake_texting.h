#pragma once
// Texting from the screens (the call screen, the Calls rows, the caller page, the directory)
// without the chats (fixture key "texting"):
//   {"sms": true, "quickReply": true, "channels": [{"id": "ch1", "name": "Office SMS"}]}
// "sms" lets outside numbers be messaged; "quickReply" offers quick replies to every caller.
// What the screen asks for is recorded in the returned list ("chat sara", "sms 0912… ch1",
// "reply 0912… text"); a reply to a number in "failing" fails.
#include "core/state/container.h"

#include <QJsonObject>
#include <QStringList>
#include <memory>

namespace kivo::fakes {

std::shared_ptr<QStringList> useFakeTexting(state::Container& c, const QJsonObject& fixture);

} // namespace kivo::fakes
