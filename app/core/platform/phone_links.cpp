/*
 * Turns links from other applications into dial targets and asks the host about being the handler
 * for them. A link comes either in an "open" call or in the list answering "ready"; both go
 * through deliver, which has numberFromLink decode, cut and check the link, then passes the target
 * on or logs a refusal. The handler is set before "ready" is sent, so a link that arrives in
 * between is not missed.
 */
#include "phone_links.h"

#include "host_channels.h"
#include "platform_log.h"

#include <QDebug>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace kivo::platform {

namespace {

const QString kChannel = QStringLiteral("kivo/links");
constexpr int kMaxSipTarget = 256;

// Strict percent-decoding: every "%" must start two hex digits and the bytes must be UTF-8.
std::optional<QString> percentDecoded(const QString& text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // A "%" needs two characters after it, so "%4" at the end is refused, while "%41" becomes
        // "A".
        if (i + 2 >= in.size() || !isxdigit(uchar(in[i + 1])) || !isxdigit(uchar(in[i + 2])))
            return std::nullopt;
        out += char(QByteArray::fromHex(in.mid(i + 1, 2)).at(0));
        i += 2;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for
    // more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(out);
    if (utf8.hasError())
        return std::nullopt;
    return decoded;
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0); }

// Characters that have no place in an address someone can read back: controls, bidi and other
// format characters, blanks, quotes and angle brackets.
bool unsafeInAddress(QChar c)
{
    const auto cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Other_Format || c.isSpace() || c == QLatin1Char('"')
        || c == QLatin1Char('\'') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('\\');
}

bool strictSipAddress(const QString& value)
{
    // The prefix counts too, which leaves 252 characters for the address.
    if (QStringLiteral("sip:").size() + value.size() > kMaxSipTarget)
        return false;
    for (QChar c : value)
        if (unsafeInAddress(c))
            return false;
    // Group 1 is the user part, group 2 a host name or a bracketed address, group 3 the port
    // without its colon.
    static const QRegularExpression form(QStringLiteral(
        "^([^@:;?]+)@([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch m = form.match(value);
    if (!m.hasMatch())
        return false;
    // Five digits reach 99999, so the form alone would let port 70000 through.
    if (m.capturedLength(3) > 0) {
        const int port = m.captured(3).toInt();
        if (port < 1 || port > 65535)
            return false;
    }
    return true;
}

void refuse(const QString& link, const char* why)
{
    // The link comes from outside: logged escaped and cut short, never as it came.
    qCWarning(platformLog).noquote() << QStringLiteral("phone link refused (%1): %2")
                                .arg(QLatin1String(why),
                                    QString::fromLatin1(QUrl::toPercentEncoding(link.left(300), ":/@+;?=&#*")));
}

void deliver(const QString& link, const std::function<void(const QString&)>& onTarget)
{
    if (const std::optional<QString> target = numberFromLink(link))
        onTarget(*target);
    else
        refuse(link, "not a phone number or SIP address");
}

} // namespace

std::optional<QString> numberFromLink(const QString& link)
{
    const qsizetype colon = link.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QString scheme = link.left(colon).toLower();
    // Decoded before the cut and the checks, so an escaped character is judged like a plain one:
    // "%23" counts as "#", and "%3B" ends the number like ";".
    std::optional<QString> rest = percentDecoded(link.mid(colon + 1));
    if (!rest)
        return std::nullopt;
    if (rest->startsWith(QLatin1String("//")))
        rest = rest->mid(2);
    static const QRegularExpression cut(QStringLiteral("[;?]"));
    const qsizetype end = rest->indexOf(cut);
    const QString value = (end < 0 ? *rest : rest->left(end)).trimmed();
    if (value.isEmpty())
        return std::nullopt;

    // An "@" makes it a SIP address whatever the scheme: "callto:user@host" gives "sip:user@host".
    if (scheme == QLatin1String("sip") || value.contains(QLatin1Char('@'))) {
        if (!strictSipAddress(value))
            return std::nullopt;
        return QStringLiteral("sip:") + value;
    }
    QString digits;
    // "+1 (23) 45-67" becomes "+1234567"; a letter stays in and fails the test below.
    for (QChar c : value) {
        if (isBlank(c) || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('(')
            || c == QLatin1Char(')') || c == QLatin1Char('/'))
            continue;
        digits += c;
    }
    static const QRegularExpression number(QStringLiteral("^\\+?[0-9*#]+$"));
    if (!number.match(digits).hasMatch())
        return std::nullopt;
    return digits;
}

bool holdsServiceCode(const QString& target)
{
    // A SIP target can match too, since its user part may hold either character.
    return target.contains(QLatin1Char('*')) || target.contains(QLatin1Char('#'));
}

namespace PhoneLinks {

// onTarget must hold a function: deliver calls it unchecked.
void listen(channel::BinaryMessenger* messenger, std::function<void(const QString&)> onTarget)
{
    if (!messenger)
        messenger = unconnectedMessenger();
    channel::MethodChannel links(kChannel, messenger);
    links.setMethodHandler([onTarget](const channel::MethodCall& call, channel::ReplyCallback reply) {
        if (call.method == QLatin1String("open")) {
            // An argument that is not text is ignored, but the host still gets its reply.
            if (call.argument.typeId() == QMetaType::QString)
                deliver(call.argument.toString(), onTarget);
        }
        reply({});
    });
    links.invoke(QStringLiteral("ready"), {}, [onTarget](const QVariant& waiting) {
        // An absent reply is taken as no links waiting.
        if (waiting.typeId() != QMetaType::QStringList)
            return;
        for (const QString& link : waiting.toStringList())
            deliver(link, onTarget);
    });
}

} // namespace PhoneLinks

namespace DefaultPhoneApp {

void isDefault(channel::BinaryMessenger* messenger, std::function<void(bool)> done)
{
    callHost(messenger, kChannel, QStringLiteral("isDefault"), {}, [done](const QVariant& r) {
        if (done)
            done(replyBool(r));
    });
}

void makeDefault(channel::BinaryMessenger* messenger, std::function<void(bool)> done)
{
    callHost(messenger, kChannel, QStringLiteral("makeDefault"), {}, [done](const QVariant& r) {
        if (done)
            done(replyBool(r));
    });
}

} // namespace DefaultPhoneApp

} // namespace kivo::platform
