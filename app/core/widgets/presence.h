#pragma once
// A person's presence as every view shows it: one row per presence with the server's name,
// the English word, the colour of its mark and whether it counts as available. The directory,
// the avatars, the chats, the search and the user's own status all read this one table.
#include <QColor>
#include <QString>

namespace kivo::widgets {

// In the order of the server models' presence (api::Presence), which views convert from by
// its number.
enum class Presence { available, occupied, busy, dnd, ringing, offline, unknown };

// The server's name: "available", "occupied", "busy", "dnd", "ringing", "offline", "unknown".
QString presenceName(Presence presence);
// The presence of a name as the server writes it; unknown for anything else.
Presence presenceFromName(const QString& name);

// English, for tr: "Available", "On a call", "Busy", "Do not disturb", "Ringing", "Offline";
// "" for unknown.
QString presenceWord(Presence presence);
// Green available; orange on a call, busy or ringing (reachable, not free); red do not
// disturb; grey offline or unknown.
QColor presenceColor(Presence presence);
// Only an available person is free to take a call: the "Available" filters keep no one else.
bool isAvailable(Presence presence);

// The user's own status code (available, busy, dnd, invisible) as colleagues see it, so the
// status wears the colour they see; an unknown code reads as available.
Presence statusPresence(const QString& code);

} // namespace kivo::widgets
