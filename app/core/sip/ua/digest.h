#pragma once
// HTTP digest authentication as SIP uses it (RFC 2617, RFC 7616): MD5 and SHA-256, with or
// without "-sess", qop "auth" (preferred) or "auth-int", and the old form without qop.
#include "sip_headers.h"

#include <QByteArray>
#include <optional>

namespace kivo::sip {

struct DigestInput {
    QByteArray username;
    QByteArray password;
    QByteArray method;
    QByteArray uri;
    QByteArray body;   // for auth-int
    QByteArray cnonce; // random per request
    quint32 nc = 1;
};

struct DigestAnswer {
    QByteArray response; // hex
    QByteArray header;   // the whole Authorization / Proxy-Authorization value
};

// Nothing when the challenge is not Digest, lacks realm or nonce, or names an algorithm or
// qop we do not support.
std::optional<DigestAnswer> answerDigest(const Challenge& challenge, const DigestInput& in);

} // namespace kivo::sip
