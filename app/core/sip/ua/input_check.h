#pragma once
// Checks on text from outside (dialled targets, display names, extra header values) before it
// becomes part of a SIP message: nothing may end a header line or open a new one.
#include <QByteArray>
#include <QString>
#include <optional>

namespace kivo::sip {

// Empty when the text may go into a header value: no CR, LF or other control characters, quotes
// balanced (a backslash escapes the next character) and angle brackets balanced outside quotes.
QString headerTextProblem(const QString& text);

// A display name is written as a quoted string; it must pass headerTextProblem too.
QString displayNameProblem(const QString& name);

// A header name must be a token.
QString headerNameProblem(const QString& name);

// A sip: or sips: URI with a host and no URI headers, in plain URI characters. '#' is escaped
// (dial strings use it). Gives the URI as it goes on the wire.
std::optional<QByteArray> checkTarget(const QString& target, QString* error);

} // namespace kivo::sip
