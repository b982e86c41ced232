/*
 * Plain functions over the lists and strings passed in, with no state and no clock of their own.
 */
#include "missed_calls.h"

#include "core/data/number_key.h"
#include "core/l10n/translation.h"

namespace kivo::call_ui {

bool colleagueAnswered(const QList<api::CallRecord>& page, const QString& remoteNumber, const QDateTime& now)
{
    const QString key = data::numberKey(remoteNumber);
    if (key.isEmpty())
        return false;
    // The bound is exclusive: with now at 12:00:00, a record started at 11:58:00 is too old and
    // one from 11:58:01 counts.
    const QDateTime since = now.addSecs(-120);
    for (const api::CallRecord& r : page) {
        if (r.direction == api::CallRecordDirection::inbound && r.answeredByName && r.startedAt > since
            && data::numberKey(r.number) == key)
            return true;
    }
    return false;
}

QString missedCallerName(const QList<api::Colleague>& people, const QString& remoteNumber, const QString& callName)
{
    for (const api::Colleague& c : people)
        if (c.extension == remoteNumber)
            return c.displayName;
    return callName;
}

QString missedCallBody(const QString& name, const QString& number)
{
    // Case is ignored: "Anna" with "anna" gives just "Anna", while "Anna" with "204" gives both
    // parts.
    if (name.toLower() == number.toLower())
        return name;
    return name + l10n::partsSeparator + number;
}

} // namespace kivo::call_ui
