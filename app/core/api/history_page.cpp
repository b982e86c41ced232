#include "history_page.h"

#include <QSet>

namespace kivo::api {

QList<CallRecord> HistoryPage::joined(const QList<CallRecord>& first, const QList<CallRecord>& more)
{
    // A record the server sent without an id reads as "null": such records are different calls
    // that merely share the stand-in, never the same call seen twice.
    const auto identified = [](const CallRecord& c) { return c.id != QLatin1String("null"); };
    QSet<QString> seen;
    for (const CallRecord& c : first) {
        if (identified(c))
            seen.insert(c.id);
    }
    QList<CallRecord> out = first;
    for (const CallRecord& c : more) {
        if (!identified(c) || !seen.contains(c.id))
            out.append(c);
    }
    return out;
}

const QRegularExpression& callIdPattern()
{
    // Anchored at the very end: "$" alone would also accept a trailing line feed.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{9,12}\\.[0-9]{1,9}")));
    return pattern;
}

QString callerSearchKey(const QString& number)
{
    QString digits;
    for (QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits.size() > 10 ? digits.right(10) : digits;
}

} // namespace kivo::api
