/*
 * Holds the rules that turn registration and presence into the texts, colours and menu entries of
 * the account area. The functions keep no state and work from their arguments and the presence
 * tables. accountMenu() writes a value into each entry that can be chosen, and menuChoice() reads
 * the same values back, so the two must change together.
 */
#include "account_status.h"

#include "presence.h"

namespace kivo::shell {

namespace {
const QColor kGreen(0xFF34C759u);
const QColor kOrange(0xFFFF9F0Au);
const QColor kRed(0xFFFF3B30u);
const QColor kGrey(0xFF8E8E93u);
const QString kAvailable = QStringLiteral("available");
} // namespace

StatusLine chipStatus(sip::RegistrationStatus registration, int lines, int registered, const QString& presence)
{
    using R = sip::RegistrationStatus;
    switch (registration) {
    // With 3 lines of which 2 are registered this gives "2 of 3 ready" in orange. A single line
    // skips the count, and with all lines registered the presence is shown.
    case R::registered:
        // Registered overall while some lines are not: the user should know calls on those fail.
        if (lines > 1 && registered < lines)
            return {QStringLiteral("%1 of %2 ready").arg(registered).arg(lines), kOrange};
        return {statusLabel(presence), statusColor(presence)};
    case R::registering:
        return {QStringLiteral("Connecting"), kOrange};
    case R::failed:
        return {QStringLiteral("Offline"), kRed};
    case R::unregistered:
        break;
    }
    return {QStringLiteral("Offline"), kGrey};
}

QColor meButtonColour(sip::RegistrationStatus registration, const QString& presence)
{
    using R = sip::RegistrationStatus;
    // A presence other than available wins over the registration, even while the phone is offline.
    // An empty presence counts as available.
    if (presence != kAvailable && !presence.isEmpty())
        return statusColor(presence);
    if (registration == R::registered)
        return kGreen;
    // A failed registration is grey here, whereas chipStatus() and lineColour() show it in red.
    return registration == R::registering ? kOrange : kGrey;
}

QColor lineColour(sip::RegistrationStatus registration)
{
    using R = sip::RegistrationStatus;
    switch (registration) {
    case R::registered:
        return kGreen;
    case R::registering:
        return kOrange;
    case R::failed:
        return kRed;
    case R::unregistered:
        break;
    }
    return kGrey;
}

std::optional<QString> lineWord(sip::RegistrationStatus registration)
{
    using R = sip::RegistrationStatus;
    if (registration == R::registered)
        return std::nullopt;
    // Failed and unregistered share one word; only the colour from lineColour() tells them apart.
    return registration == R::registering ? QStringLiteral("Connecting") : QStringLiteral("Offline");
}

QStringList callFromNumbers(const std::optional<api::PhoneProfile>& profile, const api::PhoneLine& line)
{
    QList<api::PhoneLine> same;
    if (profile) {
        for (const api::PhoneLine& l : profile->lines) {
            // One extension may appear on several profile lines, and their numbers are pooled. If
            // no line of the profile matches, the result is empty, since `line` itself is used
            // only when there is no profile.
            if (l.extension == line.extension)
                same.append(l);
        }
    } else {
        same.append(line);
    }
    QStringList numbers;
    auto add = [&numbers](const QString& n) {
        // A line with number A and caller IDs A and B yields A, B: the repeated A is dropped and
        // the line's own number stays first.
        if (!n.isEmpty() && !numbers.contains(n))
            numbers.append(n);
    };
    for (const api::PhoneLine& l : same) {
        add(l.number);
        for (const api::CallerId& c : l.callerIds)
            add(c.number);
    }
    return numbers;
}

QList<MenuEntry> accountMenu(const QString& presence, const QString& ends, const QList<MenuLine>& lines)
{
    using K = MenuEntry::Kind;
    QList<MenuEntry> entries;
    // An empty presence marks the available entry as current. A code that is not among the choices
    // marks none, so the sheet entry is then absent.
    const QString current = presence.isEmpty() ? kAvailable : presence;
    for (const StatusChoice& c : statusChoices()) {
        MenuEntry e;
        e.kind = K::presence;
        e.label = c.label;
        e.colour = c.colour;
        e.height = 40;
        e.current = c.code == current;
        // Choosing the presence the user already has opens the sheet that sets its time limit.
        e.value = e.current ? QStringLiteral("status-sheet") : QStringLiteral("status:") + c.code;
        if (e.current)
            e.ends = ends;
        entries.append(e);
    }
    // The fields are given by position in MenuEntry's order, ending with count 0 and height 16; a
    // field inserted into the struct shifts these values.
    entries.append(MenuEntry{K::divider, {}, {}, {}, false, {}, {}, {}, 0, 16});
    for (const MenuLine& l : lines) {
        MenuEntry e;
        e.kind = K::line;
        e.label = QStringLiteral("Ext. ") + l.line.extension;
        e.colour = lineColour(l.registration);
        e.word = lineWord(l.registration).value_or(QString());
        e.count = int(l.numbers.size());
        // The number itself is kept only when it is the sole one; for more, the count is enough
        // for the view's text.
        if (e.count == 1)
            e.numbers = l.numbers.first();
        e.height = 44;
        entries.append(e);
    }
    entries.append(MenuEntry{K::divider, {}, {}, {}, false, {}, {}, {}, 0, 16});
    entries.append(MenuEntry{K::action, QStringLiteral("account"), QStringLiteral("Account"), {}, false, {}, {}, {}, 0, 48});
    entries.append(MenuEntry{K::action, QStringLiteral("settings"), QStringLiteral("Settings"), {}, false, {}, {}, {}, 0, 48});
    return entries;
}

MenuChoice menuChoice(const QString& value)
{
    using K = MenuChoice::Kind;
    static const QString statusPrefix = QStringLiteral("status:");
    // "status:dnd" becomes applyStatus with code "dnd". "status-sheet" has a hyphen where the
    // prefix has its colon, so it falls through to the next test.
    if (value.startsWith(statusPrefix))
        return {K::applyStatus, value.mid(statusPrefix.size())};
    if (value == QLatin1String("status-sheet"))
        return {K::statusSheet, {}};
    if (value == QLatin1String("account"))
        return {K::account, {}};
    if (value == QLatin1String("settings"))
        return {K::settings, {}};
    // The default kind is none, which covers an empty value and unknown ones.
    return {};
}

} // namespace kivo::shell
