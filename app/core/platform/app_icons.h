#pragma once
// The application's icons: eight the user may choose and four festive ones that Kivo shows by
// itself on a few holidays (three Persian festivals by the Jalali calendar, and Ramadan by a
// table of dates), and the bridge that asks the host to show one.
#include "core/channel/binary_messenger.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kivo::platform {

struct AppIconChoice {
    QString id;
    QString label; // English; shown through tr
};

const QList<AppIconChoice>& appIconChoices();
const QList<AppIconChoice>& holidayIconChoices();
// The label of the icon with this id among both lists; "Kivo" for any other id.
QString appIconLabel(const QString& id);

// The resource paths of an icon's pictures: the one the host shows, and the settings' picker's.
QString appIconAsset(const QString& id);
QString appIconPickerAsset(const QString& id);

// One occurrence of a holiday: its icon id and a key naming this year's window
// ("nowruz:2026-3-16": the id and the first day of the window), so a holiday skipped once
// comes back the next time.
struct Holiday {
    QString id;
    QString key;
    bool operator==(const Holiday&) const = default;
};

struct DateWindow {
    QDate first;
    QDate last;
};
// The Ramadan windows known to this version; outside them there is no Ramadan icon.
const QList<DateWindow>& ramadanWindows();

// The holiday in force on the local calendar day of `when`; when two windows overlap, the one
// that began later.
std::optional<Holiday> activeHoliday(const QDate& day);
std::optional<Holiday> activeHoliday(const QDateTime& when);

// Asks the host to show the icon: "default" brings back Kivo's own icon, any other id sends its
// picture. Never fails: a missing picture or a host that does not answer is passed over.
void applyAppIcon(channel::BinaryMessenger* messenger, const QString& id);

} // namespace kivo::platform
