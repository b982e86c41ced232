#pragma once
// Which colleagues the directory lists and how a row reads: the user's own extension is never
// listed, "Available" leaves out those who are offline or whose presence is unknown, and the
// search matches names and extensions.
// The server's order is kept. Also what an empty list says and the entries of a row's menu.
#include "core/api/directory_models.h"
#include "core/widgets/presence.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kivo::directory {

// The kit's presence of a colleague's (both list the presences in one order).
inline widgets::Presence kitPresence(api::Presence presence) { return widgets::Presence(int(presence)); }

// Whether the "Available" filter keeps a colleague: everyone who can be reached now, busy, in
// "do not disturb", ringing or on a call included. The presence decides also while it is not
// live, so then the filter hides those whose presence is unknown.
bool keptByAvailable(api::Presence presence);

// The search's form of a text: lower case, Persian and Arabic digits as ASCII, Arabic letter
// forms as Persian ones, blanks dropped.
QString searchKey(const QString& text);

// The indices into `people` of the rows to show, in the server's order. `ownExtensions`: the
// user's extensions (none when signed out). `query` (already a searchKey) matches the start of
// any word of the name, or anywhere in the extension; "" matches everyone.
QList<int> visibleRows(const QList<api::Colleague>& people, const QStringList& ownExtensions, bool availableOnly,
    const QString& query);

// The search keys of each colleague's name, made once per directory so a keystroke only compares.
struct NameKeys {
    QString whole;
    QStringList words;
};
QList<NameKeys> nameKeys(const QList<api::Colleague>& people);
// As above, with `keys` from nameKeys(people).
QList<int> visibleRows(const QList<api::Colleague>& people, const QList<NameKeys>& keys,
    const QStringList& ownExtensions, bool availableOnly, const QString& query);

// The row's second line: "Ext. 102", with " · " and the presence text while live and the
// text is not empty. `presenceText` is already translated; the result is shown as it is.
QString rowSubtitle(const api::Colleague& colleague, bool live, const QString& presenceText);

// What the list says when it shows no one (English): no colleague at all or none that the
// "Available" filter leaves, or none that the search matches.
struct EmptyText {
    QString icon; // a kit glyph's name
    QString title;
    QString text;
    bool operator==(const EmptyText&) const = default;
};
// `anyone`: a colleague other than the user is listed before the search.
EmptyText emptyText(bool anyone, bool searching);

// One entry of a row's menu: its English label, its glyph and what it asks for.
struct MenuEntry {
    enum class Action { call, message, copy };
    QString label;
    QString icon;
    Action action;
    bool operator==(const MenuEntry&) const = default;
};
// Call, Message (only for a colleague with a chat account), Copy extension.
QList<MenuEntry> rowMenu(const api::Colleague& colleague);

} // namespace kivo::directory
