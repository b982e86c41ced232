#include "directory_rules.h"

#include "core/l10n/digits.h"
#include "core/l10n/translation.h"

namespace kivo::directory {

QString presenceName(api::Presence presence)
{
    static const char* names[] = {"available", "occupied", "busy", "dnd", "ringing", "offline", "unknown"};
    return QString::fromLatin1(names[int(presence)]);
}

bool offersAvailableFilter(bool live) { return live; }

QString searchKey(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : l10n::toLatinDigits(text)) {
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

namespace {

// The name matches when the query starts one of its words (or the whole name, blanks dropped).
bool nameMatches(const QString& name, const QString& query)
{
    if (searchKey(name).startsWith(query))
        return true;
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& w : words)
        if (searchKey(w).startsWith(query))
            return true;
    return false;
}

} // namespace

QList<int> visibleRows(const QList<api::Colleague>& people, const QStringList& ownExtensions, bool live,
    bool availableOnly, const QString& query)
{
    QList<int> rows;
    const bool onlyAvailable = availableOnly && offersAvailableFilter(live);
    for (int i = 0; i < people.size(); ++i) {
        const api::Colleague& c = people[i];
        if (ownExtensions.contains(c.extension))
            continue;
        if (onlyAvailable && (c.presence == api::Presence::offline || c.presence == api::Presence::unknown))
            continue;
        if (!query.isEmpty() && !c.extension.contains(query) && !nameMatches(c.displayName, query))
            continue;
        rows.append(i);
    }
    return rows;
}

QString rowSubtitle(const api::Colleague& colleague, bool live, const QString& presenceText)
{
    const QString ext = l10n::tr(QStringLiteral("Ext. ") + colleague.extension);
    if (!live || presenceText.isEmpty())
        return ext;
    return ext + l10n::partsSeparator + presenceText;
}

} // namespace kivo::directory
