#pragma once
// The rows of a conversation: a time row before each message that starts a new day or comes an
// hour or more after the one before it, and the messages grouped into runs of one sender.
#include "chat_data.h"

#include <QList>
#include <QString>
#include <variant>

namespace kivo::inbox {

// Messages this far apart, or more, start a new run and get a time row between them.
inline constexpr qint64 runGapSeconds = 3600;

struct ChatTimeRow {
    qint64 at = 0; // the creation time of the message it precedes, seconds since the epoch
    friend bool operator==(const ChatTimeRow&, const ChatTimeRow&) = default;
};

struct ChatMessageRow {
    ChatMessage message;
    bool mine = false;
    bool firstOfRun = false;
    bool lastOfRun = false;
    bool lastOwn = false; // the newest message of the signed-in user in the list
    friend bool operator==(const ChatMessageRow&, const ChatMessageRow&) = default;
};

using ChatRow = std::variant<ChatTimeRow, ChatMessageRow>;

// Same sender (exactly), same `inbound`, same local date, less than an hour apart.
bool sameRun(const ChatMessage& a, const ChatMessage& b);

// `messages` sorted by id; `me` compared ignoring case.
QList<ChatRow> chatRows(const QList<ChatMessage>& messages, const QString& me);

} // namespace kivo::inbox
