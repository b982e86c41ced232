#pragma once
// Global search: what one text finds among the colleagues, the calls, the chats, the voicemail
// and the feedback recordings already loaded, in which groups and in which order. Everything
// here runs on every keystroke over the whole loaded data, so matching folds characters in
// place instead of building folded copies of every field.
#include "core/api/account_models.h"
#include "core/api/call_record.h"
#include "core/api/directory_models.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kivo::shell::search {

// Lower case, Persian and Arabic-Indic digits made Latin, the Arabic yeh and kaf made Persian.
QString fold(const QString& text);

struct Query {
    QString typed;  // the field's text, trimmed
    QString folded; // `typed` folded
    QString digits; // the Latin digits of `folded`
    bool empty() const { return folded.isEmpty(); }
};
Query makeQuery(const QString& fieldText);

// The hit rule for one field: the folded field contains the query, or, for a query of two or
// more digits, the field's digits contain the query's digits. An empty query hits nothing.
bool hits(const Query& query, const QString& field);

// The call ID to look up: the trimmed text with Latin digits, when it is one; else none.
std::optional<QString> callIdOf(const QString& fieldText);
// The text the history search asks the server for: the query's digits, from three digits on.
std::optional<QString> historySearchOf(const Query& query);

// The query part of the Calls list's filter: the call's name (the names map's, else its origin
// name), its number's digits or its number contains the text, lower case.
using NameOf = std::function<std::optional<QString>(const QString& number)>;
bool callMatches(const api::CallRecord& call, const NameOf& nameOf, const QString& lowerText,
                 const QString& textDigits);

// What the search needs of a chat conversation and of a feedback recording.
struct ChatItem {
    QString id;
    QString title;
    QString lastText;
    QString otherUsername; // of the first other participant; empty without one
};
struct FeedbackItem {
    QString id;
    QString shareId;
    QString boxName;
    QDateTime createdAt;
};

// The colleagues with their searched fields folded once, so a keystroke only compares.
struct PeopleIndex {
    QList<api::Colleague> people;
    QStringList names;      // folded display names
    QStringList extensions; // folded extensions
    QStringList nameDigits; // the Latin digits of each
    QStringList extensionDigits;
};
PeopleIndex indexPeople(const QList<api::Colleague>& people);

// The loaded calls with what the Calls list's filter compares, worked out once per list and
// names map.
struct CallIndex {
    QList<api::CallRecord> calls;
    QStringList lowerNames;   // the names map's name, else the origin name, lower case; may be empty
    QStringList lowerNumbers; // the number in lower case
    QStringList digits;       // the number's Latin digits
    QStringList keys;         // the number's key
    QList<bool> named;        // the names map knew the number
};
CallIndex indexCalls(const QList<api::CallRecord>& calls, const NameOf& nameOf,
                     const std::function<QString(const QString&)>& numberKey);

// The loaded data; a source that failed or has not loaded is empty.
struct Sources {
    QString ownExtension;
    QList<api::Colleague> people;
    NameOf nameOf;
    // Only read when the text is a call ID: the call the lookup found for it.
    std::optional<api::CallRecord> callById;
    QList<api::CallRecord> history;
    // Only read from three query digits on.
    QList<api::CallRecord> historySearch;
    QList<ChatItem> chats;
    QList<api::Voicemail> voicemail;
    QList<FeedbackItem> feedback;
    // Numbers with the same key are one caller.
    std::function<QString(const QString& number)> numberKey;
    // Prepared forms of `people` and `history`; made from them when absent.
    std::shared_ptr<const PeopleIndex> peopleIndex;
    std::shared_ptr<const CallIndex> historyIndex;
};

enum class RowKind { contact, call, chat, voicemail, feedback };

struct Row {
    RowKind kind = RowKind::contact;
    // The chat's, voicemail's or recording's id; the call's id for a call.
    QString id;
    // Empty for a feedback recording without a box name (the view shows "Feedback").
    QString title;
    // Contacts: the extension; chats: the last message; else empty.
    QString subtitle;
    // Calls, voicemail and feedback: shown as the subtitle.
    std::optional<QDateTime> when;
    QString avatarName;
    QString avatarUser;
    qint64 avatarVersion = 0;
    std::optional<api::Presence> presence;
    // Non-empty: the row offers to call this number.
    QString callNumber;
    bool missed = false;
    // Calls: whether the names map knew the number.
    bool named = false;
    std::optional<api::CallRecord> call;
};

struct Group {
    QString title; // English, translated when shown
    QList<Row> rows;
};

inline constexpr int rowsPerGroup = 6;

// The groups with at least one row, in their fixed order, each cut to six rows.
QList<Group> searchGroups(const Query& query, const Sources& sources);

} // namespace kivo::shell::search
