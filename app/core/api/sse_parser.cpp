/*
 * Turns raw bytes into event names in two stages. SseLineSplitter::feed uses validUtf8Prefix to
 * decode only whole characters and cuts the text into lines; SseEventParser::line takes such lines
 * one at a time and yields a name at the blank line that ends a block. Both keep state between
 * calls, so input must arrive in stream order.
 */
#include "sse_parser.h"

namespace kivo::api {

std::pair<qsizetype, bool> validUtf8Prefix(const QByteArray& b)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    const qsizetype n = b.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar c = p[i];
        int len = 0;
        // Narrowed after E0 and F0 to refuse overlong forms, after ED to refuse surrogates, and
        // after F4 to stay within U+10FFFF.
        uchar lo = 0x80, hi = 0xBF; // range of the second byte
        if (c < 0x80) len = 1;
        else if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) { len = 3; lo = 0xA0; }
        else if (c == 0xED) { len = 3; hi = 0x9F; }
        else if (c >= 0xE1 && c <= 0xEF) len = 3;
        else if (c == 0xF0) { len = 4; lo = 0x90; }
        else if (c == 0xF4) { len = 4; hi = 0x8F; }
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else return {i, true};
        for (int k = 1; k < len; ++k) {
            // Cut short, not invalid: the bytes 41 E2 82 give {1, false}, and feed carries the
            // last two over to the next read.
            if (i + k >= n)
                return {i, false};
            const uchar lower = k == 1 ? lo : 0x80, upper = k == 1 ? hi : 0xBF;
            if (p[i + k] < lower || p[i + k] > upper)
                return {i, true};
        }
        i += len;
    }
    return {i, false};
}

bool SseLineSplitter::feed(const QByteArray& bytes, const std::function<void(const QString&)>& onLine)
{
    m_carry += bytes;
    const auto [valid, invalid] = validUtf8Prefix(m_carry);
    const QString text = QString::fromUtf8(m_carry.constData(), valid);
    m_carry.remove(0, valid);
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            if (m_afterCR) { // the LF of a CR LF pair
                m_afterCR = false;
                continue;
            }
            onLine(m_pending);
            m_pending.clear();
        } else if (c == QLatin1Char('\r')) {
            onLine(m_pending);
            m_pending.clear();
            // The line was already delivered at the CR, so a following LF, even in a later read,
            // must not produce an empty line.
            m_afterCR = true;
        } else {
            m_afterCR = false;
            // Checked before appending, so a line of exactly m_maxLine UTF-16 units still passes.
            if (m_pending.size() >= m_maxLine)
                return false;
            m_pending.append(c);
        }
    }
    return !invalid;
}

std::optional<QString> SseEventParser::line(const QString& line)
{
    // Hands out the name and clears it, so "event: call" and a blank line return "call", while a
    // second blank line returns nothing.
    if (line.isEmpty())
        return std::exchange(m_pendingName, std::nullopt);
    // A line with no colon is a field with an empty value; one that starts with it, a comment.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QStringView field = QStringView(line).left(colon < 0 ? line.size() : colon);
    QStringView value = colon < 0 ? QStringView() : QStringView(line).mid(colon + 1);
    if (value.startsWith(QLatin1Char(' ')))
        value = value.mid(1);
    if (field == QLatin1String("id")) {
        m_lastId = value.toString();
    } else if (field == QLatin1String("event")) {
        // An empty name stands for the generic message, which names no data of ours.
        m_pendingName = value.isEmpty() ? std::nullopt : std::optional(value.toString());
    }
    return std::nullopt;
}

} // namespace kivo::api
