#pragma once
// What the chat screen's header shows of the person behind a conversation: the picture (the
// first other person's, with their colleague entry's picture version and presence in a direct
// chat), and the number its Call button dials.
#include "chat_data.h"
#include "features/inbox/colleague_map.h"

#include <QList>
#include <QString>

namespace kivo::inbox {

struct ChatHeaderFacts {
    QString avatarUser; // the first other person's user name, "" without one
    qint64 version = 0;
    QString presence;   // the server's word; "" shows no mark
    // A direct chat: the colleague's extension; an SMS conversation: the outside number (the
    // sender of its newest message from outside, else a title that is a number); else "".
    QString callNumber;
    bool operator==(const ChatHeaderFacts&) const = default;
};

// `loaded`: the conversation's messages on hand, oldest first.
ChatHeaderFacts chatHeaderFacts(const ChatConversation& conversation, const ColleagueMap& colleagues,
                                const QList<ChatMessage>& loaded);

} // namespace kivo::inbox
