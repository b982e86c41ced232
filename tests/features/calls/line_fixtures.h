/*
 * Builds caller IDs, lines, profiles and line states in memory, so that a test names only the
 * values it cares about.
 */
#pragma once
// Small profiles for the line rules: lines with caller IDs, built in one line each.
#include "core/api/profile.h"
#include "core/session/active_line.h"

namespace kivo::calls::test {

inline api::CallerId cid(const QString& number, std::optional<QString> label = std::nullopt,
    std::optional<QString> aliasOf = std::nullopt, const QString& prefix = {})
{
    api::CallerId c;
    c.number = number;
    c.label = std::move(label);
    c.aliasOf = std::move(aliasOf);
    c.prefix = prefix;
    return c;
}

inline api::PhoneLine line(int id, const QString& extension, QList<api::CallerId> callerIds, const QString& number = {},
    const QString& label = {})
{
    api::PhoneLine l;
    l.id = id;
    l.extension = extension;
    l.number = number;
    l.label = label;
    l.callerIds = std::move(callerIds);
    api::LineAccount a;
    // The account takes the extension as its username, so the two agree in every line built here.
    a.username = extension;
    l.account = a;
    return l;
}

inline api::PhoneProfile profileOf(QList<api::PhoneLine> lines)
{
    api::PhoneProfile p;
    p.lines = std::move(lines);
    return p;
}

inline QList<session::LineState> states(const QList<api::PhoneLine>& lines, QList<bool> registered = {})
{
    QList<session::LineState> out;
    // Lines beyond the end of the registered list count as registered: {false} with two lines
    // gives false, then true.
    for (qsizetype i = 0; i < lines.size(); ++i)
        out.append(session::LineState{lines[i], registered.value(i, true)});
    return out;
}

} // namespace kivo::calls::test
