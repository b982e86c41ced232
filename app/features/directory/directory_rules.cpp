/*
 * Holds the directory's rules as free functions that keep no state. Names and the typed query both
 * go through searchKey(), so they can be compared directly; nameKeys() does this for a whole list,
 * and visibleRows() then picks indices from it. The remaining functions supply the words and menu
 * entries for what is shown.
 */
#include "directory_rules.h"

#include "core/l10n/digits.h"
#include "core/l10n/translation.h"

namespace kivo::directory {

bool keptByAvailable(api::Presence presence)
{
    return presence != api::Presence::offline && presence != api::Presence::unknown;
}

QString searchKey(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : l10n::toLatinDigits(text)) {
        // U+200C is the zero-width non-joiner, which Persian spelling puts inside words. It is
        // dropped like a blank, so a name matches whether or not it is typed.
        if (c.isSpace() || c == QChar(0x200C))
            continue;
        switch (c.unicode()) {
        case 0x064A: // Arabic yeh
            c = QChar(0x06CC);
            break;
        case 0x0643: // Arabic kaf
            c = QChar(0x06A9);
            break;
        default:
            c = c.toLower();
        }
        out.append(c);
    }
    return out;
}

QList<NameKeys> nameKeys(const QList<api::Colleague>& people)
{
    QList<NameKeys> out;
    out.reserve(people.size());
    for (const api::Colleague& c : people) {
        NameKeys k{searchKey(c.displayName), {}};
        // Words are split before the blanks are dropped: "Sara Ahmadi" gives the whole
        // "saraahmadi" and the words "sara" and "ahmadi". The query "sara ah" then matches the
        // whole, "ahm" matches a word, and "madi" matches neither.
        for (const QString& w : c.displayName.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            k.words.append(searchKey(w));
        out.append(k);
    }
    return out;
}

namespace {

// The name matches when the query starts one of its words (or the whole name, blanks dropped).
bool nameMatches(const NameKeys& name, const QString& query)
{
    if (name.whole.startsWith(query))
        return true;
    for (const QString& w : name.words)
        if (w.startsWith(query))
            return true;
    return false;
}

} // namespace

QList<int> visibleRows(const QList<api::Colleague>& people, const QStringList& ownExtensions, bool availableOnly,
    const QString& query)
{
    return visibleRows(people, nameKeys(people), ownExtensions, availableOnly, query);
}

// keys[i] belongs to people[i], so both lists must have the same length and order.
QList<int> visibleRows(const QList<api::Colleague>& people, const QList<NameKeys>& keys,
    const QStringList& ownExtensions, bool availableOnly, const QString& query)
{
    QList<int> rows;
    for (int i = 0; i < people.size(); ++i) {
        const api::Colleague& c = people[i];
        if (ownExtensions.contains(c.extension))
            continue;
        if (availableOnly && !keptByAvailable(c.presence))
            continue;
        // Extensions match anywhere but names only at a start: "10" finds both 102 and 210.
        if (!query.isEmpty() && !c.extension.contains(query) && !nameMatches(keys[i], query))
            continue;
        rows.append(i);
    }
    return rows;
}

QString rowSubtitle(const api::Colleague& colleague, bool live, const QString& presenceText)
{
    // The label and number are translated as one string; the presence text arrives translated, so
    // it is joined on afterwards.
    const QString ext = l10n::tr(QStringLiteral("Ext. ") + colleague.extension);
    if (!live || presenceText.isEmpty())
        return ext;
    return ext + l10n::partsSeparator + presenceText;
}

EmptyText emptyText(bool anyone, bool searching)
{
    // A search over a list that is empty before searching still gets the "No colleagues yet" text.
    if (anyone && searching)
        return {QStringLiteral("search"), QStringLiteral("No matches"), QStringLiteral("Try another name or extension.")};
    return {QStringLiteral("../../Directory/icons/group"), QStringLiteral("No colleagues yet"),
        QStringLiteral("People with extensions in Kivo appear here.")};
}

QList<MenuEntry> rowMenu(const api::Colleague& colleague)
{
    using A = MenuEntry::Action;
    QList<MenuEntry> entries{{QStringLiteral("Call"), QStringLiteral("phone"), A::call}};
    if (!colleague.username.isEmpty())
        entries.append({QStringLiteral("Message"), QStringLiteral("chat-bubble"), A::message});
    entries.append({QStringLiteral("Copy extension"), QStringLiteral("copy"), A::copy});
    return entries;
}

} // namespace kivo::directory
