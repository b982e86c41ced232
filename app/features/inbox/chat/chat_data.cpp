/*
 * Turns the server's JSON into conversations, messages and pages, and derives the title, the
 * older-messages flag and the unread total from them. The page and list readers run the two
 * fromJson functions on each entry, so one entry that fails to read fails the whole result. The
 * signed-in name is needed while reading, since the user is filtered out there.
 */
#include "chat_data.h"

#include "core/api/json_read.h"

#include <algorithm>

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;
namespace json = api::json;

namespace {

// The text member of an object that counts only when it has that shape.
QString looseText(const QJsonObject& o, QLatin1StringView key)
{
    // A missing or wrongly typed member becomes empty and fails nothing, so a channel without a
    // text id leaves isSms() false.
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : QString();
}

} // namespace

ChatConversation ChatConversation::fromJson(const QJsonObject& o, const QString& me)
{
    ChatConversation c;
    c.id = json::text(o, "id"_L1);
    c.title = json::maybeText(o, "title"_L1).value_or(QString());
    c.unread = json::count(o, "unread"_L1);
    if (const auto last = json::maybeObject(o, "last"_L1))
        c.lastBody = json::text(*last, "body"_L1, {});
    c.lastMessageAt = json::truncated(o, "lastMessageAt"_L1, 0);
    const QString mine = me.toLower();
    for (const QJsonObject& p : json::objects(o, "participants"_L1, true)) {
        const QString username = json::text(p, "username"_L1);
        const QString name = json::text(p, "name"_L1, username);
        // Without a signed-in name nobody is left out.
        if (!mine.isEmpty() && username.toLower() == mine)
            continue;
        c.participants.append({name, username});
    }
    // A missing kind, or one that is not text, compares unequal and so means not direct.
    c.direct = o.value("kind"_L1) == "direct"_L1;
    if (const QJsonValue channel = o.value("channel"_L1); channel.isObject()) {
        c.channelId = looseText(channel.toObject(), "id"_L1);
        c.channelName = looseText(channel.toObject(), "name"_L1);
    }
    // Without a text body there is no draft at all. An update time that is no integer becomes 0,
    // and mergeDrafts never takes such a draft.
    if (const QJsonValue draft = o.value("draft"_L1); draft.isObject() && draft["body"_L1].isString()) {
        const auto at = json::asInteger(draft["updatedAt"_L1]);
        c.draft = ServerDraft{at.value_or(0), draft["body"_L1].toString()};
    }
    return c;
}

QString displayTitle(const ChatConversation& c, const QString& separator)
{
    if (!c.title.isEmpty())
        return c.title;
    // "Ann" and "Bob" with ", " give "Ann, Bob"; with no participants the title stays empty.
    QStringList names;
    for (const ChatParticipant& p : c.participants)
        names << p.name;
    return names.join(separator);
}

ChatMessage ChatMessage::fromJson(const QJsonObject& o)
{
    ChatMessage m;
    m.id = json::integer(o, "id"_L1);
    m.sender = json::text(o, "sender"_L1);
    m.senderName = json::text(o, "senderName"_L1, {});
    m.body = json::text(o, "body"_L1, {});
    m.createdAt = json::truncated(o, "createdAt"_L1, 0);
    m.delivery = json::text(o, "delivery"_L1, {});
    m.inbound = o.value("kind"_L1) == "inbound"_L1;
    for (const QJsonObject& r : json::objects(o, "seenBy"_L1, false)) {
        SeenBy s;
        s.username = json::text(r, "username"_L1);
        s.name = json::text(r, "name"_L1, s.username);
        s.at = json::truncated(r, "at"_L1, 0);
        m.seenBy.append(s);
    }
    return m;
}

bool hasOlder(const api::ChatPage& page)
{
    // The server's word wins even over a full page; without it 100 messages mean more to come and
    // 99 mean the end.
    return page.older.value_or(page.messages.size() >= fullChatPage);
}

LatestChatPage LatestChatPage::fromPage(const api::ChatPage& page)
{
    LatestChatPage out;
    for (const QJsonObject& m : page.messages)
        out.messages.append(ChatMessage::fromJson(m));
    out.older = hasOlder(page);
    return out;
}

QList<ChatConversation> conversationsOf(const QList<QJsonObject>& items, const QString& me)
{
    QList<ChatConversation> out;
    for (const QJsonObject& o : items)
        out.append(ChatConversation::fromJson(o, me));
    return out;
}

int unreadTotal(const QList<ChatConversation>& conversations)
{
    // Each count is at most largestCount, and so is the total: no sum can overflow.
    qint64 n = 0;
    for (const ChatConversation& c : conversations)
        n = std::min(n + c.unread, api::json::largestCount);
    return int(n);
}

} // namespace kivo::inbox
