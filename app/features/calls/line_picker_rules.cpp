/*
 * Turns the lines and the active sender into the rows of the sheet, the mark on one of them, the
 * pill's text and a line state. lineChoices() builds the rows, and the other functions rely on its
 * promise that a row flagged as extra carries a caller ID. The functions keep no state, so the
 * same input gives the same rows and the same indexes.
 */
#include "line_picker_rules.h"

namespace kivo::calls {

namespace {

QString extensionText(const api::PhoneLine& line) { return QStringLiteral("Ext. ") + line.extension; }

std::optional<QString> firstCallerNumber(const api::PhoneLine& line)
{
    if (line.callerIds.isEmpty())
        return std::nullopt;
    return line.callerIds.first().number;
}

} // namespace

// Own entries and extras are gathered apart so that the extras end up last. Line A with numbers 1
// and 2 and line B with 3 and 2 give A/1, B/3, A/2.
QList<LineChoice> lineChoices(const QList<session::LineState>& lines)
{
    QList<LineChoice> entries;
    QList<LineChoice> extras;
    QStringList extraNumbers;
    for (const session::LineState& s : lines) {
        std::optional<api::CallerId> first;
        if (!s.line.callerIds.isEmpty())
            first = s.line.callerIds.first();
        entries.append(LineChoice{s.line, first, s.registered, false});
        for (qsizetype i = 1; i < s.line.callerIds.size(); ++i) {
            const api::CallerId& c = s.line.callerIds[i];
            // Compared with earlier extras only: a number that is another line's first caller ID
            // still gets its extra row here.
            if (extraNumbers.contains(c.number))
                continue;
            extraNumbers.append(c.number);
            extras.append(LineChoice{s.line, c, s.registered, true});
        }
    }
    return entries + extras;
}

bool isActiveChoice(const LineChoice& choice, const std::optional<session::Sender>& active)
{
    if (!active || active->line.id != choice.line.id)
        return false;
    // An extra row needs its exact number to be chosen. A line's own entry is also the active one
    // when the sender names no caller ID.
    if (choice.extra)
        return active->callerId && choice.callerId && active->callerId->number == choice.callerId->number;
    return !active->callerId || active->callerId->number == firstCallerNumber(choice.line);
}

int activeChoiceIndex(const QList<LineChoice>& choices, const std::optional<session::Sender>& active)
{
    for (int i = 0; i < choices.size(); ++i) {
        if (isActiveChoice(choices[i], active))
            return i;
    }
    return -1;
}

// For extension 101 an own entry reads number, "Ext. 101"; an extra labelled Sales reads number,
// "Sales", "Ext. 101". An alias names the number it stands for in place of the extension.
QStringList choiceRowParts(const LineChoice& choice)
{
    const api::PhoneLine& line = choice.line;
    QStringList parts;
    parts << (choice.callerId ? choice.callerId->number : line.shown());
    if (!choice.extra) {
        parts << extensionText(line);
    } else {
        const api::CallerId& c = *choice.callerId;
        if (!c.aliasOf && c.label && !c.label->isEmpty()) {
            // A label that only repeats the number is left out, or the row would show it twice.
            if (*c.label == c.number)
                parts << extensionText(line);
            else
                parts << *c.label << extensionText(line);
        } else {
            // An extra with neither a usable label nor an alias target also comes here and names
            // the line's first number.
            parts << QStringLiteral("Alias of ") + c.aliasOf.value_or(firstCallerNumber(line).value_or(QString()));
        }
    }
    if (!choice.registered)
        parts << QStringLiteral("Offline");
    return parts;
}

PickerLineState activeLineState(const QList<session::LineState>& lines, const std::optional<session::Sender>& active,
    const std::optional<sip::SipStatus>& status)
{
    bool registered = false;
    // -1 stands for no active sender.
    const int id = active ? active->line.id : -1;
    for (const session::LineState& s : lines) {
        if (s.line.id == id && s.registered)
            registered = true;
    }
    if (registered)
        return PickerLineState::registered;
    sip::RegistrationStatus lineStatus = sip::RegistrationStatus::registering;
    // A line with no status of its own takes the overall registration.
    if (status)
        lineStatus = status->lines.value(id, status->registration);
    // Anything short of a failure counts as connecting, even a registered status that the list of
    // lines does not show yet.
    return lineStatus == sip::RegistrationStatus::failed ? PickerLineState::offline : PickerLineState::connecting;
}

bool pickerShown(const QList<LineChoice>& choices, const std::optional<session::Sender>& active)
{
    return active && choices.size() >= 2;
}

QStringList pickerTextParts(const session::Sender& sender, int lineCount)
{
    QStringList parts{sender.shown()};
    if (lineCount >= 2)
        parts << extensionText(sender.line);
    return parts;
}

} // namespace kivo::calls
