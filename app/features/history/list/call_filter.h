#pragma once
// Which loaded calls the Calls list holds: the kind filter, one of the user's own numbers, and
// a typed text. Every call's key, digits, lower-case name and local day are worked out once
// per rebuild (prepareCalls); the filter, its menu's counts and the grouping only compare.
#include "core/api/call_record.h"
#include "core/api/profile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::history {

// In the menu's order.
enum class CallFilter { all, missed, incoming, outgoing, recorded };
inline constexpr CallFilter allCallFilters[] = {CallFilter::all, CallFilter::missed, CallFilter::incoming,
    CallFilter::outgoing, CallFilter::recorded};
// English; translated where shown.
QString callFilterLabel(CallFilter filter);

// One of the user's numbers the list can be narrowed to; a line without caller IDs is one
// choice without a number.
struct NumberChoice {
    int lineId = 0;
    std::optional<QString> number;
    QString label;

    // "<line id>|<number>"; a choice without number ends in "|". The empty key is all numbers.
    QString key() const;
    bool operator==(const NumberChoice&) const = default;
};

// Each caller ID once (a number on two lines belongs to the first), else the line itself.
QList<NumberChoice> numberChoices(const std::optional<api::PhoneProfile>& profile);
// The choice with that key; none for the empty key or a key no choice has.
std::optional<NumberChoice> choiceWithKey(const QList<NumberChoice>& choices, const QString& key);

// The second line of a number's option in the filter menu: "Default", the caller ID's own
// label, "Alias of <digits>" or "Extra number", and the line's extension when the choices span
// lines. `tr` translates the product's words, never the label.
QString choiceRole(const std::optional<api::PhoneProfile>& profile, const QList<NumberChoice>& choices,
    const NumberChoice& choice, const std::function<QString(const QString&)>& tr);

// Whether the call came in on, or went out from, the chosen number.
bool callOnNumber(const api::CallRecord& call, const std::optional<api::PhoneProfile>& profile,
    const NumberChoice& choice);

// A loaded call with what the list compares, worked out once per rebuild.
struct PreparedCall {
    api::CallRecord call;
    QString key;        // numberKey of the number; empty: no party
    QString digits;     // the number's Latin digits
    QString lowerName;  // the names' name, else the origin name, lower case; may be empty
    QString lowerNumber;
    QDate day;          // the local calendar date of the start
};

using NameOf = std::function<std::optional<QString>(const QString& number)>;
QList<PreparedCall> prepareCalls(const QList<api::CallRecord>& calls, const NameOf& nameOf);

struct CallQuery {
    CallFilter filter = CallFilter::all;
    std::optional<NumberChoice> number;
    QString text;
};

// The positions in `calls` of those that pass, in order.
QList<qsizetype> filterCalls(const QList<PreparedCall>& calls, const CallQuery& query,
    const std::optional<api::PhoneProfile>& profile);
qsizetype countCalls(const QList<PreparedCall>& calls, const CallQuery& query,
    const std::optional<api::PhoneProfile>& profile);

// The colour row (of the line tags' palette) that marks a number in the filter menu: its line
// tag's by its number, else by its line; none without a tag (the outline colour stands in).
std::optional<int> numberColorIndex(const std::optional<api::PhoneProfile>& profile, const NumberChoice& choice);

// One segment of the filter menu's share bar: a number's calls of the chosen kind, drawn in its
// colour, faded while another number is chosen.
struct NumberShare {
    qsizetype count = 0;
    std::optional<int> colorIndex;
    bool faded = false;
    bool operator==(const NumberShare&) const = default;
};
// The share bar: a segment for each number with calls of the kind, in the choices' order; none
// with fewer than two numbers or without any such call.
QList<NumberShare> numberShares(const QList<PreparedCall>& calls, CallFilter filter, const QString& chosenKey,
    const std::optional<api::PhoneProfile>& profile);

} // namespace kivo::history
