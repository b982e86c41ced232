#pragma once
// The ids of a list of conversations, for comparing which ones a rule picked.
#include "features/inbox/chat/chat_data.h"

#include <QStringList>

namespace kivo::inbox::test {

inline QStringList ids(const QList<ChatConversation>& list)
{
    QStringList out;
    for (const ChatConversation& c : list)
        out << c.id;
    return out;
}

} // namespace kivo::inbox::test
