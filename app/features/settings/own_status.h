#pragma once
// The user's own presence status as the settings show and change it: the table of the four
// statuses, the end texts, the sheet's duration chips and what a toggle sends, and
// applyStatus, the one way to change the status. The status itself is read by the shared
// ownStatusProvider (core/data), which this only invalidates.
#include "core/api/endpoint_results.h"
#include "core/state/container.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::settings {

struct StatusRow {
    QString code;
    QString label;       // English; shown through tr
    QString description; // English
    QColor colour;
    QString icon;        // the file name of its glyph in the module's icons
};
// available, busy, dnd, invisible.
const QList<StatusRow>& statusTable();
// The row of `code`, the "available" row for a code outside the table.
const StatusRow& statusRow(const QString& code);
QString statusLabel(const QString& code);
QColor statusColor(const QString& code);

struct StatusChoice {
    QString code;
    QString label;
    QColor colour;
};
QList<StatusChoice> statusChoices();

// The end of the status as the user reads it, translated with local digits: "14:30" today,
// "tomorrow 08:00" the next day, the date and time any later (or earlier) day. None when the
// status is "available" or has no end.
std::optional<QString> statusEnds(const api::OwnStatus& status, const QDateTime& now);
// The line under the label: the description, or "Until" and the end text; translated.
QString statusLine(const api::OwnStatus& status, const QDateTime& now);

// The minutes left of the status, rounded up, between 1 and 1,048,576; 0 without an end.
int remainingMinutes(const api::OwnStatus& status, const QDateTime& now);
// The minutes a toggle of `code` sends: the remaining minutes carry over, "available" sends 0.
int toggleMinutes(const QString& code, const api::OwnStatus& current, const QDateTime& now);

// A duration chip of the sheet; `minutes` -1 means until 08:00 tomorrow.
struct StatusChip {
    QString label; // English
    int minutes = 0;
    bool selected = false;
    bool operator==(const StatusChip&) const = default;
};
// None for "available"; "Until I change it" only for a status that is not time-limited.
QList<StatusChip> statusChips(const api::OwnStatus& current);

// What applyStatus sends: minutes -1 become the minutes until 08:00 tomorrow, and a
// time-limited status without minutes gets 60.
int minutesToSend(const QString& code, int minutes, const QDateTime& now);

// Sends the status and reads it back; `done` gets "" or the failure's message (the status
// shown stays as it was). Signed out it completes with "" and sends nothing.
void applyStatus(state::Container& container, const QString& code, int minutes, std::function<void(QString)> done);

} // namespace kivo::settings
