#pragma once
// Who the bubbles of a conversation show, and the sheet behind "Seen": in a group the sender's
// name above the first bubble of each run of someone else's and the sender's picture beside
// its last; the readers of a message and the other people who have not seen it yet; and how far
// a sideways drag over the list has revealed the messages' times.
#include "chat_data.h"
#include "chat_timeline_rows.h"
#include "features/inbox/colleague_map.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace kivo::inbox {

// A group: neither a direct chat nor an SMS conversation, and two or more other people.
bool groupConversation(const ChatConversation& conversation);

struct BubblePerson {
    bool slot = false;   // the row keeps room for the sender's picture
    bool name = false;   // the sender's name stands above this bubble
    bool avatar = false; // the sender's picture stands beside this bubble
    QString username;    // for the picture; "" for a message from outside (no lookup)
    qint64 version = 0;  // the picture version of the sender's colleague entry, 0 without one
    bool operator==(const BubblePerson&) const = default;
};
BubblePerson bubblePerson(const ChatMessageRow& row, bool group, const ColleagueMap& colleagues);

struct SeenPerson {
    QString name;
    QString username;
    qint64 version = 0;
    qint64 at = 0; // when they read it; 0 when unknown (and for those who have not)
    bool operator==(const SeenPerson&) const = default;
};
struct SeenSheet {
    QList<SeenPerson> readers;
    QList<SeenPerson> notSeen;
    bool operator==(const SeenSheet&) const = default;
};
// Readers once each by user name (ignoring case; a later entry replaces the earlier one in its
// place); not seen: the other people, in the conversation's order, who are neither readers nor
// the sender nor the signed-in user.
SeenSheet seenSheet(const ChatMessage& message, const ChatConversation& conversation, const QString& me,
                    const ColleagueMap& colleagues);

// How far the times stand revealed, 0..revealWidth.
inline constexpr qreal revealWidth = 56;
// After a drag step of `dx` pixels (rightwards positive): a drag towards the start edge (left
// in left-to-right text, right in right-to-left) reveals more.
qreal revealAfterDrag(qreal offset, qreal dx, bool rightToLeft);

} // namespace kivo::inbox
