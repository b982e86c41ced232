#pragma once
// The Inbox's data for views without a server: the voicemail list, the feedback recordings and
// the greetings as the server would send them, and the shown segment and filters.
//
//   {"segment": "voicemail", "voicemails": [{"id": "vm-1", "timestamp": "now-5400", ...}],
//    "feedback": {"recordings": [...], "boxes": [...]}, "newOnly": false}
//
// Times may be given as "now-<seconds>", so the day headings read the same whenever it renders.
// "chats" holds the chat list's world: {"me", "conversations" (as the server sends them),
// "people" (the directory's colleagues), "startChannels", "filter" (a line filter), "selected",
// "drafts" (conversation id -> the text left in its composer)}.
#include "core/state/container.h"

#include <QJsonObject>

namespace kivo::fakes {

void useFakeInbox(state::Container& container, const QJsonObject& inbox);

} // namespace kivo::fakes
