#pragma once
// The rules of missed-call notifications that need no engine: whether a colleague answered the
// call in the user's place, and the notification's text.
#include "core/api/call_record.h"
#include "core/api/directory_models.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo::call_ui {

// Whether the history page shows the call as answered by a colleague: an inbound record with a
// colleague's answer, started within the last 120 s, from the same party (by data::numberKey; a
// number without digits is no party and matches nothing).
bool colleagueAnswered(const QList<api::CallRecord>& page, const QString& remoteNumber, const QDateTime& now);

// The name to show: the directory's name of the colleague with that extension, else the call's
// own name (its number when it has none).
QString missedCallerName(const QList<api::Colleague>& people, const QString& remoteNumber, const QString& callName);

// The name, and " · " with the number when the name is not just the number.
QString missedCallBody(const QString& name, const QString& number);

} // namespace kivo::call_ui
