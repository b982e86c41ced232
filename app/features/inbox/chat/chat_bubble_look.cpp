/*
 * Works out whose name and picture a bubble shows, who has read a message, and how far the times
 * stand revealed. Nothing is kept between calls; each result comes from the arguments alone. The
 * colleague map supplies just the picture versions, and a person without an entry gets 0.
 */
#include "chat_bubble_look.h"

#include <algorithm>

namespace kivo::inbox {

bool groupConversation(const ChatConversation& c)
{
    // The participants leave out the signed-in user, so two of them make three people.
    return !c.direct && !c.isSms() && c.participants.size() >= 2;
}

BubblePerson bubblePerson(const ChatMessageRow& row, bool group, const ColleagueMap& colleagues)
{
    BubblePerson p;
    if (!group || row.mine)
        return p;
    p.slot = true;
    p.name = row.firstOfRun;
    p.avatar = row.lastOfRun;
    // Someone from outside is no colleague: their picture is not looked up.
    if (!row.message.inbound) {
        p.username = row.message.sender;
        if (const auto colleague = colleagueOf(colleagues, p.username))
            p.version = colleague->avatarVersion;
    }
    return p;
}

SeenSheet seenSheet(const ChatMessage& message, const ChatConversation& conversation, const QString& me,
                    const ColleagueMap& colleagues)
{
    SeenSheet sheet;
    QStringList keys;
    for (const SeenBy& s : message.seenBy) {
        const QString key = s.username.toLower();
        const SeenPerson person{s.name, s.username, colleagueOf(colleagues, s.username).value_or(api::Colleague{}).avatarVersion,
                                s.at};
        // Both lists grow together, so one index serves both: for "Ann", "Bob", "ann" the third
        // entry overwrites position 0.
        if (const qsizetype at = keys.indexOf(key); at >= 0) {
            sheet.readers[at] = person;
            continue;
        }
        keys.append(key);
        sheet.readers.append(person);
    }
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    for (const ChatParticipant& p : conversation.participants) {
        if (keys.contains(p.username.toLower()) || same(p.username, message.sender) || same(p.username, me))
            continue;
        sheet.notSeen.append({p.name, p.username, colleagueOf(colleagues, p.username).value_or(api::Colleague{}).avatarVersion, 0});
    }
    return sheet;
}

qreal revealAfterDrag(qreal offset, qreal dx, bool rightToLeft)
{
    // From an offset of 50, a dx of -10 gives 60, held at 56, in left-to-right text, and 40 in
    // right-to-left.
    const qreal towardsStart = rightToLeft ? dx : -dx;
    return std::clamp(offset + towardsStart, qreal(0), revealWidth);
}

} // namespace kivo::inbox
