#pragma once
// Reads one SIP message from the bytes of one WebSocket frame (or a file).
#include "sip_message.h"

#include <QByteArrayView>
#include <QPair>
#include <QString>
#include <optional>

namespace kivo::sip {

// The largest message we read. The transport refuses bigger ones before they are buffered.
constexpr qsizetype kMaxSipMessage = 256 * 1024;

struct ParseResult {
    std::optional<SipMessage> message;
    QString error; // why the message is rejected; empty when it parsed
};

// Rejects what RFC 3261 syntax forbids in the start line and in the headers the user agent
// relies on (Via, From, To, Contact, Route, Record-Route, CSeq, Max-Forwards, Content-Length,
// Date). Unknown headers are kept as they are. Octets after Content-Length are ignored.
ParseResult parseSipMessage(QByteArrayView data);

// A request that parsed may still be unusable: required headers missing or repeated, or
// Content-Length given twice. Gives the reason phrase of the 400 to answer, or empty.
QByteArray requestProblem(const SipMessage& request);

// For bytes that did not parse but look like a request: a 400 built from its Via, From, To,
// Call-ID and CSeq lines, when those are present and clean. Nothing for an ACK or a response.
std::optional<SipMessage> badRequestAnswer(QByteArrayView data);

// The status line of a message/sipfrag body (a NOTIFY about a transfer); nothing when it has
// none.
std::optional<QPair<int, QString>> sipfragStatus(const QByteArray& body);

} // namespace kivo::sip
