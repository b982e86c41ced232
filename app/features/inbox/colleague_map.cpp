/*
 * Looks up colleagues by lower-cased user name and derives a person's picture version and presence
 * name. The key is lowered both when the map is built and when it is read, so a map filled in any
 * other way must do the same.
 */
#include "colleague_map.h"

namespace kivo::inbox {

ColleagueMap colleagueMap(const QList<api::Colleague>& people)
{
    ColleagueMap map;
    for (const api::Colleague& c : people)
        map.insert(c.username.toLower(), c);
    return map;
}

std::optional<api::Colleague> colleagueOf(const ColleagueMap& map, const QString& username)
{
    const auto it = map.constFind(username.toLower());
    return it == map.constEnd() ? std::nullopt : std::optional(*it);
}

qint64 photoVersionOf(const QString& username, const QString& me, qint64 myVersion, const ColleagueMap& colleagues)
{
    if (username.isEmpty())
        return 0;
    // The user's own version comes from the caller, even if the directory lists them too.
    if (!me.isEmpty() && username.compare(me, Qt::CaseInsensitive) == 0)
        return myVersion;
    const auto colleague = colleagueOf(colleagues, username);
    return colleague ? colleague->avatarVersion : 0;
}

QString presenceName(api::Presence p)
{
    static const char* const names[] = {"available", "occupied", "busy", "dnd", "ringing", "offline", "unknown"};
    // The enum's value is the index, so this order must follow api::Presence, and a new value
    // needs a name here.
    return QString::fromLatin1(names[int(p)]);
}

} // namespace kivo::inbox
