/*
 * Finds the holiday for a calendar day and sends icon pictures to the host. A time is reduced to
 * its local date, that date is tested against the Jalali windows and the Ramadan table, and the
 * match that began last is returned with a key built from its first day. The icon lists and the
 * table are fixed and built on first use; applyAppIcon reads the picture from the app's resources.
 */
#include "app_icons.h"

#include "host_channels.h"
#include "core/l10n/jalali.h"

#include <QFile>
#include <algorithm>

namespace kivo::platform {

namespace {

// The farthest a window's first day can lie before a day inside it (Nowruz: 19 days).
constexpr int kLongestWindow = 45;

// Tests month and day without the year, so a window may cross a month or year end. Nowruz runs
// from 25 Esfand to 13 Farvardin: 18 days, or 19 when Esfand has 30. An unknown id is in no
// window.
bool inJalaliWindow(const QString& id, const QDate& day)
{
    const l10n::JalaliDate j = l10n::toJalali(day);
    if (id == QLatin1String("nowruz"))
        return (j.month == 12 && j.day >= 25) || (j.month == 1 && j.day <= 13);
    if (id == QLatin1String("yalda"))
        return (j.month == 9 && j.day >= 27) || (j.month == 10 && j.day == 1);
    if (id == QLatin1String("mehregan"))
        return j.month == 7 && j.day >= 13 && j.day <= 17;
    return false;
}

// Uses the Gregorian date without zero padding. AppIconManager saves this text and compares it
// whole, so a change of format would make a saved skip stop matching.
QString keyOf(const QString& id, const QDate& first)
{
    return QStringLiteral("%1:%2-%3-%4").arg(id).arg(first.year()).arg(first.month()).arg(first.day());
}

} // namespace

const QList<AppIconChoice>& appIconChoices()
{
    static const QList<AppIconChoice> choices{
        {QStringLiteral("default"), QStringLiteral("Kivo")},
        {QStringLiteral("ursa"), QStringLiteral("Ursa Major")},
        {QStringLiteral("lacquer"), QStringLiteral("Lacquer")},
        {QStringLiteral("winter"), QStringLiteral("Winter")},
        {QStringLiteral("gold"), QStringLiteral("Gold")},
        {QStringLiteral("neon"), QStringLiteral("Neon")},
        {QStringLiteral("paper"), QStringLiteral("Paper")},
        {QStringLiteral("dark"), QStringLiteral("Dark")},
    };
    return choices;
}

const QList<AppIconChoice>& holidayIconChoices()
{
    static const QList<AppIconChoice> choices{
        {QStringLiteral("nowruz"), QStringLiteral("Nowruz")},
        {QStringLiteral("yalda"), QStringLiteral("Yalda")},
        {QStringLiteral("mehregan"), QStringLiteral("Mehregan")},
        {QStringLiteral("ramadan"), QStringLiteral("Ramadan & Eid")},
    };
    return choices;
}

QString appIconLabel(const QString& id)
{
    for (const auto* list : {&appIconChoices(), &holidayIconChoices()})
        for (const AppIconChoice& c : *list)
            if (c.id == id)
                return c.label;
    return QStringLiteral("Kivo");
}

QString appIconAsset(const QString& id) { return QStringLiteral(":/assets/app_icons/%1_mac.png").arg(id); }
QString appIconPickerAsset(const QString& id) { return QStringLiteral(":/assets/app_icons/%1.png").arg(id); }

// Both ends belong to the window. One Gregorian year can hold two starts, as 2030 does on 4
// January and 25 December, which is why a key carries the full first day and not just the year.
const QList<DateWindow>& ramadanWindows()
{
    static const QList<DateWindow> windows{
        {QDate(2026, 2, 17), QDate(2026, 3, 23)},
        {QDate(2027, 2, 7), QDate(2027, 3, 13)},
        {QDate(2028, 1, 27), QDate(2028, 3, 1)},
        {QDate(2029, 1, 15), QDate(2029, 2, 18)},
        {QDate(2030, 1, 4), QDate(2030, 2, 7)},
        {QDate(2030, 12, 25), QDate(2031, 1, 27)},
    };
    return windows;
}

std::optional<Holiday> activeHoliday(const QDate& day)
{
    if (!day.isValid())
        return std::nullopt;
    std::optional<std::pair<QDate, Holiday>> latest;
    auto record = [&](const QDate& first, const QString& id) {
        // Sorting by first day and taking the last: a later start wins, and so does a later
        // record among equal starts.
        if (!latest || first >= latest->first)
            latest = {first, Holiday{id, keyOf(id, first)}};
    };
    for (const QString& id : {QStringLiteral("nowruz"), QStringLiteral("yalda"), QStringLiteral("mehregan")}) {
        if (!inJalaliWindow(id, day))
            continue;
        // Walks back to the window's first day so that each day inside gives the same key: 25
        // March 2026 steps back nine days to 16 March. The count bounds the walk should the test
        // ever keep matching.
        QDate first = day;
        for (int i = 0; i < kLongestWindow && inJalaliWindow(id, first.addDays(-1)); ++i)
            first = first.addDays(-1);
        record(first, id);
    }
    // On 20 March 2026 both windows match; Nowruz, begun on 16 March, beats Ramadan, begun on 17
    // February.
    for (const DateWindow& w : ramadanWindows())
        if (w.first <= day && w.last >= day)
            record(w.first, QStringLiteral("ramadan"));
    if (!latest)
        return std::nullopt;
    return latest->second;
}

std::optional<Holiday> activeHoliday(const QDateTime& when) { return activeHoliday(when.toLocalTime().date()); }

void applyAppIcon(channel::BinaryMessenger* messenger, const QString& id)
{
    const QString channel = QStringLiteral("kivo/app_icon");
    // The app's own icon is asked for by sending "set" with no picture, so no file is read for it.
    if (id == QLatin1String("default")) {
        callHost(messenger, channel, QStringLiteral("set"));
        return;
    }
    QFile picture(appIconAsset(id));
    if (!picture.open(QIODevice::ReadOnly))
        return;
    callHost(messenger, channel, QStringLiteral("set"), picture.readAll());
}

} // namespace kivo::platform
