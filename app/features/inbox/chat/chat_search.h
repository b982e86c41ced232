#pragma once
// In-conversation search without the server's help: the loaded messages that hold a text, and
// where a text occurs in a body, with Arabic and Persian yeh and kaf taken as one letter.
#include "chat_data.h"
#include "core/api/directory_models.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kivo::inbox {

// Lower case, ARABIC LETTER YEH as FARSI YEH and KAF as KEHEH; the length stays the same, so
// positions in the folded text are positions in the original.
QString foldForSearch(const QString& text);

struct TextRun {
    QString text;
    bool marked = false;
    bool operator==(const TextRun&) const = default;
};

// The body cut into plain runs and runs that match the query; one plain run for an empty query.
QList<TextRun> markedRuns(const QString& body, const QString& query);

// The messages whose body holds the query (ignoring case), one per id with a later list's copy
// winning, newest first.
QList<ChatMessage> searchLoaded(const QList<ChatMessage>& paged, const QList<ChatMessage>& latest, const QString& query);

// One found message as the results list shows it.
struct ChatSearchRow {
    qint64 messageId = 0;
    QString name;       // "You" (translated) for the user's own, else the sender's name or user name
    QString avatarUser; // whose picture the avatar shows: none for a message from outside
    qint64 avatarVersion = 0;
    QString when;       // as the conversation list words a time
    QString body;
    bool operator==(const ChatSearchRow&) const = default;
};
ChatSearchRow searchRow(const ChatMessage& m, const QString& me, const QList<api::Colleague>& people,
                        const QDateTime& now);

} // namespace kivo::inbox
