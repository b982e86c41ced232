#pragma once
// What every chat view shares: a conversation and a message as the Kivo server sends them.
// The readers are strict like the api models: a missing required key or a present key of
// another type fails the read with api::FormatError.
#include "core/api/endpoint_results.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace kivo::inbox {

struct ChatParticipant {
    QString name;
    QString username;
    friend bool operator==(const ChatParticipant&, const ChatParticipant&) = default;
};

// A draft the server keeps for a conversation.
struct ServerDraft {
    qint64 at = 0; // seconds since the epoch; 0 when the server gave no time
    QString body;
    friend bool operator==(const ServerDraft&, const ServerDraft&) = default;
};

struct ChatConversation {
    QString id;
    QString title; // the server's title; may be empty (see displayTitle)
    int unread = 0;
    QString lastBody;
    qint64 lastMessageAt = 0; // seconds since the epoch; 0 when unknown
    QList<ChatParticipant> participants; // the other people, without the signed-in user
    bool direct = false;
    QString channelId; // non-empty: an SMS conversation on that channel
    QString channelName;
    std::optional<ServerDraft> draft;

    bool isSms() const { return !channelId.isEmpty(); }

    // `me` is the signed-in user name ("" without one), compared ignoring case.
    static ChatConversation fromJson(const QJsonObject& json, const QString& me);
    friend bool operator==(const ChatConversation&, const ChatConversation&) = default;
};

// The title to show: the server's, or the other people's names joined by `separator` (the
// interface language's own list separator; see chatTitle in chat_time.h).
QString displayTitle(const ChatConversation& c, const QString& separator);

struct SeenBy {
    QString username;
    QString name;
    qint64 at = 0;
    friend bool operator==(const SeenBy&, const SeenBy&) = default;
};

struct ChatMessage {
    qint64 id = 0;
    QString sender;
    QString senderName;
    QString body;
    qint64 createdAt = 0;
    QString delivery; // the server's word: "pending", "failed", "none", ...
    bool inbound = false; // came in from outside the organisation (an SMS from the outside number)
    QList<SeenBy> seenBy;

    static ChatMessage fromJson(const QJsonObject& json);
    friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

// The newest page of one conversation.
struct LatestChatPage {
    QList<ChatMessage> messages;
    bool older = false; // whether older messages exist before this page

    static LatestChatPage fromPage(const api::ChatPage& page);
    friend bool operator==(const LatestChatPage&, const LatestChatPage&) = default;
};

// A page without the server's word on older messages counts as having some once it is full.
inline constexpr int fullChatPage = 100;
bool hasOlder(const api::ChatPage& page);

QList<ChatConversation> conversationsOf(const QList<QJsonObject>& items, const QString& me);
int unreadTotal(const QList<ChatConversation>& conversations);

} // namespace kivo::inbox
