/*
 * Holds the name, word, colour and availability of each presence in one table and answers lookups
 * from it. rowOf() finds a row by the enum's number, so the rows must stand in the enum's order,
 * while presenceFromName() compares names. statusPresence() works without the table and maps a
 * status code to a presence.
 */
#include "presence.h"

#include <iterator>

namespace kivo::widgets {

namespace {

struct Row {
    Presence presence;
    const char* name;
    // Empty for unknown, which presenceText() turns into an empty line.
    const char* word;
    QRgb colour;
    bool available;
};

constexpr QRgb green = 0xFF34C759;
constexpr QRgb orange = 0xFFFF9F0A;
constexpr QRgb red = 0xFFFF3B30;
constexpr QRgb grey = 0xFF8E8E93;

// In the enum's order.
constexpr Row rows[] = {
    {Presence::available, "available", "Available", green, true},
    {Presence::occupied, "occupied", "On a call", orange, false},
    {Presence::busy, "busy", "Busy", orange, false},
    {Presence::dnd, "dnd", "Do not disturb", red, false},
    {Presence::ringing, "ringing", "Ringing", orange, false},
    {Presence::offline, "offline", "Offline", grey, false},
    {Presence::unknown, "unknown", "", grey, false},
};
// Stops the build when a row is missing or extra; it does not check the order.
static_assert(std::size(rows) == int(Presence::unknown) + 1);

const Row& rowOf(Presence presence)
{
    const int i = int(presence);
    // A number outside the table, such as 9, gets the unknown row instead of reading past the end.
    return i >= 0 && i < int(std::size(rows)) ? rows[i] : rows[int(Presence::unknown)];
}

} // namespace

QString presenceName(Presence presence) { return QString::fromLatin1(rowOf(presence).name); }

Presence presenceFromName(const QString& name)
{
    for (const Row& r : rows) {
        // The match is exact and case counts: "Busy" gives unknown.
        if (name == QLatin1String(r.name))
            return r.presence;
    }
    return Presence::unknown;
}

QString presenceWord(Presence presence) { return QString::fromLatin1(rowOf(presence).word); }

QColor presenceColor(Presence presence) { return QColor::fromRgba(rowOf(presence).colour); }

bool isAvailable(Presence presence) { return rowOf(presence).available; }

Presence statusPresence(const QString& code)
{
    if (code == QLatin1String("busy"))
        return Presence::busy;
    if (code == QLatin1String("dnd"))
        return Presence::dnd;
    // Shares the word and colour of offline, so the two look the same.
    if (code == QLatin1String("invisible"))
        return Presence::offline;
    return Presence::available;
}

} // namespace kivo::widgets
