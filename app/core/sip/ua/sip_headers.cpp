/*
 * Turns header values and URIs into structs and back, on top of the grammar helpers. The readers
 * trim the outer blanks, except parseUri, which refuses blanks, and they return nothing on bad
 * input, most with a reason in the optional error text. parseNameAddr and parseVia find where the
 * address or sent-by ends and hand the remainder to readParams. An address keeps its URI as plain
 * text with little more than a check for a colon; parseUri has to be called on it to get the
 * parts.
 */
#include "sip_headers.h"

#include "sip_message.h"

namespace kivo::sip {

namespace {

// Accepts a null error, so callers need not test the pointer before they report.
bool setError(QString* error, const char* why)
{
    if (error)
        *error = QString::fromLatin1(why);
    return false;
}

bool isHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_';
}

bool isSchemeText(QByteArrayView s)
{
    // Setting bit 0x20 folds an upper-case letter to lower case ('S' 0x53 becomes 's' 0x73), so
    // one range test covers both. A digit may follow but not lead.
    if (s.isEmpty() || !((s[0] | 0x20) >= 'a' && (s[0] | 0x20) <= 'z'))
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-'
                || c == '.'))
            return false;
    return true;
}

// host[:port], host may be an IPv6 reference in brackets.
bool readHostPort(QByteArrayView s, QByteArray& host, int& port)
{
    // The host keeps its brackets, so "[::1]:5070" gives "[::1]" and 5070 and can be written back
    // unchanged. Port 0 stands for no port given.
    qsizetype i = 0;
    if (s.startsWith('[')) {
        i = s.indexOf(']');
        if (i < 0)
            return false;
        ++i;
    } else {
        while (i < s.size() && isHostChar(s[i]))
            ++i;
    }
    host = s.first(i).toByteArray();
    if (host.isEmpty())
        return false;
    port = 0;
    if (i == s.size())
        return true;
    // Whatever follows the host must be a colon with something after it, so "host:" and "[::1]x"
    // are both refused.
    if (s[i] != ':' || i + 1 == s.size())
        return false;
    auto n = parseNumber(s.sliced(i + 1), 65535);
    if (!n)
        return false;
    port = int(*n);
    return true;
}

// URI parameters have no LWS and a wider set of characters than header parameters.
bool readUriParams(QByteArrayView s, Params& out)
{
    // Appends the parameters to out; the caller has already cut off the leading ';'.
    // "lr;transport=tcp" gives a flag and a pair, while "=tcp" fails for want of a name.
    if (s.isEmpty())
        return true;
    const QList<QByteArray> parts = s.toByteArray().split(';');
    for (const QByteArray& part : parts) {
        if (part.isEmpty())
            continue; // "sip:host;;lr" is tolerated
        const qsizetype eq = part.indexOf('=');
        Param p;
        p.name = eq < 0 ? part : part.first(eq);
        if (p.name.isEmpty())
            return false;
        if (eq >= 0) {
            p.hasValue = true;
            p.value = part.sliced(eq + 1);
        }
        out.items << p;
    }
    return true;
}

bool hasLwsOrControl(QByteArrayView s)
{
    // The cast matters where char is signed: a UTF-8 byte above 0x7f would be negative there and
    // count as a control character.
    for (char c : s)
        if (uchar(c) <= 0x20 || c == 0x7f)
            return true;
    return false;
}

} // namespace

std::optional<quint32> parseNumber(QByteArrayView value, quint32 max)
{
    const QByteArrayView v = trimmed(value);
    // Ten digits at most keep the sum below 10^10, which fits quint64, so the loop can't overflow.
    // Leading zeros count towards the ten.
    if (v.isEmpty() || v.size() > 10)
        return std::nullopt;
    quint64 n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + quint64(c - '0');
    }
    // Compared while still 64 bits wide: 4294967296 would wrap to 0 if narrowed first, but here it
    // is refused.
    if (n > max)
        return std::nullopt;
    return quint32(n);
}

