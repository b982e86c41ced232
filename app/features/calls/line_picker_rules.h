#pragma once
// The "From" pill and its "Call from" sheet: which line and caller ID pairs are offered, which
// one is marked as the active one, what each row and the pill say, and what state the active
// line is in.
#include "core/session/active_line.h"
#include "core/sip/sip_status.h"

#include <QList>
#include <QString>
#include <optional>

namespace kivo::calls {

struct LineChoice {
    api::PhoneLine line;
    std::optional<api::CallerId> callerId;
    bool registered = false;
    bool extra = false; // a further caller ID of the line, not its own entry
};

// Every line's own entry, then each further caller ID once by its number as stored.
QList<LineChoice> lineChoices(const QList<session::LineState>& lines);

// At most one row is marked: the one whose line and caller ID are both the active ones.
// (Comparing only the number would mark two rows when a number is both a line's first caller
// ID and another line's extra one.)
bool isActiveChoice(const LineChoice& choice, const std::optional<session::Sender>& active);
int activeChoiceIndex(const QList<LineChoice>& choices, const std::optional<session::Sender>& active);

// The row of the sheet, in English parts joined by " · ", each translated on its own.
QStringList choiceRowParts(const LineChoice& choice);

enum class PickerLineState { registered, connecting, offline };
PickerLineState activeLineState(const QList<session::LineState>& lines, const std::optional<session::Sender>& active,
    const std::optional<sip::SipStatus>& status);

// Shown only with an active sender and at least two choices.
bool pickerShown(const QList<LineChoice>& choices, const std::optional<session::Sender>& active);

// The pill's text: the sender's number and, with two or more lines, its extension (as parts;
// the second is translated).
QStringList pickerTextParts(const session::Sender& sender, int lineCount);

} // namespace kivo::calls
