#pragma once
// Who is signed in and whether the phone is ready, as the account chip, its menu and the Me
// button say it: the status line (the user's presence, overridden by the registration of
// the lines), each line's row in the menu, and the menu's entries and what choosing one does.
#include "core/api/profile.h"
#include "core/sip/sip_status.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kivo::shell {

// The status line under the user's name. `text` is English ("2 of 3 ready" included); the
// view translates it.
struct StatusLine {
    QString text;
    QColor colour;
    bool operator==(const StatusLine&) const = default;
};

// `lines`: the profile's registrable lines, with how many of them are registered.
StatusLine chipStatus(sip::RegistrationStatus registration, int lines, int registered, const QString& presence);
// The Me button's mark: the registration while the user is available, else the presence.
QColor meButtonColour(sip::RegistrationStatus registration, const QString& presence);

// A line's dot in the account menu, and the word after its extension (none when registered).
QColor lineColour(sip::RegistrationStatus registration);
std::optional<QString> lineWord(sip::RegistrationStatus registration);

// Every number the line can call from: its own and its caller IDs', over all the profile's
// lines with the same extension; each once, in first-seen order, empty ones skipped.
QStringList callFromNumbers(const std::optional<api::PhoneProfile>& profile, const api::PhoneLine& line);

// One entry of the account menu.
struct MenuEntry {
    enum class Kind { presence, divider, line, action };
    Kind kind = Kind::action;
    QString value;      // what choosing it does; empty for dividers and lines (they cannot be chosen)
    QString label;      // English for presences and actions; "Ext. <extension>" for a line
    QColor colour;      // the dot of a presence or a line
    bool current = false;
    QString ends;       // the current presence's end text, "" when none
    QString word;       // a line's "Connecting" or "Offline", "" when registered
    QString numbers;    // a line's second row: "" , one number, or the count of them
    int count = 0;      // how many numbers the line calls from
    double height = 0;
};

struct MenuLine {
    api::PhoneLine line;
    sip::RegistrationStatus registration = sip::RegistrationStatus::unregistered;
    QStringList numbers;
};
QList<MenuEntry> accountMenu(const QString& presence, const QString& ends, const QList<MenuLine>& lines);

// What a value the menu closed with asks for.
struct MenuChoice {
    enum class Kind { none, applyStatus, statusSheet, account, settings };
    Kind kind = Kind::none;
    QString code; // the presence to apply
};
MenuChoice menuChoice(const QString& value);

} // namespace kivo::shell