// Cuts from the outside in. For "sip:bob:pw@host:5070;lr?Subject=x" the user part goes first, then
// the headers after '?', then the parameters after ';', which leaves "host:5070" for readHostPort.
// Text without a usable scheme fails; on failure no partly filled URI is returned.
std::optional<SipUri> parseUri(QByteArrayView text, QString* error)
{
    SipUri uri;
    uri.text = text.toByteArray();
    if (text.isEmpty() || hasLwsOrControl(text)) {
        setError(error, "URI is empty or holds blanks");
        return std::nullopt;
    }
    const qsizetype colon = text.indexOf(':');
    if (colon <= 0 || !isSchemeText(text.first(colon))) {
        setError(error, "URI has no scheme");
        return std::nullopt;
    }
    uri.scheme = text.first(colon).toByteArray().toLower();
    // Other schemes such as tel: stop here with just scheme and text filled, so host, user and
    // params stay empty for them.
    if (!uri.isSip())
        return uri;
    QByteArrayView rest = text.sliced(colon + 1);
    // The user part is taken off before ';' is searched for, because it may hold one itself: in
    // "sip:+49;phone-context=x@host" everything before '@' is the user.
    const qsizetype at = rest.lastIndexOf('@');
    if (at >= 0) {
        QByteArrayView userInfo = rest.first(at);
        const qsizetype pw = userInfo.indexOf(':');
        uri.user = (pw < 0 ? userInfo : userInfo.first(pw)).toByteArray();
        if (pw >= 0)
            uri.password = userInfo.sliced(pw + 1).toByteArray();
        if (uri.user.isEmpty()) {
            setError(error, "URI has an empty user part");
            return std::nullopt;
        }
        rest = rest.sliced(at + 1);
    }
    const qsizetype q = rest.indexOf('?');
    if (q >= 0) {
        uri.headers = rest.sliced(q + 1).toByteArray();
        rest = rest.first(q);
    }
    const qsizetype semi = rest.indexOf(';');
    QByteArrayView hostPort = semi < 0 ? rest : rest.first(semi);
    if (!readHostPort(hostPort, uri.host, uri.port)) {
        setError(error, "URI has no valid host");
        return std::nullopt;
    }
    if (semi >= 0 && !readUriParams(rest.sliced(semi + 1), uri.params)) {
        setError(error, "URI has an empty parameter");
        return std::nullopt;
    }
    return uri;
}

// For sip and sips the text field is ignored, so changes to the parts show up here and changes to
// text do not. For other schemes it is the other way round.
QByteArray SipUri::toBytes() const
{
    if (!isSip())
        return text;
    QByteArray out = scheme + ':';
    if (!user.isEmpty()) {
        out += user;
        if (!password.isEmpty())
            out += ':' + password;
        out += '@';
    }
    out += host;
    if (port)
        out += ':' + QByteArray::number(port);
    out += params.toBytes();
    if (!headers.isEmpty())
        out += '?' + headers;
    return out;
}

QString SipUri::userDecoded() const
{
    auto d = percentDecode(user);
    // A malformed escape such as "bob%4" is shown as written instead of giving an empty name.
    return QString::fromUtf8(d ? *d : user);
}

// Three forms are accepted: a quoted name before <URI>, a token name or none before <URI>, and a
// bare URI. Each branch sets afterUri to the position where the header parameters start, and
// readParams must then consume the value to its end.
std::optional<NameAddr> parseNameAddr(QByteArrayView value, QString* error)
{
    const QByteArrayView v = trimmed(value);
    NameAddr a;
    qsizetype i = 0;
    qsizetype afterUri = -1;
    if (v.startsWith('"')) {
        auto name = readQuoted(v, i);
        if (!name) {
            setError(error, "unterminated quoted display name");
            return std::nullopt;
        }
        a.displayName = QString::fromUtf8(*name);
        while (i < v.size() && isLws(v[i]))
            ++i;
        if (i >= v.size() || v[i] != '<') {
            setError(error, "display name without <URI>");
            return std::nullopt;
        }
    } else {
        const qsizetype lt = v.indexOf('<');
        if (lt >= 0) {
            const QByteArrayView name = trimmed(v.first(lt));
            for (char c : name)
                if (!isTokenChar(c) && !isLws(c)) {
                    setError(error, "display name needs quotes");
                    return std::nullopt;
                }
            // Runs of blanks between the words of an unquoted name become a single space.
            a.displayName = QString::fromUtf8(name.toByteArray().simplified());
            i = lt;
        }
    }
    // Both kinds of display name leave i on the '<'. An empty value falls through to the bare form
    // and is refused there as an empty URI.
    if (i < v.size() && v[i] == '<') {
        const qsizetype gt = v.indexOf('>', i);
        if (gt < 0) {
            setError(error, "unbalanced angle brackets");
            return std::nullopt;
        }
        const QByteArrayView uri = v.sliced(i + 1, gt - i - 1);
        if (uri.isEmpty() || hasLwsOrControl(uri) || uri.contains('<')) {
            setError(error, "blank or bracket inside <URI>");
            return std::nullopt;
        }
        a.uri = uri.toByteArray();
        afterUri = gt + 1;
    } else {
        // In a bare address the first ';' starts the header parameters: "sip:b@h;tag=1" gives the
        // URI "sip:b@h" and a tag. In "<sip:b@h;lr>;tag=1" the lr belongs to the URI.
        qsizetype e = v.indexOf(';');
        if (e < 0)
            e = v.size();
        const QByteArrayView uri = trimmed(v.first(e));
        if (uri.isEmpty() || hasLwsOrControl(uri) || uri.contains('?') || uri.contains(',') || uri.contains('"')
            || uri.contains('>')) {
            setError(error, "URI with such characters needs <>");
            return std::nullopt;
        }
        a.uri = uri.toByteArray();
        afterUri = e;
    }
    if (!a.uri.contains(':')) {
        setError(error, "URI has no scheme");
        return std::nullopt;
    }
    if (!readParams(v, afterUri, a.params, error))
        return std::nullopt;
    return a;
}

