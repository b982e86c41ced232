/*
 * Decides which loaded calls pass the kind filter, the chosen number and the typed text, and what
 * the filter menu shows for each number. prepareCalls derives the compared fields first;
 * filterCalls and countCalls then share eachPassing, so a count equals the length of the filtered
 * list for the same query. On the number side, numberChoices lists the options, choiceWithKey
 * turns a key back into one, callOnNumber ties a call to one, and numberShares joins counts,
 * colours and the chosen key.
 */
#include "call_filter.h"

#include "core/recording/recording_rules.h"
#include "core/session/active_line.h"
#include "features/calls/line_tags.h"
#include "core/data/number_key.h"

#include <QSet>

namespace kivo::history {

namespace {

QString latinDigits(const QString& text)
{
    data::DigitBuffer digits;
    data::foldedDigits(text, digits);
    // Copies the digits out, as the buffer ends with this function.
    return QString(digits.constData(), digits.size());
}

bool passesKind(const api::CallRecord& call, CallFilter filter)
{
    switch (filter) {
    case CallFilter::all:
        return true;
    case CallFilter::missed:
        return call.isMissed();
    case CallFilter::incoming:
        return call.direction == api::CallRecordDirection::inbound;
    case CallFilter::outgoing:
        return call.direction == api::CallRecordDirection::outbound;
    case CallFilter::recorded:
        return recording::hasPlayableRecording(call);
    }
    // Reached just for a value outside the enum. Without a default case, a compiler can warn when
    // a new filter is not handled above.
    return false;
}

// The text part, prepared once per query.
struct Text {
    QString lower;
    QString digits;
};

bool passesText(const PreparedCall& c, const Text& text)
{
    if (text.lower.isEmpty())
        return true;
    if (c.lowerName.contains(text.lower))
        return true;
    // An empty string is contained in any string, so without the first test a text of letters
    // alone would pass each call here.
    if (!text.digits.isEmpty() && c.digits.contains(text.digits))
        return true;
    return c.lowerNumber.contains(text.lower);
}

template <typename Visit>
void eachPassing(const QList<PreparedCall>& calls, const CallQuery& query,
    const std::optional<api::PhoneProfile>& profile, Visit visit)
{
    // Lower-cased once, because the prepared fields are lower case and contains compares
    // case-sensitively. A text of spaces trims to empty and passes everything.
    const QString lower = query.text.trimmed().toLower();
    const Text text{lower, latinDigits(lower)};
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const PreparedCall& c = calls[i];
        if (query.number && !callOnNumber(c.call, profile, *query.number))
            continue;
        if (passesKind(c.call, query.filter) && passesText(c, text))
            visit(i);
    }
}

// Local calendar days of times that mostly fall on the day of the one before: converting each
// time to local time is the costliest step of a rebuild, so a day's bounds are found once.
class LocalDays {
public:
    QDate dayOf(const QDateTime& time)
    {
        // A local time (as the server's times are read) already holds its day; asking one for
        // its instant would ask the C library for the zone again, at a file check each time.
        if (time.timeSpec() == Qt::LocalTime)
            return time.date();
        const qint64 ms = time.toMSecsSinceEpoch();
        // The range is half open: midnight itself belongs to the next day. The isValid test covers
        // the first call, when no day has been found yet.
        if (m_day.isValid() && ms >= m_from && ms < m_to)
            return m_day;
        m_day = time.toLocalTime().date();
        m_from = QDateTime(m_day, QTime(0, 0)).toMSecsSinceEpoch();
        // Taken from the next local midnight rather than 24 hours on, so a day of 23 or 25 hours
        // at a clock change keeps its true bounds.
        m_to = QDateTime(m_day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
        return m_day;
    }

private:
    QDate m_day;
    qint64 m_from = 0;
    qint64 m_to = 0;
};

} // namespace

QString callFilterLabel(CallFilter filter)
{
    switch (filter) {
    case CallFilter::all:
        return QStringLiteral("All");
    case CallFilter::missed:
        return QStringLiteral("Missed");
    case CallFilter::incoming:
        return QStringLiteral("Incoming");
    case CallFilter::outgoing:
        return QStringLiteral("Outgoing");
    case CallFilter::recorded:
        return QStringLiteral("Recorded");
    }
    return {};
}

QString NumberChoice::key() const
{
    return QString::number(lineId) + u'|' + number.value_or(QString());
}

QList<NumberChoice> numberChoices(const std::optional<api::PhoneProfile>& profile)
{
    QList<NumberChoice> out;
    if (!profile)
        return out;
    QSet<QString> offered;
    for (const api::PhoneLine& line : profile->lines) {
        if (line.callerIds.isEmpty()) {
            // Labelled by the line's number, or by its extension when that is empty. It does not
            // enter the offered set, so it hides no caller ID.
            out.append(NumberChoice{line.id, std::nullopt, line.number.isEmpty() ? line.extension : line.number});
            continue;
        }
        for (const api::CallerId& c : line.callerIds) {
            if (offered.contains(c.number))
                continue;
            offered.insert(c.number);
            out.append(NumberChoice{line.id, c.number, c.number});
        }
    }
    return out;
}

std::optional<NumberChoice> choiceWithKey(const QList<NumberChoice>& choices, const QString& key)
{
    // Each key holds a "|", so an empty one could match no choice anyway.
    if (key.isEmpty())
        return std::nullopt;
    for (const NumberChoice& c : choices) {
        if (c.key() == key)
            return c;
    }
    return std::nullopt;
}

QString choiceRole(const std::optional<api::PhoneProfile>& profile, const QList<NumberChoice>& choices,
    const NumberChoice& choice, const std::function<QString(const QString&)>& tr)
{
    const api::PhoneLine* line = nullptr;
    if (profile) {
        for (const api::PhoneLine& l : profile->lines) {
            if (l.id == choice.lineId) {
                line = &l;
                break;
            }
        }
    }
    // Stays -1 when the line or number is not found; 0 is the line's first caller ID. Both read as
    // "Default" below, and a value above 0 implies that line is set.
    qsizetype at = -1;
    if (line && choice.number) {
        for (qsizetype i = 0; i < line->callerIds.size() && at < 0; ++i) {
            if (line->callerIds[i].number == *choice.number)
                at = i;
        }
    }
    QString role;
    if (at <= 0) {
        role = tr(QStringLiteral("Default"));
    } else {
        const api::CallerId& c = line->callerIds[at];
        if (c.aliasOf)
            role = tr(QStringLiteral("Alias of %1").arg(api::CallerId::digits(*c.aliasOf)));
        else if (!c.label || c.label->isEmpty() || *c.label == c.number)
            role = tr(QStringLiteral("Extra number"));
        else
            role = *c.label;
    }
    // Counts distinct lines, not choices: two caller IDs on one line give 1, and no extension is
    // added.
    QSet<int> lines;
    for (const NumberChoice& c : choices)
        lines.insert(c.lineId);
    if (lines.size() >= 2 && line)
        role += QStringLiteral(" · ") + tr(QStringLiteral("Ext. ") + line->extension);
    return role;
}

bool callOnNumber(const api::CallRecord& call, const std::optional<api::PhoneProfile>& profile,
    const NumberChoice& choice)
{
    // When both numbers are known, their digits alone decide, so a difference in formatting does
    // not matter and the sender lookup is not tried.
    if (call.ourNumber && choice.number)
        return api::CallerId::digits(*call.ourNumber) == api::CallerId::digits(*choice.number);
    const auto sender
        = session::senderFor(profile, call.myExtension.value_or(QString()), call.serviceCode, call.inboundDid);
    if (!sender)
        return false;
    // The sender's caller ID is known, so its number must equal the chosen one; a choice without a
    // number fails.
    if (sender->first)
        return choice.number && sender->first->number == *choice.number;
    if (!choice.number)
        return choice.lineId == sender->second;
    for (const api::PhoneLine& line : profile->lines) {
        // With just the line known, the call counts for the line's first caller ID. On a line with
        // A and B it falls under A and not under B, so it is not counted twice.
        if (line.id == sender->second)
            return !line.callerIds.isEmpty() && line.callerIds.front().number == *choice.number;
    }
    return false;
}

QList<PreparedCall> prepareCalls(const QList<api::CallRecord>& calls, const NameOf& nameOf)
{
    QList<PreparedCall> out;
    out.reserve(calls.size());
    LocalDays days;
    for (const api::CallRecord& call : calls) {
        PreparedCall p;
        p.call = call;
        p.key = data::numberKey(call.number);
        p.digits = latinDigits(call.number);
        // nameOf may be empty, and calling an empty std::function throws. The origin name steps in
        // when there is no name at all; an empty name that was returned stays.
        std::optional<QString> name = nameOf ? nameOf(call.number) : std::nullopt;
        if (!name)
            name = call.originName;
        p.lowerName = name.value_or(QString()).toLower();
        p.lowerNumber = call.number.toLower();
        // Calls without a valid start share the null date, which compares equal, so they count as
        // one day when grouped.
        p.day = call.startedAt.isValid() ? days.dayOf(call.startedAt) : QDate();
        out.append(std::move(p));
    }
    return out;
}

QList<qsizetype> filterCalls(const QList<PreparedCall>& calls, const CallQuery& query,
    const std::optional<api::PhoneProfile>& profile)
{
    QList<qsizetype> out;
    eachPassing(calls, query, profile, [&out](qsizetype i) { out.append(i); });
    return out;
}

qsizetype countCalls(const QList<PreparedCall>& calls, const CallQuery& query,
    const std::optional<api::PhoneProfile>& profile)
{
    qsizetype n = 0;
    eachPassing(calls, query, profile, [&n](qsizetype) { ++n; });
    return n;
}

std::optional<int> numberColorIndex(const std::optional<api::PhoneProfile>& profile, const NumberChoice& choice)
{
    if (!profile)
        return std::nullopt;
    std::optional<calls::LineTag> tag;
    // The number's own tag comes first; the line's tag is the fallback, and the direct way for a
    // choice without a number.
    if (choice.number)
        tag = calls::lineTagFor(&*profile, std::nullopt, choice.number);
    if (!tag)
        tag = calls::lineTagFor(&*profile, choice.lineId, std::nullopt);
    return tag ? std::optional(tag->colorIndex) : std::nullopt;
}

QList<NumberShare> numberShares(const QList<PreparedCall>& calls, CallFilter filter, const QString& chosenKey,
    const std::optional<api::PhoneProfile>& profile)
{
    const QList<NumberChoice> choices = numberChoices(profile);
    QList<NumberShare> shares;
    if (choices.size() < 2)
        return shares;
    // A chosen key that no longer belongs to the profile fades nothing.
    const bool chosen = choiceWithKey(choices, chosenKey).has_value();
    for (const NumberChoice& c : choices) {
        // The query's text is left empty, so typing in the list does not change the shares. Each
        // choice costs one pass over the calls.
        const qsizetype n = countCalls(calls, CallQuery{filter, c, {}}, profile);
        if (n > 0)
            shares.append({n, numberColorIndex(profile, c), chosen && c.key() != chosenKey});
    }
    return shares;
}

} // namespace kivo::history
