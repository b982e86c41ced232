/*
 * Reads raw bytes into a SipMessage and refuses the whole message at the first fault, with a
 * reason. parseSipMessage splits the header block into unfolded lines, checks the start line, then
 * checks and stores the headers one by one, and takes the body last. Missing or repeated headers
 * do not stop it; requestProblem looks for those in the finished message. badRequestAnswer works
 * on the raw bytes instead, so that a request which failed to parse can still get a 400.
 */
#include "sip_parser.h"

#include "sip_grammar.h"
#include "sip_headers.h"

namespace kivo::sip {

namespace {

ParseResult reject(const QString& why) { return ParseResult{std::nullopt, why}; }

// Tab is allowed as a blank. The cast keeps UTF-8 bytes from looking negative, and so below 0x20,
// where char is signed.
bool isControl(char c) { return (uchar(c) < 0x20 && c != '\t') || c == 0x7f; }

bool hasControl(QByteArrayView s)
{
    for (char c : s)
        if (isControl(c))
            return true;
    return false;
}

// Control characters may appear in a header value only as quoted pairs inside a quoted string.
bool hasLooseControl(QByteArrayView s)
{
    bool inQuote = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (inQuote && c == '\\') {
            ++i;
            // Even escaped, a CR or LF is refused, since it would break the header line once
            // written out. Other control characters pass after a backslash inside quotes, and
            // nowhere else.
            if (i < s.size() && (s[i] == '\r' || s[i] == '\n'))
                return true;
            continue;
        }
        if (c == '"')
            inQuote = !inQuote;
        else if (isControl(c))
            return true;
    }
    return false;
}

// Returns an empty text when the line is good, and fills m only then. The method has to be in m
// before the headers are checked, because checkHeader compares CSeq with it.
QString checkRequestLine(QByteArrayView line, SipMessage& m)
{
    // split keeps empty parts, so two blanks in a row give four parts and the line is refused.
    const QList<QByteArray> parts = line.toByteArray().split(' ');
    if (parts.size() != 3)
        return QStringLiteral("request line must be method, URI and version separated by single spaces");
    if (!isToken(parts[0]))
        return QStringLiteral("method is not a token");
    if (parts[2] != "SIP/2.0")
        return QStringLiteral("unsupported SIP version");
    const QByteArrayView uri = parts[1];
    if (uri.startsWith('<'))
        return QStringLiteral("Request-URI in angle brackets");
    QString err;
    auto parsed = parseUri(uri, &err);
    if (!parsed)
        return QStringLiteral("bad Request-URI: %1").arg(err);
    if (parsed->isSip() && !parsed->headers.isEmpty())
        return QStringLiteral("Request-URI holds headers");
    m.method = parts[0];
    m.requestUri = parts[1];
    return {};
}

QString checkStatusLine(QByteArrayView line, SipMessage& m)
{
    if (!line.startsWith("SIP/2.0 "))
        return QStringLiteral("unsupported SIP version");
    // Eight is the length of "SIP/2.0 ". In "SIP/2.0 486 Busy Here" the code is cut at the next
    // blank and the reason keeps its own blanks. A line that ends after the code is accepted with
    // an empty reason.
    const QByteArrayView rest = line.sliced(8);
    const qsizetype sp = rest.indexOf(' ');
    const QByteArrayView code = sp < 0 ? rest : rest.first(sp);
    if (code.size() != 3)
        return QStringLiteral("status code must have three digits");
    auto n = parseNumber(code);
    if (!n || *n < 100 || *n > 699)
        return QStringLiteral("status code out of range");
    m.statusCode = int(*n);
    m.reasonPhrase = sp < 0 ? QByteArray() : rest.sliced(sp + 1).toByteArray();
    return {};
}

bool sameName(QByteArrayView a, const char* b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Relies on two earlier steps: the name is already in its long form, and m already holds the start
// line. Headers not named here pass unchecked. An empty result means the header is good.
QString checkHeader(const SipHeader& h, const SipMessage& m)
{
    QString err;
    const QByteArray& n = h.name;
    if (sameName(n, "Via")) {
        // Each value of the line must be readable by itself, so an empty one, as in "a,,b", fails
        // the message.
        for (const QByteArray& v : splitTopLevel(h.value, ','))
            if (!parseVia(v, &err))
                return QStringLiteral("bad Via: %1").arg(v.isEmpty() ? QStringLiteral("empty value") : err);
    } else if (sameName(n, "From") || sameName(n, "To")) {
        if (!parseNameAddr(h.value, &err))
            return QStringLiteral("bad %1: %2").arg(QString::fromLatin1(n), err);
    } else if (sameName(n, "Contact") || sameName(n, "Route") || sameName(n, "Record-Route")) {
        // A lone "*" is no address but is a legal Contact, used to remove all registrations, so it
        // must not reach parseNameAddr.
        if (sameName(n, "Contact") && trimmed(h.value) == "*")
            return {};
        for (const QByteArray& v : splitTopLevel(h.value, ','))
            if (!parseNameAddr(v, &err))
                return QStringLiteral("bad %1: %2").arg(QString::fromLatin1(n), v.isEmpty() ? QStringLiteral("empty value") : err);
    } else if (sameName(n, "CSeq")) {
        auto c = parseCSeq(h.value, &err);
        if (!c)
            return QStringLiteral("bad CSeq");
        // Compared with regard to case, since SIP methods are case-sensitive: "invite" does not
        // match INVITE.
        if (m.isRequest() && c->method != m.method)
            return QStringLiteral("CSeq method differs from the request method");
    } else if (sameName(n, "Max-Forwards")) {
        if (!parseNumber(h.value, 255))
            return QStringLiteral("bad Max-Forwards");
    } else if (sameName(n, "Content-Length")) {
        if (!parseNumber(h.value))
            return QStringLiteral("bad Content-Length");
    } else if (sameName(n, "Date")) {
        if (!trimmed(h.value).endsWith("GMT"))
            return QStringLiteral("Date must be in GMT");
    }
    return {};
}

} // namespace

ParseResult parseSipMessage(QByteArrayView data)
{
    if (data.size() > kMaxSipMessage)
        return reject(QStringLiteral("message too large"));
    // Leading blank lines are keep-alives on stream transports.
    qsizetype pos = 0;
    // Each match proves that two more bytes exist, so pos never passes the end and sliced stays
    // valid.
    while (data.sliced(pos).startsWith("\r\n"))
        pos += 2;

    // Header block: lines up to the first empty one; a bare LF is accepted as a line end.
    QList<QByteArray> lines;
    bool ended = false;
    while (pos < data.size()) {
        qsizetype nl = data.indexOf('\n', pos);
        if (nl < 0)
            nl = data.size();
        QByteArrayView line = data.sliced(pos, nl - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        // Without a final LF nl equals the size, and nl + 1 would lie past the end; the body is
        // sliced from pos later, which must stay within data.
        pos = qMin(nl + 1, data.size());
        if (line.isEmpty()) {
            ended = true;
            break;
        }
        // A line that starts with a blank continues the one before it. With nothing read yet there
        // is none to continue, and with one line read it would extend the start line, which may
        // not be folded.
        if (isLws(line[0])) {
            if (lines.isEmpty())
                return reject(QStringLiteral("message starts with a blank"));
            if (lines.size() == 1)
                return reject(QStringLiteral("start line is folded"));
            lines.last() += ' ' + trimmed(line).toByteArray();
        } else {
            lines << line.toByteArray();
        }
    }
    if (lines.isEmpty())
        return reject(QStringLiteral("empty message"));
    // A frame that ends right after the last header is taken as having no body.
    (void)ended;

    SipMessage m;
    const QByteArray& start = lines.first();
    if (hasControl(start))
        return reject(QStringLiteral("control character in the start line"));
    // A message that starts with "SIP/" is read as a response, so another version is reported as
    // unsupported and not as a bad request line.
    const QString startError =
        start.startsWith("SIP/") ? checkStatusLine(start, m) : checkRequestLine(start, m);
    if (!startError.isEmpty())
        return reject(startError);

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return reject(QStringLiteral("header line without a name"));
        const QByteArrayView name = trimmed(QByteArrayView(line).first(colon));
        if (!isToken(name))
            return reject(QStringLiteral("header name is not a token"));
        const QByteArrayView value = trimmed(QByteArrayView(line).sliced(colon + 1));
        if (hasLooseControl(value))
            return reject(QStringLiteral("control character in %1").arg(QString::fromLatin1(name)));
        // Expanded before the check, so "v" is tested as a Via and later found under that name.
        SipHeader h{expandCompactName(name.toByteArray()), value.toByteArray()};
        const QString err = checkHeader(h, m);
        if (!err.isEmpty())
            return reject(err);
        m.headers << h;
    }

    const QByteArrayView rest = data.sliced(pos);
    if (m.hasHeader("Content-Length")) {
        // The dereference relies on checkHeader, which has already refused a message with an
        // unreadable Content-Length. With several such lines the first decides; requestProblem
        // reports the repeat.
        const quint32 length = *parseNumber(m.header("Content-Length"));
        if (length > quint32(rest.size()))
            return reject(QStringLiteral("Content-Length is larger than the body"));
        // Bytes beyond the stated length are dropped: a length of 5 with 9 bytes left gives a body
        // of the first 5.
        m.body = rest.first(length).toByteArray();
    } else {
        m.body = rest.toByteArray();
    }
    return ParseResult{std::move(m), {}};
}

// Gives a short phrase for the first problem found, or an empty result. Via may repeat, as each
// hop adds one, and Max-Forwards may be absent. A second Content-Length counts as a problem even
// if it states the same number.
QByteArray requestProblem(const SipMessage& r)
{
    for (const char* name : {"From", "To", "Call-ID", "CSeq", "Via"})
        if (!r.hasHeader(name))
            return QByteArray("Missing ") + name;
    for (const char* name : {"From", "To", "Call-ID", "CSeq", "Max-Forwards"})
        if (r.headerCount(name) > 1)
            return QByteArray("Repeated ") + name;
    if (r.headerCount("Content-Length") > 1)
        return "Conflicting Content-Length";
    return {};
}

std::optional<QPair<int, QString>> sipfragStatus(const QByteArray& body)
{
    const qsizetype end = body.indexOf('\n');
    const QByteArray line = (end < 0 ? body : body.left(end)).trimmed();
    // Eleven is "SIP/2.0 " plus three digits, the shortest line that carries a status.
    if (!line.startsWith("SIP/2.0 ") || line.size() < 11)
        return std::nullopt;
    auto code = parseNumber(line.mid(8, 3), 699);
    // The character after the code must be a blank: "SIP/2.0 180 Ringing" gives 180 and "Ringing",
    // while "SIP/2.0 1800" is refused. A line of exactly 11 characters has an empty reason.
    if (!code || *code < 100 || (line.size() > 11 && line[11] != ' '))
        return std::nullopt;
    return qMakePair(int(*code), QString::fromUtf8(line.mid(12)));
}

// Builds the 400 without parseSipMessage, copying just the headers a response needs. It gives
// nothing for a response or an ACK, neither of which is ever answered, and for input whose first
// line holds no blank.
std::optional<SipMessage> badRequestAnswer(QByteArrayView data)
{
    const QList<QByteArray> lines = data.first(qMin(data.size(), kMaxSipMessage)).toByteArray().split('\n');
    const QByteArray start = lines.value(0).trimmed();
    if (start.startsWith("SIP/") || start.startsWith("ACK ") || !start.contains(' '))
        return std::nullopt;
    SipMessage answer = SipMessage::response(400, "Bad Request");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break;
        const qsizetype colon = line.indexOf(':');
        // Continuation lines and lines without a name are passed over here, not refused, because
        // the input is already known to be malformed.
        if (colon <= 0 || isLws(line[0]))
            continue;
        const QByteArray name = expandCompactName(trimmed(QByteArrayView(line).first(colon)).toByteArray());
        const QByteArray value = trimmed(QByteArrayView(line).sliced(colon + 1)).toByteArray();
        if (hasControl(value))
            continue;
        for (const char* wanted : {"Via", "From", "To", "Call-ID", "CSeq"})
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                answer.addHeader(wanted, value);
    }
    // Without all five the sender could not match the answer to its request, so none is made. A
    // needed header skipped above for a control character ends here too.
    for (const char* needed : {"Via", "From", "To", "Call-ID", "CSeq"})
        if (!answer.hasHeader(needed))
            return std::nullopt;
    if (answer.headerCount("To") != 1 || answer.headerCount("From") != 1)
        return std::nullopt;
    // A response other than 100 needs a tag in To. The search is on plain text, because the To may
    // be the very header that could not be parsed.
    if (!answer.header("To").contains(";tag="))
        answer.setHeader("To", answer.header("To") + ";tag=bad");
    return answer;
}

} // namespace kivo::sip
