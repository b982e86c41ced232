#pragma once
// Small pieces of RFC 3261 syntax shared by the parser, the header readers and the input checks.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace kivo::sip {

bool isTokenChar(char c);
bool isToken(QByteArrayView s);
bool isLws(char c);
QByteArrayView trimmed(QByteArrayView s);

// Splits at commas that are outside quoted strings and angle brackets.
QList<QByteArray> splitTopLevel(QByteArrayView s, char sep);

// Reads a quoted string starting at s[pos] == '"'; pos ends after the closing quote.
// Gives the unescaped text, or nothing when it is not terminated.
std::optional<QByteArray> readQuoted(QByteArrayView s, qsizetype& pos);
// Writes text as a quoted string, escaping quote and backslash.
QByteArray quoted(QByteArrayView text);

struct Param {
    QByteArray name;
    QByteArray value;      // unquoted
    bool hasValue = false;
    bool wasQuoted = false;
};

class Params {
public:
    QList<Param> items;
    bool has(QByteArrayView name) const;
    QByteArray value(QByteArrayView name) const;
    void set(const QByteArray& name, const QByteArray& value = {}, bool quote = false);
    void remove(QByteArrayView name);
    QByteArray toBytes() const; // ";name=value..." with quotes where they were
};

// Reads ";name[=value]" parameters from s[pos..]: LWS is allowed around ';' and '='; a value is a
// token, a host (with [ ] :) or a quoted string. Stops at the end; an empty name is an error.
bool readParams(QByteArrayView s, qsizetype pos, Params& out, QString* error);

// Percent-decoding of URI parts; nothing when an escape is malformed.
std::optional<QByteArray> percentDecode(QByteArrayView s);

} // namespace kivo::sip
