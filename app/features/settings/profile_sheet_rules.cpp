/*
 * Collects the numbers of one extension into rows without duplicates, titles them, and filters the
 * edits of the display name. The first occurrence of a number decides its row, so the order of the
 * lines and of their caller IDs matters.
 */
#include "profile_sheet_rules.h"

#include <QSet>

namespace kivo::settings {
namespace {

// A label made only of digits and the signs of a written number says nothing the number does not.
bool worthShowing(const QString& label, const QString& number)
{
    if (label.isEmpty() || label == number)
        return false;
    for (const QChar c : label) {
        // One other character is enough: "Desk 2" is shown, "(021) 555-0" is not.
        if (!c.isDigit() && !c.isSpace() && c != u'+' && c != u'(' && c != u')' && c != u'-')
            return true;
    }
    return false;
}

} // namespace

QList<OwnNumber> numbersOf(const QList<api::PhoneLine>& lines, const api::PhoneLine& line)
{
    // Shared by all matching lines, so a number that two of them carry is listed once.
    QSet<QString> seen;
    QList<OwnNumber> out;
    auto add = [&](const QString& number, const QString& label) {
        if (number.isEmpty() || seen.contains(number))
            return;
        seen.insert(number);
        out.append({std::nullopt, worthShowing(label, number) ? std::optional(label) : std::nullopt, number});
    };
    for (const api::PhoneLine& l : lines) {
        if (l.extension != line.extension)
            continue;
        add(l.number, l.label);
        for (const api::CallerId& id : l.callerIds) {
            QString target;
            // An explicit target wins. Otherwise an ID with a prefix but no label stands for the
            // line's own number, and if that is empty it is listed as a plain number.
            if (id.aliasOf)
                target = *id.aliasOf;
            else if (!id.label && !id.prefix.isEmpty())
                target = l.number;
            if (!target.isEmpty() && !seen.contains(id.number)) {
                seen.insert(id.number);
                out.append({api::CallerId::digits(target), std::nullopt, id.number});
            } else {
                // An alias whose number was already seen also lands here, and add() drops it.
                add(id.number, id.label.value_or(QString()));
            }
        }
    }
    if (out.isEmpty() && !line.extension.isEmpty() && !seen.contains(line.extension))
        out.append({std::nullopt, std::nullopt, line.extension});
    return out;
}

QString ownNumberTitle(const OwnNumber& entry)
{
    if (entry.name)
        return *entry.name;
    return entry.aliasOf ? QStringLiteral("Alias of ") + *entry.aliasOf : QStringLiteral("Phone number");
}

std::optional<QString> nameToSend(const QString& typed, const QString& current)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || name == current)
        return std::nullopt;
    return name;
}

} // namespace kivo::settings
