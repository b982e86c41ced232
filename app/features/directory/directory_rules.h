#pragma once
// Which colleagues the directory lists and how a row reads: the user's own extension is never
// listed, "Available" keeps those whose presence is known and not offline, and the search
// matches names and extensions. The server's order is kept.
#include "core/api/directory_models.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kivo::directory {

// The server's name of a presence ("available", ..., "unknown").
QString presenceName(api::Presence presence);

// The "Available" filter is offered only while presence is live: without it every colleague
// reads as unknown, and the filter would hide everyone.
bool offersAvailableFilter(bool live);

// The search's form of a text: lower case, Persian and Arabic digits as ASCII, Arabic letter
// forms as Persian ones, blanks dropped.
QString searchKey(const QString& text);

// The indices into `people` of the rows to show, in the server's order. `ownExtensions`: the
// user's extensions (none when signed out). `availableOnly` applies only while `live`. `query`
// (already a searchKey) matches the start of any word of the name, or anywhere in the
// extension; "" matches everyone.
QList<int> visibleRows(const QList<api::Colleague>& people, const QStringList& ownExtensions, bool live,
    bool availableOnly, const QString& query);

// The search keys of each colleague's name, made once per directory so a keystroke only compares.
struct NameKeys {
    QString whole;
    QStringList words;
};
QList<NameKeys> nameKeys(const QList<api::Colleague>& people);
// As above, with `keys` from nameKeys(people).
QList<int> visibleRows(const QList<api::Colleague>& people, const QList<NameKeys>& keys,
    const QStringList& ownExtensions, bool live, bool availableOnly, const QString& query);

// The row's second line: "Ext. 102", with " · " and the presence text while live and the
// text is not empty. `presenceText` is already translated; the result is shown as it is.
QString rowSubtitle(const api::Colleague& colleague, bool live, const QString& presenceText);

} // namespace kivo::directory
