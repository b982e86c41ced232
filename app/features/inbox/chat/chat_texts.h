#pragma once
// The time labels of chat rows and bubbles, and a conversation's title in the interface
// language. Words come back in English (shown through tr by the views), except the Persian
// month names; only chatClock localises its digits itself.
#include "chat_data.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kivo::inbox {

// "09:05" on the 24-hour clock, digits localised.
QString chatClock(qint64 seconds);
// "Today", "Yesterday", else the day and the month ("20 Dec", with the year when it is not this
// year's; in Persian the Jalali day and month, never a year).
QString chatDayName(const QDate& day, const QDate& today);
// The time of a conversation row: the clock today, the weekday 2 to 6 days back, else chatDayName.
QString chatListWhen(qint64 seconds, const QDateTime& now);

// The list separator of the interface language: "، " in Persian, ", " in English.
QString nameSeparator();
// displayTitle with the interface language's separator.
QString chatTitle(const ChatConversation& c);
// What a conversation's picture takes its colours from: a group's id, since its title may be
// its people's names joined as the language joins them; "" (the title) for the others, whose
// picture is the colleague's or the number's.
QString chatAvatarColorKey(const ChatConversation& c);

} // namespace kivo::inbox
