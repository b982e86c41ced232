/*
 * Decides what a search text finds and in which order it is shown. makeQuery() prepares the text
 * once as typed, folded and digits-only forms, and searchGroups() runs them over each source,
 * filling groups up to rowsPerGroup. People and calls are matched through indexes whose lists run
 * in parallel, prepared ahead by the caller or built on the spot. Chats and voicemail fold their
 * fields while matching, and feedback is found by share id alone. The query and the fields must be
 * folded the same way, or equal texts no longer meet.
 */
#include "search_rules.h"

#include "core/api/history_page.h"
#include "core/l10n/digits.h"

#include <QSet>
#include <QVarLengthArray>

namespace kivo::shell::search {

namespace {

// Every step of the fold maps one UTF-16 unit to one, so fields are folded as they are read.
char16_t foldChar(char16_t c)
{
    // Plain ASCII is settled first, without a Unicode lookup.
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    // Persian digits become Latin ones, and the next range does the same for Arabic-Indic digits,
    // so a number matches in whichever of the three it was written.
    if (c >= 0x06F0 && c <= 0x06F9)
        return char16_t(u'0' + (c - 0x06F0));
    if (c >= 0x0660 && c <= 0x0669)
        return char16_t(u'0' + (c - 0x0660));
    // Arabic and Persian keyboards give different code points for yeh and kaf; both end up as the
    // Persian letter.
    if (c == 0x064A) // Arabic yeh
        return 0x06CC;
    if (c == 0x0643) // Arabic kaf
        return 0x06A9;
    return QChar(c).toLower().unicode();
}

// Looks for needle at each start position, reading the text through `at`, so a field can be folded
// or filtered without a copy. The needle must already be in the form that `at` returns.
template <class Text, class Char>
bool containsRun(const Text& hay, qsizetype n, const QString& needle, Char at)
{
    const qsizetype m = needle.size();
    // An empty needle finds nothing here, unlike QString::contains(), which finds it everywhere.
    if (m == 0 || m > n)
        return false;
    const char16_t* q = reinterpret_cast<const char16_t*>(needle.utf16());
    for (qsizetype i = 0; i + m <= n; ++i) {
        qsizetype j = 0;
        while (j < m && at(hay, i + j) == q[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

bool foldedContains(const QString& field, const QString& foldedNeedle)
{
    return containsRun(field, field.size(), foldedNeedle,
        [](const QString& s, qsizetype i) { return foldChar(s.at(i).unicode()); });
}

using DigitBuffer = QVarLengthArray<char16_t, 40>;

void collectDigits(const QString& field, DigitBuffer& out)
{
    out.clear();
    for (QChar ch : field) {
        const char16_t c = foldChar(ch.unicode());
        if (c >= u'0' && c <= u'9')
            out.append(c);
    }
}

// Separators drop out before the comparison: "021-55 12" is read as 0215512 and so contains 5512.
bool digitsContain(const QString& field, const QString& digits)
{
    DigitBuffer buf;
    collectDigits(field, buf);
    return containsRun(buf, buf.size(), digits, [](const DigitBuffer& b, qsizetype i) { return b[i]; });
}

// Expects folded text; Persian or Arabic digits that were not folded would be dropped.
QString latinDigits(const QString& folded)
{
    QString out;
    for (QChar c : folded) {
        if (c >= u'0' && c <= u'9')
            out.append(c);
    }
    return out;
}

// The hit rule on a field folded beforehand.
bool hitsFolded(const Query& q, const QString& folded, const QString& digits)
{
    // A single digit counts only as text, since by digits alone it would hit nearly every number.
    // The query must not be empty, because an empty text is contained in every field.
    return folded.contains(q.folded) || (q.digits.size() >= 2 && digits.contains(q.digits));
}

// Adds rows until the group is full.
struct GroupFill {
    Group group;
    // add() does not check the limit, so callers ask full() before adding.
    bool full() const { return group.rows.size() >= rowsPerGroup; }
    void add(Row row) { group.rows.append(std::move(row)); }
};

Row contactRow(const api::Colleague& p)
{
    Row r;
    r.kind = RowKind::contact;
    r.title = p.displayName;
    r.subtitle = p.extension;
    r.avatarName = p.displayName;
    r.avatarUser = p.username;
    r.avatarVersion = p.avatarVersion;
    r.presence = p.presence;
    r.callNumber = p.extension;
    return r;
}

Row callRow(const api::CallRecord& c, const NameOf& nameOf)
{
    const std::optional<QString> known = nameOf ? nameOf(c.number) : std::nullopt;
    Row r;
    r.kind = RowKind::call;
    r.id = c.id;
    // The name known for the number comes first, then a non-empty name sent with the call, then
    // the bare number.
    r.title = known ? *known : (c.originName && !c.originName->isEmpty() ? *c.originName : c.number);
    r.when = c.startedAt;
    r.avatarName = r.title;
    r.avatarUser = c.number;
    r.callNumber = c.number;
    r.missed = c.isMissed();
    r.named = known.has_value();
    r.call = c;
    return r;
}

void addCalls(GroupFill& calls, const Query& q, const Sources& s)
{
    // A typed call id puts that call on top. callById is taken as the record for the id without
    // comparing them, so the caller must keep the two in step.
    if (const auto id = callIdOf(q.typed); id && s.callById)
        calls.add(callRow(*s.callById, s.nameOf));

    // Each number key gets one row from the lists below, and the earliest record in list order
    // wins. With a numberKey, different spellings of a number can share a key.
    QSet<QString> seen;
    auto keyOf = [&](const QString& number) { return s.numberKey ? s.numberKey(number) : number; };

    // indexCalls() stores names and numbers in plain lower case, so the query is lowered here too
    // and q.folded is not used.
    const QString lower = q.typed.toLower();
    // For calls one digit is enough to match by digits; the minimum of two in hitsFolded() does
    // not apply.
    const QString textDigits = latinDigits(l10n::toLatinDigits(lower));
    std::shared_ptr<const CallIndex> index = s.historyIndex;
    // Without a ready index one is built for this search alone, at the cost of going through the
    // whole history.
    if (!index)
        index = std::make_shared<const CallIndex>(indexCalls(s.history, s.nameOf, s.numberKey));
    for (qsizetype i = 0; i < index->calls.size() && !calls.full(); ++i) {
        const bool match = index->lowerNames[i].contains(lower) || index->lowerNumbers[i].contains(lower)
            || (!textDigits.isEmpty() && index->digits[i].contains(textDigits));
        if (!match || seen.contains(index->keys[i]))
            continue;
        seen.insert(index->keys[i]);
        calls.add(callRow(index->calls[i], s.nameOf));
    }
    // Below three digits the search results are left out, even if the source still holds some from
    // an earlier text.
    if (!historySearchOf(q))
        return;
    // These records are taken as hits without matching them again; only those whose key is already
    // shown are skipped.
    for (const api::CallRecord& c : s.historySearch) {
        if (calls.full())
            return;
        const QString key = keyOf(c.number);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        calls.add(callRow(c, s.nameOf));
    }
}

} // namespace

QString fold(const QString& text)
{
    // The buffer starts without content, which is fine only because the loop writes every unit and
    // folding keeps the length.
    QString out(text.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = foldChar(text.at(i).unicode());
    return out;
}

Query makeQuery(const QString& fieldText)
{
    Query q;
    q.typed = fieldText.trimmed();
    q.folded = fold(q.typed);
    // Taken from the folded text, so digits typed in Persian count as well.
    q.digits = latinDigits(q.folded);
    return q;
}

bool hits(const Query& query, const QString& field)
{
    // Must come first: blank text hits nothing.
    if (query.empty())
        return false;
    if (foldedContains(field, query.folded))
        return true;
    return query.digits.size() >= 2 && digitsContain(field, query.digits);
}

std::optional<QString> callIdOf(const QString& fieldText)
{
    const QString latin = l10n::toLatinDigits(fieldText.trimmed());
    // The id is returned with Latin digits, whichever digits were typed.
    if (api::callIdPattern().match(latin).hasMatch())
        return latin;
    return std::nullopt;
}

std::optional<QString> historySearchOf(const Query& query)
{
    // Only digits count towards the three: "09-1" gives 091, while "09" gives nothing.
    if (query.digits.size() >= 3)
        return query.digits;
    return std::nullopt;
}

PeopleIndex indexPeople(const QList<api::Colleague>& people)
{
    PeopleIndex x;
    x.people = people;
    // Each pass adds one entry to every list, so position i means the same person in all of them.
    // The digit lists read the entry just folded, so the order of these lines matters.
    for (const api::Colleague& p : people) {
        x.names.append(fold(p.displayName));
        x.extensions.append(fold(p.extension));
        x.nameDigits.append(latinDigits(x.names.back()));
        x.extensionDigits.append(latinDigits(x.extensions.back()));
    }
    return x;
}

CallIndex indexCalls(const QList<api::CallRecord>& calls, const NameOf& nameOf,
                     const std::function<QString(const QString&)>& numberKey)
{
    CallIndex x;
    x.calls = calls;
    for (const api::CallRecord& c : calls) {
        std::optional<QString> name = nameOf ? nameOf(c.number) : std::nullopt;
        x.named.append(name.has_value());
        // The name sent with the call is used only when the lookup has none, as in callRow().
        if (!name)
            name = c.originName;
        // A call without a name still gets an entry, an empty one, to keep the lists in step.
        x.lowerNames.append(name ? name->toLower() : QString());
        x.lowerNumbers.append(c.number.toLower());
        x.digits.append(latinDigits(fold(c.number)));
        x.keys.append(numberKey ? numberKey(c.number) : c.number);
    }
    return x;
}

// The rule for a single call without an index. Digits in textDigits must be Latin, since the
// number is folded before it is compared with them.
bool callMatches(const api::CallRecord& call, const NameOf& nameOf, const QString& lowerText,
                 const QString& textDigits)
{
    // No text means no filter, so each call passes; hits() answers the opposite for an empty
    // query.
    if (lowerText.isEmpty())
        return true;
    std::optional<QString> name = nameOf ? nameOf(call.number) : std::nullopt;
    if (!name)
        name = call.originName;
    if (name && name->contains(lowerText, Qt::CaseInsensitive))
        return true;
    if (!textDigits.isEmpty() && digitsContain(call.number, textDigits))
        return true;
    return call.number.contains(lowerText, Qt::CaseInsensitive);
}

QList<Group> searchGroups(const Query& q, const Sources& s)
{
    // Besides saving work, this keeps an empty text away from hitsFolded(), where it would match
    // everybody.
    if (q.empty())
        return {};
    GroupFill contacts{{QStringLiteral("Contacts"), {}}};
    std::shared_ptr<const PeopleIndex> people = s.peopleIndex;
    if (!people)
        people = std::make_shared<const PeopleIndex>(indexPeople(s.people));
    for (qsizetype i = 0; i < people->people.size() && !contacts.full(); ++i) {
        const api::Colleague& p = people->people[i];
        // The user's own entry is left out. With no own extension known the test is off, so that
        // colleagues without an extension are not dropped.
        if (!s.ownExtension.isEmpty() && p.extension == s.ownExtension)
            continue;
        // Name and extension are tested apart, so a match cannot run from the end of one into the
        // other.
        if (hitsFolded(q, people->names[i], people->nameDigits[i])
            || hitsFolded(q, people->extensions[i], people->extensionDigits[i]))
            contacts.add(contactRow(p));
    }

    GroupFill calls{{QStringLiteral("Calls"), {}}};
    addCalls(calls, q, s);

    GroupFill chats{{QStringLiteral("Chats"), {}}};
    for (const ChatItem& c : s.chats) {
        if (chats.full())
            break;
        // A chat is found by its title or its last message, not by the other person's username.
        if (!hits(q, c.title) && !hits(q, c.lastText))
            continue;
        Row r;
        r.kind = RowKind::chat;
        r.id = c.id;
        r.title = c.title;
        r.subtitle = c.lastText;
        r.avatarName = c.title;
        r.avatarUser = c.otherUsername;
        chats.add(std::move(r));
    }

    GroupFill voicemail{{QStringLiteral("Voicemail"), {}}};
    for (const api::Voicemail& v : s.voicemail) {
        if (voicemail.full())
            break;
        // A share id must be typed whole, though in either case; part of one finds nothing.
        const bool byShare = !v.shareId.isEmpty() && v.shareId.compare(q.typed, Qt::CaseInsensitive) == 0;
        if (!byShare && !hits(q, v.callerName) && !hits(q, v.callerNumber))
            continue;
        Row r;
        r.kind = RowKind::voicemail;
        r.id = v.id;
        r.title = v.callerName.isEmpty() ? v.callerNumber : v.callerName;
        r.when = v.timestamp;
        r.avatarName = r.title;
        // The number goes here and callNumber stays empty, so SearchModel offers no call button on
        // the row.
        r.avatarUser = v.callerNumber;
        voicemail.add(std::move(r));
    }

    GroupFill feedback{{QStringLiteral("Feedback"), {}}};
    for (const FeedbackItem& f : s.feedback) {
        if (feedback.full())
            break;
        if (f.shareId.isEmpty() || f.shareId.compare(q.typed, Qt::CaseInsensitive) != 0)
            continue;
        Row r;
        r.kind = RowKind::feedback;
        r.id = f.id;
        r.title = f.boxName;
        r.when = f.createdAt;
        r.avatarName = f.boxName;
        feedback.add(std::move(r));
    }

    QList<Group> out;
    // The list holds pointers because elements of an initializer list are const and their rows
    // could not be moved out. Its order is the order on the page, and empty groups are left out.
    for (GroupFill* g : {&contacts, &calls, &chats, &voicemail, &feedback}) {
        if (!g->group.rows.isEmpty())
            out.append(std::move(g->group));
    }
    return out;
}

} // namespace kivo::shell::search
