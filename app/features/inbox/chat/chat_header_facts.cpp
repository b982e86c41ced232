/*
 * Gathers the picture, presence and dialling number for the header from a conversation, the
 * colleague map and the messages on hand, without changing any of them.
 */
#include "chat_header_facts.h"

#include <QRegularExpression>

namespace kivo::inbox {

namespace {

// Needs a digit, after an optional plus, then at least two more digits, spaces, brackets or
// hyphens: "+1 (20) 5" passes, "12" does not.
bool readsAsNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\+?[0-9][0-9 ()-]{2,}$"));
    return number.match(text.trimmed()).hasMatch();
}

} // namespace

ChatHeaderFacts chatHeaderFacts(const ChatConversation& c, const ColleagueMap& colleagues, const QList<ChatMessage>& loaded)
{
    ChatHeaderFacts f;
    if (!c.participants.isEmpty())
        f.avatarUser = c.participants.first().username;
    if (c.direct && !c.participants.isEmpty()) {
        if (const auto colleague = colleagueOf(colleagues, f.avatarUser)) {
            f.version = colleague->avatarVersion;
            f.presence = presenceName(colleague->presence);
            f.callNumber = colleague->extension;
        }
        // Direct chats end here even when no colleague matched, leaving the number empty.
        return f;
    }
    if (!c.isSms())
        return f;
    // Oldest come first, so walking backwards finds the newest inbound sender.
    for (auto it = loaded.crbegin(); it != loaded.crend(); ++it) {
        if (it->inbound && !it->sender.isEmpty()) {
            f.callNumber = it->sender;
            return f;
        }
    }
    if (readsAsNumber(c.title))
        f.callNumber = c.title.trimmed();
    return f;
}

} // namespace kivo::inbox
