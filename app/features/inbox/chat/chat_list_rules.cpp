/*
 * The decisions behind the chat list and the start of a new chat, as functions that work on their
 * arguments alone and keep no state. In a line filter, no value means all conversations, an empty
 * string those without a channel, and other text one channel id. effectiveFilter() comes first,
 * and its result is what filtered() and chatRow() are meant to receive.
 */
#include "chat_list_rules.h"

#include "chat_texts.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace kivo::inbox {

bool splitsChat(qreal width) { return width >= chatSplitWidth; }

qreal chatListWidth(qreal width) { return width >= 720 ? 340 : 280; }

// A channel filter that no conversation in the list matches falls back to showing all, instead of
// an empty list. The empty-string filter is kept even when nothing matches it.
std::optional<QString> effectiveFilter(const std::optional<QString>& filter, const QList<ChatConversation>& list)
{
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

ChatListRow chatRow(const ChatConversation& c, const std::optional<QString>& filter, const std::optional<QString>& selected,
    const ChatDraftMap& drafts, const QList<api::Colleague>& people, const QDateTime& now)
{
    ChatListRow row;
    row.conversation = c;
    row.title = chatTitle(c);
    // The channel name is put in front only when no filter is set, since under a filter all rows
    // share one channel.
    row.preview = !c.channelName.isEmpty() && !filter ? c.channelName + u" · "_qs + c.lastBody : c.lastBody;
    row.selected = selected == c.id;
    // The selected chat shows its draft in its own composer.
    if (!row.selected && drafts.contains(c.id))
        row.draft = drafts.value(c.id).body;
    row.when = c.lastMessageAt > 0 ? chatListWhen(c.lastMessageAt, now) : QString();
    if (c.direct && !c.participants.isEmpty()) {
        // User names are compared in lower case, so "Anna" and "anna" are the same person.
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

// Index 0 holds the cleaned number and index 1 the problem text; both are strings, so callers must
// go by the index. " +49 30-12" gives "+493012", while "+12" has too few digits and "1+2" a plus
// in the wrong place.
std::variant<QString, QString> smsNumber(const QString& typed)
{
    QString number = typed;
    number.remove(u' ').remove(u'-').remove(u'\t');
    int digits = 0;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar ch = number.at(i);
        if (ch >= u'0' && ch <= u'9')
            ++digits;
        else if (!(ch == u'+' && i == 0))
            return std::variant<QString, QString>(std::in_place_index<1>, QString::fromLatin1(smsNumberProblem));
    }
    if (digits < 3)
        return std::variant<QString, QString>(std::in_place_index<1>, QString::fromLatin1(smsNumberProblem));
    return std::variant<QString, QString>(std::in_place_index<0>, number);
}

QList<api::Colleague> newChatCandidates(const QList<api::Colleague>& people, const QList<ChatConversation>& list,
    const QString& me)
{
    // Everyone who already has a direct chat is left out; sharing a group or SMS conversation does
    // not count.
    QSet<QString> taken;
    for (const ChatConversation& c : list) {
        if (!c.direct)
            continue;
        for (const ChatParticipant& p : c.participants)
            taken.insert(p.username.toLower());
    }
    QList<api::Colleague> out;
    QHash<QString, qsizetype> at; // lower-cased username -> its entry in out
    for (const api::Colleague& p : people) {
        const QString name = p.username.toLower();
        if (name == me.toLower() || taken.contains(name))
            continue;
        // A later entry of the same person brings newer data, in the first one's place.
        if (const auto seen = at.constFind(name); seen != at.cend()) {
            // Replacing in place keeps the positions stored in `at` valid.
            out[*seen] = p;
            continue;
        }
        at.insert(name, out.size());
        out.append(p);
    }
    return out;
}

PendingStep pendingStep(const std::optional<QString>& pending, const QList<ChatConversation>& list, bool reloaded)
{
    if (!pending)
        return PendingStep::none;
    for (const ChatConversation& c : list) {
        if (c.id == *pending)
            return PendingStep::select;
    }
    // Not found: the first time asks for a reload, and after one the request is given up.
    return reloaded ? PendingStep::drop : PendingStep::reload;
}

// With no channel to send from, or the filter on chats without one, only people can be picked. A
// filter naming a known channel goes straight to SMS; otherwise the user chooses.
StartStep startStep(const std::optional<QString>& filter, const QList<api::StartChannel>& channels)
{
    if ((filter && filter->isEmpty()) || channels.isEmpty())
        return StartStep::people;
    for (const api::StartChannel& ch : channels) {
        if (filter && ch.id == *filter)
            return StartStep::sms;
    }
    return StartStep::choice;
}

// Channels keep the order of their first appearance, but take the name from their last
// conversation in the list.
QList<api::StartChannel> usedChannels(const QList<ChatConversation>& list)
{
    QList<api::StartChannel> out;
    for (const ChatConversation& c : list) {
        if (c.channelId.isEmpty())
            continue;
        auto same = std::find_if(out.begin(), out.end(), [&](const api::StartChannel& ch) { return ch.id == c.channelId; });
        if (same == out.end())
            out.append({c.channelId, c.channelName});
        else
            same->name = c.channelName;
    }
    return out;
}

} // namespace kivo::inbox
