/*
 * Cuts SIP text into tokens, quoted strings, lists and ';' parameters, and writes parameters back.
 * The readers copy what they return, so their results outlive the input buffer; trimmed is the
 * exception and returns a view into it. Params keeps its items in order and compares names without
 * regard to case. The wasQuoted flag travels from readParams to Params::toBytes, so a value that
 * came in quotes leaves in quotes.
 */
#include "sip_grammar.h"

#include <cstring>

namespace kivo::sip {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also matches the terminating NUL of its list, so without the test for 0 a NUL byte
    // would count as a token character.
    return c != 0 && std::strchr("-.!%*_+`'~", c) != nullptr;
}

bool isToken(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (!isTokenChar(c))
            return false;
    return true;
}

bool isLws(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimmed(QByteArrayView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isLws(s[b]))
        ++b;
    while (e > b && isLws(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// Gives at least one item: empty input yields one empty item, and "a,,b" yields three with an
// empty one in the middle. Callers decide whether empty items matter. An unterminated quote or '<'
// keeps the rest of the text in one item.
QList<QByteArray> splitTopLevel(QByteArrayView s, char sep)
{
    QList<QByteArray> out;
    bool inQuote = false;
    int angle = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (inQuote) {
            // Skips the escaped character, so that \" does not end the quoted string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inQuote = false;
        } else if (c == '"') {
            inQuote = true;
        } else if (c == '<') {
            ++angle;
        } else if (c == '>') {
            // A stray '>' must not take the depth below zero, or later separators would no longer
            // be seen as top level.
            if (angle > 0)
                --angle;
        } else if (c == sep && angle == 0) {
            out << trimmed(s.sliced(start, i - start)).toByteArray();
            start = i + 1;
        }
    }
    out << trimmed(s.sliced(start)).toByteArray();
    return out;
}

// Moves pos only on success; after a failure the caller still has the position of the opening
// quote.
std::optional<QByteArray> readQuoted(QByteArrayView s, qsizetype& pos)
{
    if (pos >= s.size() || s[pos] != '"')
        return std::nullopt;
    QByteArray text;
    for (qsizetype i = pos + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            if (i + 1 >= s.size())
                return std::nullopt;
            text += s[++i];
        } else if (c == '"') {
            pos = i + 1;
            return text;
        } else {
            text += c;
        }
    }
    return std::nullopt;
}

QByteArray quoted(QByteArrayView text)
{
    QByteArray out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

bool Params::has(QByteArrayView name) const
{
    for (const Param& p : items)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray Params::value(QByteArrayView name) const
{
    for (const Param& p : items)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    return {};
}

// Drops every item of this name and appends the new one at the end, so the order may change. An
// empty value without quote gives a bare flag such as ";lr"; with quote it gives name="".
void Params::set(const QByteArray& name, const QByteArray& value, bool quote)
{
    remove(name);
    items << Param{name, value, !value.isEmpty() || quote, quote};
}

void Params::remove(QByteArrayView name)
{
    items.removeIf([&](const Param& p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
}

QByteArray Params::toBytes() const
{
    QByteArray out;
    for (const Param& p : items) {
        out += ';' + p.name;
        if (p.hasValue)
            out += '=' + (p.wasQuoted ? quoted(p.value) : p.value);
    }
    return out;
}

static void skipLws(QByteArrayView s, qsizetype& i)
{
    while (i < s.size() && isLws(s[i]))
        ++i;
}

// Brackets and colon let an IPv6 host such as [::1] stand as an unquoted value.
static bool isValueChar(char c) { return isTokenChar(c) || c == '[' || c == ']' || c == ':'; }

// Appends to out as it goes, so after an error out may already hold the parameters before the bad
// one. Repeated names are kept, and Params::value then returns the first. A pos at the end of s is
// valid and reads nothing.
bool readParams(QByteArrayView s, qsizetype pos, Params& out, QString* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = QString::fromLatin1(why);
        return false;
    };
    qsizetype i = pos;
    skipLws(s, i);
    while (i < s.size()) {
        if (s[i] != ';')
            return fail("unexpected text after a value");
        ++i;
        skipLws(s, i);
        qsizetype b = i;
        while (i < s.size() && isTokenChar(s[i]))
            ++i;
        if (i == b)
            return fail("empty parameter");
        Param p;
        p.name = s.sliced(b, i - b).toByteArray();
        skipLws(s, i);
        if (i < s.size() && s[i] == '=') {
            ++i;
            skipLws(s, i);
            p.hasValue = true;
            if (i < s.size() && s[i] == '"') {
                auto q = readQuoted(s, i);
                if (!q)
                    return fail("unterminated quoted parameter");
                p.value = *q;
                p.wasQuoted = true;
            } else {
                b = i;
                while (i < s.size() && isValueChar(s[i]))
                    ++i;
                if (i == b)
                    return fail("empty parameter value");
                p.value = s.sliced(b, i - b).toByteArray();
            }
            skipLws(s, i);
        }
        out.items << p;
    }
    return true;
}

static int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<QByteArray> percentDecode(QByteArrayView s)
{
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both hex digits must lie inside s: in "%4" i + 2 is 2, equal to the size, so it fails.
        // "%41" passes and gives 16 * 4 + 1 = 65, 'A'.
        if (i + 2 >= s.size())
            return std::nullopt;
        const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

} // namespace kivo::sip
