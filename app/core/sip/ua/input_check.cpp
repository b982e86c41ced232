/*
 * Screens text before it enters a SIP message and turns call targets into URIs fit to send. The
 * header checks return a problem string, where empty means accepted. checkTarget filters a target
 * character by character and then parses it. transferTarget takes only the user part and scheme
 * from a transfer address, rebuilds the URI on the line's own host and port, and passes it through
 * checkTarget as the last step.
 */
#include "input_check.h"

#include "sip_grammar.h"
#include "sip_headers.h"

#include <algorithm>
#include <cstring>

namespace kivo::sip {

QString headerTextProblem(const QString& text)
{
    bool inQuote = false;
    int angle = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // This runs before the quote handling, so control characters are refused inside quotes
        // too.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("control character");
        if (inQuote) {
            if (c == u'\\') {
                // Steps over the escaped character so that \" does not close the string. That also
                // skips the test at the top of the loop, so control characters are tested again
                // here. A backslash at the very end leaves the quote open and fails below.
                ++i;
                if (i < text.size() && (text[i].unicode() < 0x20 || text[i].unicode() == 0x7f))
                    return QStringLiteral("control character");
            } else if (c == u'"') {
                inQuote = false;
            }
            continue;
        }
        if (c == u'"')
            inQuote = true;
        else if (c == u'<')
            ++angle;
        else if (c == u'>' && --angle < 0)
            return QStringLiteral("unbalanced angle brackets");
    }
    if (inQuote)
        return QStringLiteral("unbalanced quotes");
    if (angle != 0)
        return QStringLiteral("unbalanced angle brackets");
    return {};
}

QString displayNameProblem(const QString& name) { return headerTextProblem(name); }

QString headerNameProblem(const QString& name)
{
    // The two encodings agree only for pure ASCII: "é" is one byte in Latin-1 and two in UTF-8.
    // Without the comparison, characters that Latin-1 cannot hold would reach isToken in altered
    // form.
    return isToken(name.toLatin1()) && name.toLatin1() == name.toUtf8() ? QString() : QStringLiteral("header name is not a token");
}

std::optional<QByteArray> checkTarget(const QString& target, QString* error)
{
    auto fail = [&](const char* why) -> std::optional<QByteArray> {
        if (error)
            *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    QByteArray out;
    for (QChar c : target) {
        const char16_t u = c.unicode();
        // The range test must come before the cast to char, which would otherwise turn U+0141 into
        // "A" (0x41).
        if (u < 0x20 || u >= 0x7f)
            return fail("target holds a control or non-ASCII character");
        const char a = char(u);
        // "*21#" becomes "*21%23".
        if (a == '#') {
            out += "%23";
            continue;
        }
        // "?" is not in the list, so a URI with headers already fails here. strchr would also
        // match a zero character, but the range test above has refused it. "%" passes, and broken
        // escapes in the user part are caught further down.
        const bool plain = (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9')
            || std::strchr("-_.!~*'()%;:@&=+$,/[]", a) != nullptr;
        if (!plain)
            return fail("target holds a character that is not allowed in a SIP address");
        out += a;
    }
    QString why;
    auto uri = parseUri(out, &why);
    if (!uri)
        return fail("target is not a SIP address");
    if (!uri->isSip())
        return fail("target is not a sip: or sips: address");
    // Decoding is only a test; the URI returned keeps its escapes.
    if (!percentDecode(uri->user))
        return fail("target has a broken escape");
    return out;
}

namespace {

// Expects decoded text: both callers run percentDecode first, so "%2A" is seen as "*".
bool isServiceCode(QByteArrayView text) { return text.contains('*') || text.contains('#'); }

// A user part fit to read back and dial: printable, no blanks, quotes or separators.
bool plainUser(const QByteArray& user)
{
    if (user.isEmpty() || user.size() > 64)
        return false;
    for (char c : user) {
        const uchar u = uchar(c);
        if (u <= 0x20 || u >= 0x7f || QByteArrayView("\"'<>\\@:;?,").contains(c))
            return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> transferTarget(QByteArrayView referTo, const SipUri& own, QString* why)
{
    auto refuse = [&](const char* text) -> std::optional<QByteArray> {
        if (why)
            *why = QString::fromLatin1(text);
        return std::nullopt;
    };
    const auto to = parseNameAddr(referTo);
    const auto uri = to ? parseUri(to->uri) : std::nullopt;
    if (!uri)
        return refuse("not an address");
    QByteArray user;
    QByteArray scheme = "sip";
    if (uri->scheme == "tel") {
        QByteArray number = uri->text.mid(4);
        // Parameters are cut off before decoding, so an escaped ";" does not count as a separator;
        // it stays in the number and fails the digit test. "+1-(234).5;ext=7" ends as "+12345".
        if (const qsizetype cut = number.indexOf(';'); cut >= 0)
            number.truncate(cut);
        const auto decoded = percentDecode(number);
        if (!decoded)
            return refuse("a broken escape");
        for (char c : *decoded)
            if (!QByteArrayView("-.()").contains(c))
                user += c;
        if (isServiceCode(user))
            return refuse("a service code");
        // One leading "+" and then digits, 32 characters at most with the "+". A lone "+" leaves
        // all_of an empty range, which counts as true, hence the separate test.
        const bool digits = !user.isEmpty() && user.size() <= 32
            && std::all_of(user.begin() + (user.startsWith('+') ? 1 : 0), user.end(), [](char c) { return c >= '0' && c <= '9'; })
            && user != "+";
        if (!digits)
            return refuse("not a phone number");
    } else if (uri->isSip()) {
        if (!uri->headers.isEmpty())
            return refuse("an address with headers");
        const auto decoded = percentDecode(uri->user);
        if (!decoded)
            return refuse("a broken escape");
        if (isServiceCode(*decoded))
            return refuse("a service code");
        // Host names compare without regard to case. An address without a port is accepted
        // whatever port the line uses; a port that is given must be the line's.
        if (uri->host.toLower() != own.host.toLower() || (uri->port && uri->port != own.port))
            return refuse("not on this line's domain");
        if (!uri->password.isEmpty() || !plainUser(*decoded))
            return refuse("not a plain address");
        // The checks ran on the decoded user, but the escaped form is kept because it goes back
        // into a URI.
        user = uri->user;
        scheme = uri->scheme;
    } else {
        return refuse("not a sip or tel address");
    }
    QByteArray target = scheme + ':' + user + '@' + own.host;
    if (own.port)
        target += ':' + QByteArray::number(own.port);
    QString problem;
    // The rebuilt URI must still pass the same filter as a dialled one; if it fails, that problem
    // becomes the reason.
    if (auto checked = checkTarget(QString::fromLatin1(target), &problem))
        return checked;
    if (why)
        *why = problem;
    return std::nullopt;
}

} // namespace kivo::sip
