#include "input_check.h"

#include "sip_grammar.h"
#include "sip_headers.h"

#include <cstring>

namespace kivo::sip {

QString headerTextProblem(const QString& text)
{
    bool inQuote = false;
    int angle = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("control character");
        if (inQuote) {
            if (c == u'\\') {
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
        if (u < 0x20 || u >= 0x7f)
            return fail("target holds a control or non-ASCII character");
        const char a = char(u);
        if (a == '#') {
            out += "%23";
            continue;
        }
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
    if (!percentDecode(uri->user))
        return fail("target has a broken escape");
    return out;
}

} // namespace kivo::sip
