#pragma once
// What the call screen's choices offer and what each answer does: ending a room, a person of the
// room, recording it, and a text message in place of answering.
#include "call_views.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kivo::call_screen {

// The End button of a room: the host of a room with more than one other person chooses between
// leaving and ending it for everyone; anyone else leaves at once.
bool endRoomAsks(const std::optional<RoomView>& room);
// The room's Record button: only for its host, when the room may be recorded or already is.
bool offersRecord(const std::optional<RoomView>& room);
// A person of the room opens their sheet only for the room's host.
bool opensPerson(const std::optional<RoomView>& room);

// The short answers offered to a ringing caller, in English; they are translated when shown
// and when sent.
const QStringList& quickReplies();
// The entries of the message choice: the quick replies when they can be sent, then "Custom…"
// when a conversation can be opened. Each entry's value is what messageAnswer takes.
struct MessageChoice {
    QString label;
    QString value;
    friend bool operator==(const MessageChoice&, const MessageChoice&) = default;
};
inline const QString customMessage = QStringLiteral("custom");
QList<MessageChoice> messageChoices(bool quickReply, bool custom);

} // namespace kivo::call_screen
