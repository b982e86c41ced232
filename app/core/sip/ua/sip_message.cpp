/*
 * Holds a message as a start line, an ordered list of header lines and a body, and answers
 * questions about them by scanning that list. Values stay raw text; cseq, topViaBranch, fromTag
 * and toTag parse them anew on each call, so a changed header takes effect at once. Lookups expect
 * long header names, since nothing here expands the name asked for. Writing with toBytes derives
 * Content-Length from the body.
 */
#include "sip_message.h"

#include "sip_grammar.h"
#include "sip_headers.h"

namespace kivo::sip {

namespace {

struct Compact {
    char letter;
    const char* name;
};
// The letters must be lower case, because expandCompactName folds its input before it compares.
constexpr Compact kCompact[] = {
    {'a', "Accept-Contact"}, {'b', "Referred-By"}, {'c', "Content-Type"}, {'d', "Request-Disposition"},
    {'e', "Content-Encoding"}, {'f', "From"}, {'i', "Call-ID"}, {'j', "Reject-Contact"},
    {'k', "Supported"}, {'l', "Content-Length"}, {'m', "Contact"}, {'n', "Identity-Info"},
    {'o', "Event"}, {'r', "Refer-To"}, {'s', "Subject"}, {'t', "To"}, {'u', "Allow-Events"},
    {'v', "Via"}, {'x', "Session-Expires"}, {'y', "Identity"},
};

// Headers whose single value may itself hold commas outside quotes.
constexpr const char* kNotLists[] = {
    "WWW-Authenticate", "Authorization", "Proxy-Authenticate", "Proxy-Authorization", "Date",
    "Subject", "Call-ID", "CSeq", "From", "To", "Content-Length", "Content-Type", "Max-Forwards",
    "User-Agent", "Server", "Organization", "Timestamp", "Retry-After", "Refer-To", "Referred-By",
    "Event", "Subscription-State", "Expires", "Min-Expires", "Content-Disposition", "Replaces",
    "Warning",
};

bool sameName(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

QByteArray expandCompactName(const QByteArray& name)
{
    if (name.size() == 1) {
        // Folds the letter's case, so "V" and "v" both give Via. A letter outside the table comes
        // back as it was.
        const char c = char(name[0] | 0x20);
        for (const Compact& k : kCompact)
            if (k.letter == c)
                return k.name;
    }
    return name;
}

// Headers outside kNotLists, unknown ones included, count as lists. A header whose single value
// may hold a bare comma has to be in that table, or headerValues cuts it in pieces.
bool isListHeader(QByteArrayView name)
{
    for (const char* n : kNotLists)
        if (sameName(name, n))
            return false;
    return true;
}

SipMessage SipMessage::request(const QByteArray& method, const QByteArray& uri)
{
    SipMessage m;
    m.method = method;
    m.requestUri = uri;
    return m;
}

// The code must not be 0, because a statusCode of 0 marks a request.
SipMessage SipMessage::response(int code, const QByteArray& reason)
{
    SipMessage m;
    m.statusCode = code;
    m.reasonPhrase = reason;
    return m;
}

bool SipMessage::hasHeader(QByteArrayView name) const
{
    for (const SipHeader& h : headers)
        if (sameName(h.name, name))
            return true;
    return false;
}

QByteArray SipMessage::header(QByteArrayView name) const
{
    for (const SipHeader& h : headers)
        if (sameName(h.name, name))
            return h.value;
    return {};
}

QList<QByteArray> SipMessage::headerLines(QByteArrayView name) const
{
    QList<QByteArray> out;
    for (const SipHeader& h : headers)
        if (sameName(h.name, name))
            out << h.value;
    return out;
}

// Values come in message order across lines: "Via: a, b" followed by "Via: c" gives a, b, c. Empty
// items between commas are kept.
QList<QByteArray> SipMessage::headerValues(QByteArrayView name) const
{
    QList<QByteArray> out;
    const bool list = isListHeader(name);
    for (const SipHeader& h : headers) {
        if (!sameName(h.name, name))
            continue;
        if (list)
            out << splitTopLevel(h.value, ',');
        else
            out << h.value;
    }
    return out;
}

int SipMessage::headerCount(QByteArrayView name) const
{
    int n = 0;
    for (const SipHeader& h : headers)
        if (sameName(h.name, name))
            ++n;
    return n;
}

void SipMessage::addHeader(const QByteArray& name, const QByteArray& value) { headers << SipHeader{name, value}; }

void SipMessage::prependHeader(const QByteArray& name, const QByteArray& value)
{
    headers.prepend(SipHeader{name, value});
}

void SipMessage::setHeader(const QByteArray& name, const QByteArray& value)
{
    // The first line of this name takes the value, in its place; the others go.
    QList<SipHeader> kept;
    bool placed = false;
    for (const SipHeader& h : std::as_const(headers)) {
        if (!sameName(h.name, name)) {
            kept << h;
        } else if (!placed) {
            // Keeps the old spelling of the name and the place in the order; only the value
            // changes.
            kept << SipHeader{h.name, value};
            placed = true;
        }
    }
    if (!placed)
        kept << SipHeader{name, value};
    headers = kept;
}

void SipMessage::removeHeader(QByteArrayView name)
{
    headers.removeIf([&](const SipHeader& h) { return sameName(h.name, name); });
}

std::optional<CSeq> SipMessage::cseq() const
{
    if (!hasHeader("CSeq"))
        return std::nullopt;
    return parseCSeq(header("CSeq"));
}

// Reads the first value rather than the first line, since one line may carry several Vias. A
// missing Via, an unreadable one and one without a branch all give an empty result.
QByteArray SipMessage::topViaBranch() const
{
    const QList<QByteArray> vias = headerValues("Via");
    if (vias.isEmpty())
        return {};
    auto via = parseVia(vias.first());
    return via ? via->params.value("branch") : QByteArray();
}

QByteArray SipMessage::fromTag() const
{
    // A missing header gives an empty value, which parseNameAddr refuses, so it ends as an empty
    // tag like an address without one.
    auto a = parseNameAddr(header("From"));
    return a ? a->params.value("tag") : QByteArray();
}

QByteArray SipMessage::toTag() const
{
    auto a = parseNameAddr(header("To"));
    return a ? a->params.value("tag") : QByteArray();
}

QByteArray SipMessage::toBytes() const
{
    QByteArray out;
    out.reserve(512 + body.size());
    if (isRequest())
        out += method + ' ' + requestUri + " SIP/2.0\r\n";
    else
        out += "SIP/2.0 " + QByteArray::number(statusCode) + ' ' + reasonPhrase + "\r\n";
    for (const SipHeader& h : headers) {
        // A stored Content-Length is left out and the length written from the body's bytes below,
        // so changing the body can't leave two lengths that disagree.
        if (sameName(h.name, "Content-Length"))
            continue;
        out += h.name + ": " + h.value + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

bool hasSdp(const SipMessage& m)
{
    // Matching just the start lets parameters follow the type, as in "application/sdp;
    // charset=utf-8".
    return !m.body.isEmpty() && m.header("Content-Type").trimmed().toLower().startsWith("application/sdp");
}

int bodyRefusal(const SipMessage& request)
{
    if (request.body.isEmpty())
        return 0;
    // Has to come before hasSdp, which is also false without a Content-Type and would turn this
    // 400 into a 415.
    if (!request.hasHeader("Content-Type"))
        return 400;
    return hasSdp(request) ? 0 : 415;
}

} // namespace kivo::sip
