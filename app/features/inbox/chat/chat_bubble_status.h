#pragma once
// The status line under the user's newest message: the server's delivery word first, then who
// has read it.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace kivo::inbox {

struct BubbleStatusInput {
    QString delivery;         // the server's delivery word, "" when it gave none
    QList<qint64> readTimes;  // when each reader read it, in the server's order; 0 when unknown
    bool direct = false;      // a one-to-one conversation
    int otherParticipants = 0;
};

struct BubbleStatus {
    QString text;          // shown as it is (translated, digits localised); empty: no line
    bool opensSeen = false; // a tap opens the readers' sheet
    bool operator==(const BubbleStatus&) const = default;
};

BubbleStatus bubbleStatus(const BubbleStatusInput& input);

} // namespace kivo::inbox