QByteArray NameAddr::toBytes() const
{
    QByteArray out;
    if (!displayName.isEmpty())
        out += quoted(displayName.toUtf8()) + ' ';
    // The brackets keep a ';' inside the URI from being read as the start of the header
    // parameters.
    out += '<' + uri + '>';
    out += params.toBytes();
    return out;
}

std::optional<Via> parseVia(QByteArrayView value, QString* error)
{
    const QByteArrayView v = trimmed(value);
    qsizetype i = 0;
    auto skip = [&] {
        while (i < v.size() && isLws(v[i]))
            ++i;
    };
    auto token = [&] {
        const qsizetype b = i;
        while (i < v.size() && isTokenChar(v[i]))
            ++i;
        return v.sliced(b, i - b);
    };
    // Protocol name, version and transport, with blanks allowed around the slashes, so "SIP / 2.0
    // / UDP host" reads like "SIP/2.0/UDP host".
    QByteArrayView parts[3];
    for (int k = 0; k < 3; ++k) {
        skip();
        parts[k] = token();
        skip();
        // The i++ steps over the slash, which must follow the first two parts. The third is
        // followed by the sent-by, so no slash is asked for.
        if (parts[k].isEmpty() || (k < 2 && (i >= v.size() || v[i++] != '/'))) {
            setError(error, "Via has no protocol");
            return std::nullopt;
        }
    }
    if (parts[0].compare("SIP", Qt::CaseInsensitive) != 0 || parts[1] != "2.0") {
        setError(error, "Via names another protocol version");
        return std::nullopt;
    }
    Via via;
    via.transport = parts[2].toByteArray().toUpper();
    skip();
    qsizetype e = v.indexOf(';', i);
    if (e < 0)
        e = v.size();
    const QByteArrayView sentBy = trimmed(v.sliced(i, e - i));
    // Host and port are read here just to check the sent-by; the Via keeps it as one piece of
    // text.
    QByteArray host;
    int port = 0;
    if (!readHostPort(sentBy, host, port)) {
        setError(error, "Via has no valid sent-by");
        return std::nullopt;
    }
    via.sentBy = sentBy.toByteArray();
    if (!readParams(v, e, via.params, error))
        return std::nullopt;
    return via;
}

QByteArray Via::toBytes() const { return "SIP/2.0/" + transport + ' ' + sentBy + params.toBytes(); }

std::optional<CSeq> parseCSeq(QByteArrayView value, QString* error)
{
    const QByteArrayView v = trimmed(value);
    qsizetype i = 0;
    // The number ends at the first blank, so "314 INVITE" splits into 314 and INVITE. "314INVITE"
    // fails as a number, and a lone "314" fails for its empty method.
    while (i < v.size() && !isLws(v[i]))
        ++i;
    auto n = parseNumber(v.first(i));
    const QByteArrayView method = trimmed(v.sliced(i));
    if (!n || !isToken(method)) {
        setError(error, "CSeq is not a number and a method");
        return std::nullopt;
    }
    return CSeq{*n, method.toByteArray()};
}

// Takes the leading token as the scheme, in its own case, and the rest as a comma list. Commas
// inside quotes do not split: realm="a,b", nonce="c" gives two parameters. One item without a name
// or '=' makes the whole challenge fail.
std::optional<Challenge> parseChallenge(QByteArrayView value)
{
    const QByteArrayView v = trimmed(value);
    qsizetype i = 0;
    while (i < v.size() && isTokenChar(v[i]))
        ++i;
    if (i == 0)
        return std::nullopt;
    Challenge c;
    c.scheme = v.first(i).toByteArray();
    for (const QByteArray& item : splitTopLevel(v.sliced(i), ',')) {
        // A scheme without parameters arrives here as one empty item, because splitTopLevel never
        // returns an empty list.
        if (item.isEmpty())
            continue;
        const qsizetype eq = item.indexOf('=');
        if (eq <= 0)
            return std::nullopt;
        Param p;
        p.name = trimmed(QByteArrayView(item).first(eq)).toByteArray().toLower();
        QByteArrayView val = trimmed(QByteArrayView(item).sliced(eq + 1));
        p.hasValue = true;
        if (val.startsWith('"')) {
            qsizetype pos = 0;
            auto q = readQuoted(val, pos);
            if (!q)
                return std::nullopt;
            p.value = *q;
            p.wasQuoted = true;
        } else {
            p.value = val.toByteArray();
        }
        c.params.items << p;
    }
    return c;
}

} // namespace kivo::sip
