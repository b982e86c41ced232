/*
 * Finds the caller ID or line a call concerns and gives it a name and a colour. Two forms of a
 * number are in use: reduced() ignores prefixes and serves to find a caller ID, while the plain
 * digits make up the distinct list. A caller ID's place in that list picks its colour, so colours
 * follow the order of the profile. lineTagFor() and ourNumberLabel() choose in the same way, first
 * by number and then by line, and differ in how they name the result.
 */
#include "line_tags.h"

#include <QHashFunctions>

namespace kivo::calls {

namespace {

// Only for finding a caller ID: the country prefix and one trunk zero go.
QString reduced(const QString& text)
{
    QString d = api::CallerId::digits(text);
    // The length check keeps short numbers that merely begin with 98: 989123456789 becomes
    // 9123456789, but 98123456 stays whole. 09123456789 also ends as 9123456789, through the next
    // step.
    if (d.startsWith(QLatin1String("98")) && d.size() > 10)
        d.remove(0, 2);
    if (d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    return d;
}

// A label counts when it says something other than the number, and an alias never counts as
// labelled. With trim, a label of blanks is treated as empty.
bool labelledApart(const api::CallerId& c, bool trim)
{
    if (c.aliasOf || !c.label)
        return false;
    const QString label = trim ? c.label->trimmed() : *c.label;
    return !label.isEmpty() && label != c.number;
}

QString shownName(const api::CallerId& c)
{
    if (labelledApart(c, true))
        return c.label->trimmed();
    const QString d = api::CallerId::digits(c.number);
    // Up to eight digits are shown whole; a longer number is cut to a dot and its last four, so
    // 02112345678 becomes ·5678.
    if (d.size() < 9)
        return d;
    return QStringLiteral("\u00B7") + d.right(4);
}

LineTag tagOf(const api::CallerId& c, const QStringList& distinct)
{
    const qsizetype at = distinct.indexOf(api::CallerId::digits(c.number));
    // A number missing from the list takes row 0, and the rows repeat after seven: position 8 gets
    // row 1.
    return LineTag{shownName(c), int(std::max<qsizetype>(at, 0) % kTagColours), c.number};
}

// The result points into the given list and lasts only as long as that list does. The index is
// written only when a line is found.
const api::PhoneLine* lineWithId(const QList<api::PhoneLine>& lines, int id, int* index = nullptr)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].id == id) {
            if (index)
                *index = i;
            return &lines[i];
        }
    }
    return nullptr;
}

QString firstNonEmpty(std::initializer_list<QString> texts)
{
    for (const QString& t : texts) {
        if (!t.isEmpty())
            return t;
    }
    return {};
}

} // namespace

// The number is left out here as it is in operator==, because equal tags must have equal hashes.
size_t qHash(const LineTag& tag, size_t seed) { return qHashMulti(seed, tag.label, tag.colorIndex); }

QColor lineTagColor(int colorIndex, bool dark)
{
    static const QRgb darkRows[kTagColours] = {0xFF409CFF, 0xFFDA8FFF, 0xFFFFB340, 0xFF5DE6FF, 0xFF70D7FF, 0xFF7D7AFF,
        0xFFB59469};
    static const QRgb lightRows[kTagColours] = {0xFF0066D6, 0xFF8944AB, 0xFFB25000, 0xFF008299, 0xFF0071A4, 0xFF3634A3,
        0xFF7F6545};
    // The remainder of a negative number is negative in C++, so it is lifted back into range: -1
    // gives row 6.
    const int row = ((colorIndex % kTagColours) + kTagColours) % kTagColours;
    return QColor::fromRgba(dark ? darkRows[row] : lightRows[row]);
}

QStringList distinctNumbers(const QList<api::PhoneLine>& lines)
{
    QStringList out;
    for (const api::PhoneLine& line : lines) {
        for (const api::CallerId& c : line.callerIds) {
            const QString d = api::CallerId::digits(c.number);
            if (!out.contains(d))
                out.append(d);
        }
    }
    return out;
}

std::optional<api::CallerId> findCallerId(const QList<api::PhoneLine>& lines, const QString& number)
{
    const QString wanted = reduced(number);
    // A text that reduces to nothing must not match a caller ID that does so too.
    if (wanted.isEmpty())
        return std::nullopt;
    for (const api::PhoneLine& line : lines) {
        for (const api::CallerId& c : line.callerIds) {
            if (reduced(c.number) == wanted)
                return c;
        }
    }
    return std::nullopt;
}

std::optional<LineTag> lineTagFor(const api::PhoneProfile* profile, std::optional<int> lineId,
    const std::optional<QString>& number)
{
    const QList<api::PhoneLine> lines = profile ? profile->lines : QList<api::PhoneLine>{};
    const QStringList distinct = distinctNumbers(lines);
    if (number && !number->isEmpty()) {
        // This branch counts different numbers, the one below counts lines: one line with two
        // numbers can still be tagged by number.
        if (distinct.size() < 2)
            return std::nullopt;
        const auto callerId = findCallerId(lines, *number);
        if (!callerId)
            return std::nullopt;
        return tagOf(*callerId, distinct);
    }
    if (!lineId || lines.size() < 2)
        return std::nullopt;
    int index = 0;
    const api::PhoneLine* line = lineWithId(lines, *lineId, &index);
    if (!line)
        return std::nullopt;
    // Going through the line's first caller ID gives the same tag as a lookup by that number
    // would.
    if (!line->callerIds.isEmpty())
        return tagOf(line->callerIds.first(), distinct);
    // A line without caller IDs has no place among the distinct numbers, so its position among the
    // lines picks the colour.
    return LineTag{firstNonEmpty({line->label, line->number, line->extension}), index % kTagColours,
        firstNonEmpty({line->number, line->extension})};
}

std::optional<QString> ourNumberLabel(const api::PhoneProfile* profile, const std::optional<QString>& number,
    std::optional<int> lineId)
{
    const QList<api::PhoneLine> lines = profile ? profile->lines : QList<api::PhoneLine>{};
    if (number && !number->isEmpty()) {
        if (distinctNumbers(lines).size() < 2)
            return std::nullopt;
        const auto callerId = findCallerId(lines, *number);
        if (!callerId)
            return std::nullopt;
        // Unlike the tag, this gives the label untrimmed and the number in full, as stored.
        return labelledApart(*callerId, false) ? *callerId->label : callerId->number;
    }
    if (!lineId || lines.size() < 2)
        return std::nullopt;
    const api::PhoneLine* line = lineWithId(lines, *lineId);
    if (!line)
        return std::nullopt;
    return firstNonEmpty({line->label, line->number, line->extension});
}

} // namespace kivo::calls
