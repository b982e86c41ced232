/*
 * Turns epoch seconds and dates into the short labels of chat rows, and picks the separator and
 * colour key for a conversation. Days are compared as calendar dates, not elapsed hours, so a
 * message from 23:59 is "Yesterday" one minute later. The language is read at each call, so a
 * label already returned does not follow a later change.
 */
#include "chat_texts.h"

#include "core/api/json_read.h"
#include "core/l10n/app_language.h"
#include "core/l10n/digits.h"
#include "core/l10n/jalali.h"

#include <array>

namespace kivo::inbox {

namespace {

// Pads to two places with zeros: 7 gives "07", and 12 stays "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QString chatClock(qint64 seconds)
{
    const QTime t = api::json::localTime(seconds).time();
    return l10n::localDigits(twoDigits(t.hour()) + u':' + twoDigits(t.minute()));
}

QString chatDayName(const QDate& day, const QDate& today)
{
    // Positive for past days. A day after today comes out negative and falls through to the dated
    // form.
    const qint64 back = day.daysTo(today);
    if (back == 0)
        return QStringLiteral("Today");
    if (back == 1)
        return QStringLiteral("Yesterday");
    if (l10n::currentLanguage == l10n::AppLanguage::fa) {
        const l10n::JalaliDate j = l10n::toJalali(day);
        return QString::number(j.day) + u' ' + l10n::jalaliMonthName(j.month);
    }
    static const std::array<const char*, 12> months{
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Needs a valid date: month() then runs from 1 to 12, and December reads index 11.
    QString text = QString::number(day.day()) + u' ' + QString::fromLatin1(months[size_t(day.month() - 1)]);
    if (day.year() != today.year())
        text += u' ' + QString::number(day.year());
    return text;
}

QString chatListWhen(qint64 seconds, const QDateTime& now)
{
    const QDate day = api::json::localTime(seconds).date();
    const QDate today = now.toLocalTime().date();
    const qint64 back = day.daysTo(today);
    if (back == 0)
        return chatClock(seconds);
    // Six days is the limit because seven would repeat today's weekday: on a Wednesday, six back
    // is "Thu", but seven back would be "Wed" again. One day back is left to chatDayName, which
    // says "Yesterday".
    if (back >= 2 && back <= 6) {
        static const std::array<const char*, 7> names{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        return QString::fromLatin1(names[size_t(day.dayOfWeek() - 1)]);
    }
    return chatDayName(day, today);
}

QString nameSeparator()
{
    return l10n::currentLanguage == l10n::AppLanguage::fa ? QStringLiteral("، ") : QStringLiteral(", ");
}

QString chatTitle(const ChatConversation& c) { return displayTitle(c, nameSeparator()); }

QString chatAvatarColorKey(const ChatConversation& c) { return c.direct || c.isSms() ? QString() : c.id; }

} // namespace kivo::inbox
