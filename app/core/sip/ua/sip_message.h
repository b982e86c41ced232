#pragma once
// One SIP message (request or response) as the user agent reads and writes it.
// Header names keep their long form (compact forms are expanded when parsing) and are compared
// without regard to case; values are stored as they arrived, folded lines joined by one space.
#include "sip_headers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace kivo::sip {

struct SipHeader {
    QByteArray name;
    QByteArray value;
};

class SipMessage {
public:
    // Request when statusCode is 0.
    QByteArray method;
    QByteArray requestUri;
    int statusCode = 0;
    QByteArray reasonPhrase;
    QList<SipHeader> headers;
    QByteArray body;

    static SipMessage request(const QByteArray& method, const QByteArray& uri);
    static SipMessage response(int code, const QByteArray& reason);

    bool isRequest() const { return statusCode == 0; }
    bool isResponse() const { return statusCode != 0; }

    bool hasHeader(QByteArrayView name) const;
    // The first header line of this name, whole; empty when missing.
    QByteArray header(QByteArrayView name) const;
    // Every header line of this name, in order.
    QList<QByteArray> headerLines(QByteArrayView name) const;
    // Every value of this name: lines split at top-level commas for list headers.
    QList<QByteArray> headerValues(QByteArrayView name) const;
    int headerCount(QByteArrayView name) const;

    void addHeader(const QByteArray& name, const QByteArray& value);
    void prependHeader(const QByteArray& name, const QByteArray& value);
    void setHeader(const QByteArray& name, const QByteArray& value); // replaces every line
    void removeHeader(QByteArrayView name);

    QByteArray callId() const { return header("Call-ID"); }
    std::optional<CSeq> cseq() const;
    QByteArray topViaBranch() const;
    QByteArray fromTag() const;
    QByteArray toTag() const;

    // Wire form: start line, headers, a Content-Length that matches the body, blank line, body.
    QByteArray toBytes() const;
};

// Whether a message carries an SDP body.
bool hasSdp(const SipMessage& m);
// What a request's body makes us answer instead of reading it: 0 when it has none or an SDP
// one; 400 for a body without a Content-Type, which no one can read (RFC 3261 20.15); 415 for a
// body of another type.
int bodyRefusal(const SipMessage& request);

// Long form of a compact header name ("v" -> "Via"); other names unchanged.
QByteArray expandCompactName(const QByteArray& name);
// Whether the values of this header may be several, separated by commas.
bool isListHeader(QByteArrayView name);

} // namespace kivo::sip
