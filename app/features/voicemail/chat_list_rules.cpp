/*
 * Pure functions turn the conversations, the line filter, the drafts and the directory into what
 * the chat list shows. filtered and chatRow both expect the filter that effectiveFilter returned,
 * so the listed conversations and their previews agree. listState then picks rows or a placeholder
 * from the counts before and after filtering. Nothing here keeps state, so a caller has to ask
 * again when one of the inputs changes.
 */
#include "chat_list_rules.h"

#include "chat_texts.h"

#include <QSet>

namespace kivo::inbox {

bool splitsChat(qreal width) { return width >= chatSplitWidth; }

std::optional<QString> effectiveFilter(const std::optional<QString>& filter, const QList<ChatConversation>& list)
{
    // No filter and the empty one stand without a lookup, so choosing the colleague chats holds
    // even while there are none.
    if (!filter || filter->isEmpty())
        return filter;
    for (const ChatConversation& c : list) {
        if (c.channelId == *filter)
            return filter;
    }
    return std::nullopt;
}

QList<ChatConversation> filtered(const QList<ChatConversation>& list, const std::optional<QString>& filter)
{
    if (!filter)
        return list;
    QList<ChatConversation> out;
    for (const ChatConversation& c : list) {
        if (c.channelId == *filter)
            out.append(c);
    }
    return out;
}

// Without a list, failed alone decides; with one, failed is ignored and the list stays up. total
// is tested before shown: 0 of 0 gives noChats, 0 of 5 gives nothingMatches.
ChatListState listState(bool hasList, bool failed, int total, int shown)
{
    if (!hasList)
        return failed ? ChatListState::unavailable : ChatListState::loading;
    if (total == 0)
        return ChatListState::noChats;
    return shown == 0 ? ChatListState::nothingMatches : ChatListState::list;
}

ChatRow chatRow(const ChatConversation& c, const std::optional<QString>& filter, const std::optional<QString>& selected,
    const ChatDraftMap& drafts, const QList<api::Colleague>& people, const QDateTime& now)
{
    ChatRow row;
    row.conversation = c;
    row.title = chatTitle(c);
    row.preview = !c.channelName.isEmpty() && !filter ? c.channelName + u" · "_qs + c.lastBody : c.lastBody;
    row.selected = selected == c.id;
    // The selected chat shows its draft in its own composer.
    if (!row.selected && drafts.contains(c.id))
        row.draft = drafts.value(c.id).body;
    row.when = c.lastMessageAt > 0 ? chatListWhen(c.lastMessageAt, now) : QString();
    if (c.direct && !c.participants.isEmpty()) {
        const QString username = c.participants.first().username.toLower();
        for (const api::Colleague& p : people) {
            if (p.username.toLower() == username) {
                row.colleague = p;
                break;
            }
        }
    }
    return row;
}

// Both alternatives are QString, so only the index tells them apart: 0 holds the number, 1 the
// problem text.
std::variant<QString, QString> smsNumber(const QString& typed)
{
    QString number = typed;
    number.remove(u' ').remove(u'-').remove(u'\t');
    int digits = 0;
    // Separators are already gone, so a plus typed after a blank still sits at index 0. "+49
    // 30-12" becomes "+493012", while "12+3" is refused.
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar ch = number.at(i);
        if (ch >= u'0' && ch <= u'9')
            ++digits;
        else if (!(ch == u'+' && i == 0))
            return std::variant<QString, QString>(std::in_place_index<1>, QString::fromLatin1(smsNumberProblem));
    }
    // The plus is not counted: "+12" has three characters but two digits, and is refused.
    if (digits < 3)
        return std::variant<QString, QString>(std::in_place_index<1>, QString::fromLatin1(smsNumberProblem));
    return std::variant<QString, QString>(std::in_place_index<0>, number);
}

QList<api::Colleague> newChatCandidates(const QList<api::Colleague>& people, const QList<ChatConversation>& list,
    const QString& me)
{
    QSet<QString> taken;
    for (const ChatConversation& c : list) {
        if (!c.direct)
            continue;
        for (const ChatParticipant& p : c.participants)
            taken.insert(p.username.toLower());
    }
    QList<api::Colleague> out;
    for (const api::Colleague& p : people) {
        const QString name = p.username.toLower();
        if (name == me.toLower() || taken.contains(name))
            continue;
        out.append(p);
    }
    return out;
}

} // namespace kivo::inbox
