/*
 * Computes the response hash for a Digest challenge and writes the complete header value around
 * it. answerDigest first turns away what it cannot answer, then picks algorithm and qop, hashes
 * the credentials and the request separately and joins both with the nonce. It keeps no state
 * between calls, so the nonce count and cnonce come from the caller.
 */
#include "digest.h"

#include <QCryptographicHash>

namespace kivo::sip {

std::optional<DigestAnswer> answerDigest(const Challenge& c, const DigestInput& in)
{
    if (c.scheme.compare("Digest", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QByteArray realm = c.params.value("realm");
    const QByteArray nonce = c.params.value("nonce");
    // The realm may be empty but must be present; the nonce must have a value.
    if (!c.params.has("realm") || nonce.isEmpty())
        return std::nullopt;
    QByteArray algorithm = c.params.value("algorithm");
    if (algorithm.isEmpty())
        algorithm = "MD5";
    // The upper-case copy is only for comparing; the header repeats the challenge's own spelling,
    // or "MD5" when it named none.
    const QByteArray alg = algorithm.toUpper();
    QCryptographicHash::Algorithm hashAlg;
    if (alg == "MD5" || alg == "MD5-SESS")
        hashAlg = QCryptographicHash::Md5;
    else if (alg == "SHA-256" || alg == "SHA-256-SESS")
        hashAlg = QCryptographicHash::Sha256;
    else
        return std::nullopt;
    const bool sess = alg.endsWith("-SESS");
    auto H = [&](const QByteArray& s) { return QCryptographicHash::hash(s, hashAlg).toHex(); };

    QByteArray qop;
    if (c.params.has("qop")) {
        const QList<QByteArray> offered = c.params.value("qop").split(',');
        // The whole list is searched for "auth" before "auth-int" is considered, so
        // "auth-int,auth" still gives "auth".
        for (const QByteArray& q : offered)
            if (q.trimmed().toLower() == "auth")
                qop = "auth";
        if (qop.isEmpty())
            for (const QByteArray& q : offered)
                if (q.trimmed().toLower() == "auth-int")
                    qop = "auth-int";
        // A qop list with nothing we know is refused; the old form without qop is only for
        // challenges that have no qop at all.
        if (qop.isEmpty())
            return std::nullopt;
    }

    // Eight hex digits with leading zeros: 1 gives "00000001", 26 gives "0000001a". The hash and
    // the header must use this same text, or the server computes another response.
    const QByteArray nc = QByteArray::number(in.nc, 16).rightJustified(8, '0');
    QByteArray ha1 = H(in.username + ':' + realm + ':' + in.password);
    // The "-sess" variants hash the first result again with nonce and cnonce, tying it to this
    // challenge.
    if (sess)
        ha1 = H(ha1 + ':' + nonce + ':' + in.cnonce);
    QByteArray a2 = in.method + ':' + in.uri;
    if (qop == "auth-int")
        a2 += ':' + H(in.body);
    const QByteArray ha2 = H(a2);
    const QByteArray response = qop.isEmpty()
        ? H(ha1 + ':' + nonce + ':' + ha2)
        : H(ha1 + ':' + nonce + ':' + nc + ':' + in.cnonce + ':' + qop + ':' + ha2);

    Params p;
    p.set("username", in.username, true);
    p.set("realm", realm, true);
    p.set("nonce", nonce, true);
    p.set("uri", in.uri, true);
    p.set("response", response, true);
    // algorithm, qop and nc are set without the quoted flag, which the loop below reads to decide
    // between a bare and a quoted value.
    p.set("algorithm", algorithm);
    if (!qop.isEmpty()) {
        p.set("qop", qop);
        p.set("nc", nc);
        p.set("cnonce", in.cnonce, true);
    }
    if (c.params.has("opaque"))
        p.set("opaque", c.params.value("opaque"), true);
    QByteArray header = "Digest ";
    for (qsizetype i = 0; i < p.items.size(); ++i) {
        const Param& it = p.items[i];
        if (i)
            header += ", ";
        header += it.name + '=' + (it.wasQuoted ? quoted(it.value) : it.value);
    }
    return DigestAnswer{response, header};
}

} // namespace kivo::sip
