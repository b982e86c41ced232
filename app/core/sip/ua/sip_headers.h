#pragma once
// Readers and writers for the structured header values the user agent relies on.
#include "sip_grammar.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kivo::sip {

struct CSeq {
    quint32 number = 0;
    QByteArray method;
};

// A URI inside a SIP message. sip: and sips: URIs are split into their parts; any other scheme
// keeps only its scheme and the whole text.
struct SipUri {
    QByteArray scheme;  // lower case
    QByteArray user;    // as written (escaped)
    QByteArray password;
    QByteArray host;
    int port = 0;
    Params params;
    QByteArray headers; // after '?', as written
    QByteArray text;    // the whole URI as written

    bool isSip() const { return scheme == "sip" || scheme == "sips"; }
    QByteArray toBytes() const;          // rebuilt from the parts for sip/sips, else text
    QString userDecoded() const;         // the user part, percent-decoded (UTF-8)
};
std::optional<SipUri> parseUri(QByteArrayView text, QString* error = nullptr);

// A name-addr, or a bare address, with header parameters (From, To, Contact, Route, Refer-To ...).
struct NameAddr {
    QString displayName; // unescaped; empty when none
    QByteArray uri;
    Params params;
    QByteArray toBytes() const; // always the <...> form; the display name quoted
};
// Strict: unbalanced quotes, LWS inside <>, non-token unquoted display names, '?' or ',' in a
// bare address and empty parameters are errors.
std::optional<NameAddr> parseNameAddr(QByteArrayView value, QString* error = nullptr);

struct Via {
    QByteArray transport; // upper case
    QByteArray sentBy;    // host[:port]
    Params params;
    QByteArray toBytes() const;
};
std::optional<Via> parseVia(QByteArrayView value, QString* error = nullptr);

std::optional<CSeq> parseCSeq(QByteArrayView value, QString* error = nullptr);

// A whole non-negative number below 2^31 (Max-Forwards, Content-Length, Expires ...).
std::optional<quint32> parseNumber(QByteArrayView value, quint32 max = 0x7fffffff);

// WWW-Authenticate / Proxy-Authenticate: scheme and its parameters (names lower case, values
// unquoted).
struct Challenge {
    QByteArray scheme;
    Params params;
};
std::optional<Challenge> parseChallenge(QByteArrayView value);

} // namespace kivo::sip
