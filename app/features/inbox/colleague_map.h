#pragma once
// The colleagues of the directory by user name, and the picture version shown for a person:
// what the chat screen's header, bubbles and sheets and the voice cards' listener faces take
// from the directory. User names compare ignoring case.
#include "core/api/directory_models.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kivo::inbox {

// Lower-cased user name -> colleague; a later entry of the same name replaces an earlier one.
using ColleagueMap = QHash<QString, api::Colleague>;
ColleagueMap colleagueMap(const QList<api::Colleague>& people);
std::optional<api::Colleague> colleagueOf(const ColleagueMap& map, const QString& username);

// The signed-in user's own picture version when `username` is theirs, else the colleague's,
// else 0 (no picture is asked for).
qint64 photoVersionOf(const QString& username, const QString& me, qint64 myVersion, const ColleagueMap& colleagues);

// The server's name of a presence ("available", ..., "unknown"), as the kit's avatar takes it.
QString presenceName(api::Presence presence);

} // namespace kivo::inbox
