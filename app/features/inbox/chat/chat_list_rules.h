#pragma once
// The rules of the chat list: which conversations the line filter lets through, what each row
// shows, which state the list is in, when the list and a chat share the width, and what a typed
// SMS number becomes.
#include "chat_data.h"
#include "chat_drafts.h"

#include "core/api/directory_models.h"
#include "core/api/endpoint_results.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace kivo::inbox {

// At this width or more the list and the selected chat stand side by side: in a desktop
// window's wide layout the Inbox shares the width with the sidebar and the phone panel, and a
// chat laid over the list there would leave the window a phone's stretched screen.
inline constexpr int chatSplitWidth = 560;
bool splitsChat(qreal width);
// The list's width beside the chat: 340 from 720 px on, narrower below so the chat keeps room.
qreal chatListWidth(qreal width);

// none: every conversation; "": the colleague chats; else one SMS channel's id. A channel no
// conversation carries any more counts as none.
std::optional<QString> effectiveFilter(const std::optional<QString>& filter, const QList<ChatConversation>& list);
QList<ChatConversation> filtered(const QList<ChatConversation>& list, const std::optional<QString>& filter);

struct ChatListRow {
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
ChatListRow chatRow(const ChatConversation& c, const std::optional<QString>& filter, const std::optional<QString>& selected,
    const ChatDraftMap& drafts, const QList<api::Colleague>& people, const QDateTime& now);

// An SMS number as typed: blanks and dashes removed, then "+" and digits only, with at least
// three digits; otherwise the text that says what is wrong.
std::variant<QString, QString> smsNumber(const QString& typed);
inline constexpr const char* smsNumberProblem = "Enter a phone number: digits, and a + in front if needed.";

// The colleagues a new chat may be started with: everyone but the user and those who already
// have a direct chat, compared ignoring case, in the directory's order; one entry per person.
QList<api::Colleague> newChatCandidates(const QList<api::Colleague>& people, const QList<ChatConversation>& list,
    const QString& me);

// What the chat list does about a conversation another screen asked to open: nothing (none
// pending), one reload of the list when it lacks the conversation, else the pending id is
// cleared and, when the list holds it, the conversation is selected.
enum class PendingStep { none, reload, select, drop };
PendingStep pendingStep(const std::optional<QString>& pending, const QList<ChatConversation>& list, bool reloaded);

// The first step of starting a conversation: the people picker, the question chat or SMS, or
// the SMS sheet. `filter` is the line filter ("" keeps to colleague chats); a filter naming
// one of the start channels goes straight to SMS on it.
enum class StartStep { people, choice, sms };
StartStep startStep(const std::optional<QString>& filter, const QList<api::StartChannel>& channels);
// Whether the start channels must be fetched first (the filter keeps to colleague chats, so
// they are never needed then).
inline bool startNeedsChannels(const std::optional<QString>& filter) { return !filter || !filter->isEmpty(); }

// The SMS channels the loaded conversations use, in order of first appearance; a later name
// of the same channel wins. They make the chat list's filter menu.
QList<api::StartChannel> usedChannels(const QList<ChatConversation>& list);

} // namespace kivo::inbox
