#pragma once
// The rules of the chat list: which conversations the line filter lets through, what each row
// shows, which state the list is in, when the list and a chat share the width, and what a typed
// SMS number becomes.
#include "chat_data.h"
#include "chat_drafts.h"

#include "core/api/directory_models.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace kivo::inbox {

// At this width or more the list and the selected chat stand side by side.
inline constexpr int chatSplitWidth = 720;
inline constexpr int chatListWidth = 340;
bool splitsChat(qreal width);

// none: every conversation; "": the colleague chats; else one SMS channel's id. A channel no
// conversation carries any more counts as none.
std::optional<QString> effectiveFilter(const std::optional<QString>& filter, const QList<ChatConversation>& list);
QList<ChatConversation> filtered(const QList<ChatConversation>& list, const std::optional<QString>& filter);

enum class ChatListState { loading, unavailable, noChats, nothingMatches, list };
ChatListState listState(bool hasList, bool failed, int total, int shown);

struct ChatRow {
    ChatConversation conversation;
    QString title;
    QString preview;        // under the title when no draft shows
    std::optional<QString> draft;
    QString when;           // English words or a clock; "" without a time
    bool selected = false;
    std::optional<api::Colleague> colleague; // a direct chat's other person, from the directory
};
// `filter` is the effective one: the channel's name goes before the last message only when
// every conversation is listed.
ChatRow chatRow(const ChatConversation& c, const std::optional<QString>& filter, const std::optional<QString>& selected,
    const ChatDraftMap& drafts, const QList<api::Colleague>& people, const QDateTime& now);

// An SMS number as typed: blanks and dashes removed, then "+" and digits only, with at least
// three digits; otherwise the text that says what is wrong.
std::variant<QString, QString> smsNumber(const QString& typed);
inline constexpr const char* smsNumberProblem = "Enter a phone number: digits, and a + in front if needed.";

// The colleagues a new chat may be started with: everyone but the user and those who already
// have a direct chat, compared ignoring case, in the directory's order.
QList<api::Colleague> newChatCandidates(const QList<api::Colleague>& people, const QList<ChatConversation>& list,
    const QString& me);

} // namespace kivo::inbox
