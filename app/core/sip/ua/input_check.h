#pragma once
// Checks on text from outside (dialled targets, display names, extra header values) before it
// becomes part of a SIP message: nothing may end a header line or open a new one.
#include "sip_headers.h"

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

// Where an incoming transfer (the Refer-To of a REFER) may make the line call: a phone number
// (a tel: URI) or a user on the line's own domain. The far end picks the target, so anything
// that could do more than ring someone of ours is refused, with why: a service code ("*" or "#",
// escaped or not) could change settings on the phone system or take over a call, an address
// elsewhere could call anyone at our cost, and URI headers (Replaces ...) could take over
// another call. The target is rebuilt on the line's domain without the far end's parameters.
std::optional<QByteArray> transferTarget(QByteArrayView referTo, const SipUri& own, QString* why);

} // namespace kivo::sip
