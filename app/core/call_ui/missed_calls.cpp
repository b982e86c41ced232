#include "missed_calls.h"

#include "core/l10n/translation.h"

namespace kivo::call_ui {

QString lastTenDigits(const QString& number)
{
    QString digits;
    for (QChar c : number)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits.size() > 10 ? digits.right(10) : digits;
}

bool colleagueAnswered(const QList<api::CallRecord>& page, const QString& remoteNumber, const QDateTime& now)
{
    const QString key = lastTenDigits(remoteNumber);
    const QDateTime since = now.addSecs(-120);
    for (const api::CallRecord& r : page) {
        if (r.direction == api::CallRecordDirection::inbound && r.answeredByName && r.startedAt > since
            && lastTenDigits(r.number) == key)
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
    if (name.toLower() == number.toLower())
        return name;
    return name + l10n::partsSeparator + number;
}

} // namespace kivo::call_ui
