/*
 * Matches text by a normalised copy but cuts and returns the original, so what is shown keeps its
 * own letters and case. The functions share no state: one filters message lists already in memory,
 * one splits a body around its matches, and one turns a found message into a display row.
 */
#include "chat_search.h"

#include "chat_texts.h"
#include "core/l10n/translation.h"

#include <QMap>

namespace kivo::inbox {

QString foldForSearch(const QString& text)
{
    QString out = text.toLower();
    for (QChar& c : out) {
        if (c == QChar(0x064A))
            c = QChar(0x06CC);
        else if (c == QChar(0x0643))
            c = QChar(0x06A9);
    }
    // toLower keeps the length for every letter a chat body is likely to hold; if it ever did
    // not, marking by position would cut the wrong letters, so nothing is folded then.
    return out.size() == text.size() ? out : text;
}

QList<TextRun> markedRuns(const QString& body, const QString& query)
{
    // An empty query would match at every position without moving `from` forward, so the loop
    // below would never end.
    if (query.isEmpty())
        return {{body, false}};
    const QString b = foldForSearch(body), q = foldForSearch(query);
    QList<TextRun> runs;
    qsizetype from = 0;
    for (qsizetype at = b.indexOf(q, from); at >= 0; at = b.indexOf(q, from)) {
        if (at > from)
            runs.append({body.mid(from, at - from), false});
        // Positions come from the folded copies, the text from `body`. "banana" with "an" gives
        // "b", marked "an", marked "an", "a": adjacent matches leave no empty run between them.
        runs.append({body.mid(at, q.size()), true});
        from = at + q.size();
    }
    if (from < body.size())
        runs.append({body.mid(from), false});
    return runs;
}

QList<ChatMessage> searchLoaded(const QList<ChatMessage>& paged, const QList<ChatMessage>& latest, const QString& query)
{
    QMap<qint64, ChatMessage> byId;
    for (const ChatMessage& m : paged)
        byId.insert(m.id, m);
    for (const ChatMessage& m : latest)
        byId.insert(m.id, m);
    const QString q = query.toLower();
    QList<ChatMessage> out;
    // The map iterates by ascending id, so prepending turns matches 3, 7, 9 into 9, 7, 3.
    for (const ChatMessage& m : std::as_const(byId)) {
        if (m.body.toLower().contains(q))
            out.prepend(m);
    }
    return out;
}

ChatSearchRow searchRow(const ChatMessage& m, const QString& me, const QList<api::Colleague>& people, const QDateTime& now)
{
    ChatSearchRow row;
    row.messageId = m.id;
    row.body = m.body;
    row.when = l10n::tr(chatListWhen(m.createdAt, now));
    if (m.sender.compare(me, Qt::CaseInsensitive) == 0)
        row.name = l10n::tr(QStringLiteral("You"));
    else
        row.name = m.senderName.isEmpty() ? m.sender : m.senderName;
    // Someone outside the organisation has no colleague's picture.
    if (!m.inbound) {
        // Set even when no colleague matches below; the version then stays 0.
        row.avatarUser = m.sender;
        for (const api::Colleague& p : people) {
            if (p.username.compare(m.sender, Qt::CaseInsensitive) == 0) {
                row.avatarVersion = p.avatarVersion;
                break;
            }
        }
    }
    return row;
}

} // namespace kivo::inbox
