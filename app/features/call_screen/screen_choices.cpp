/*
 * Answers what the call screen may offer, from the room's state or from two flags, and keeps no
 * state but the fixed reply list. No room always means no.
 */
#include "screen_choices.h"

namespace kivo::call_screen {

bool endRoomAsks(const std::optional<RoomView>& room)
{
    // With one entry in people the host leaves without a question; with two the question comes.
    return room && room->host && room->people.size() > 1;
}

bool offersRecord(const std::optional<RoomView>& room)
{
    return room && room->host && (room->canRecord || room->recording);
}

bool opensPerson(const std::optional<RoomView>& room)
{
    return room && room->host;
}

const QStringList& quickReplies()
{
    static const QStringList replies{QStringLiteral("Can't talk right now."), QStringLiteral("I'll call you back."),
        QStringLiteral("I'm in a meeting.")};
    return replies;
}

QList<MessageChoice> messageChoices(bool quickReply, bool custom)
{
    QList<MessageChoice> out;
    // Both flags give four entries, neither gives an empty list. A quick reply's value is its
    // untranslated text.
    if (quickReply)
        for (const QString& text : quickReplies())
            out.append({text, text});
    if (custom)
        out.append({QStringLiteral("Custom…"), customMessage});
    return out;
}

} // namespace kivo::call_screen
