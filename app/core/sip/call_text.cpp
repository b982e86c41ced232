#include "call_text.h"

#include "core/sip/ua/input_check.h"

#include <QRegularExpression>
#include <QUrl>

namespace kivo::sip::text {

std::optional<QString> causeText(const Cause& cause)
{
    const QString words = cause.reasonPhrase.isEmpty() ? cause.causeWord : cause.reasonPhrase;
    if (!cause.statusCode && words.isEmpty())
        return std::nullopt;
    if (!cause.statusCode)
        return words;
    return QStringLiteral("%1 %2").arg(*cause.statusCode).arg(words).trimmed();
}

std::optional<AssertedIdentity> parseAssertedIdentity(const QString& value)
{
    static const QRegularExpression re(
        QString::fromLatin1(R"re(^\s*(?:"((?:[^"\\]|\\.)*)"|([^<"]*?))\s*<(?:sips?|tel):([^@;>]+))re"));
    const QRegularExpressionMatch m = re.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    const QByteArray raw = m.captured(3).toUtf8();
    // A "%" that does not start a valid escape makes the value unreadable.
    static const QRegularExpression badEscape(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
    if (badEscape.match(m.captured(3)).hasMatch())
        return std::nullopt;
    const QByteArray decoded = QByteArray::fromPercentEncoding(raw);
    QString number = QString::fromUtf8(decoded);
    if (number.toUtf8() != decoded) // not UTF-8
        return std::nullopt;
    number = number.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    QString name = m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2);
    name = name.replace(QStringLiteral("\\\""), QStringLiteral("\"")).trimmed();
    AssertedIdentity out;
    out.number = number;
    if (!name.isEmpty())
        out.name = name;
    return out;
}

QString stripAliasPrefix(const QString& number)
{
    static const QRegularExpression re(QString::fromLatin1(R"re(^[*#]\d{1,3}((?:0|98|\+98)[1-9]\d{9})$)re"));
    const QRegularExpressionMatch m = re.match(number);
    return m.hasMatch() ? m.captured(1) : number;
}

std::optional<QString> kivoLine(const QStringList& values)
{
    if (values.isEmpty())
        return std::nullopt;
    static const QRegularExpression re(QString::fromLatin1(R"re(^\+?\d{4,20}$)re"));
    const QString v = values.first().trimmed();
    if (!re.match(v).hasMatch())
        return std::nullopt;
    return v;
}

std::optional<int> kivoElapsed(const QStringList& values)
{
    if (values.isEmpty())
        return std::nullopt;
    const QString v = values.first().trimmed();
    static const QRegularExpression digits(QString::fromLatin1(R"re(^\d{1,9}$)re"));
    if (!digits.match(v).hasMatch())
        return std::nullopt;
    const int seconds = v.toInt();
    if (seconds < 1 || seconds > 86400)
        return std::nullopt;
    return seconds;
}

bool completedElsewhere(const QStringList& reasonValues)
{
    static const QRegularExpression re(QString::fromLatin1(R"re(^\s*SIP\s*;.*\bcause\s*=\s*200\b)re"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& v : reasonValues)
        if (re.match(v).hasMatch())
            return true;
    return false;
}

bool isCallId(const QString& number)
{
    static const QRegularExpression re(QString::fromLatin1(R"re(^[0-9]{9,12}\.[0-9]{1,9}$)re"));
    return re.match(number.trimmed()).hasMatch();
}

namespace {

// Text from the far end as a log can show it: printable ASCII as it is, every other byte
// escaped, and no more than a line's worth.
QString shownRaw(const QByteArray& raw)
{
    constexpr qsizetype kMax = 160;
    QString out;
    for (const char c : raw.left(kMax)) {
        const uchar u = uchar(c);
        if (u < 0x20 || u >= 0x7f)
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QLatin1Char(c);
    }
    if (raw.size() > kMax)
        out += QStringLiteral("...");
    return out;
}

} // namespace

QString incomingTransferLine(const QByteArray& referTo, const SipAccount& line, const Cause& refusal)
{
    const auto own = parseUri(QStringLiteral("sip:%1@%2").arg(line.username, line.domain).toUtf8());
    QString why;
    const auto target = own ? transferTarget(referTo, *own, &why) : std::nullopt;
    if (target && refusal.isEmpty())
        return QStringLiteral("Incoming transfer to %1").arg(QString::fromLatin1(*target));
    if (target || why.isEmpty())
        why = causeText(refusal).value_or(QStringLiteral("refused"));
    return QStringLiteral("Incoming transfer to %1 refused: %2").arg(shownRaw(referTo.trimmed()), why);
}

QString loggedAddress(const QString& url)
{
    // By hand rather than through QUrl: an address QUrl refuses must lose its secret too.
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    qsizetype end = start;
    while (end < url.size() && url[end] != u'/' && url[end] != u'?' && url[end] != u'#')
        ++end;
    const qsizetype at = end > start ? url.lastIndexOf(u'@', end - 1) : -1;
    if (at < start)
        return url;
    return url.left(start) + url.mid(at + 1);
}

QString dialAddress(const QString& target, const QString& domain)
{
    if (target.startsWith(QLatin1String("sip:")) || target.contains(QLatin1Char('@')))
        return target;
    return QStringLiteral("sip:%1@%2").arg(target, domain);
}

MediaOptions mediaOptions(const SipAccount& account)
{
    MediaOptions out;
    for (const IceServerEntry& entry : account.iceServers) {
        QString url = SipAccount::iceValue(entry, QStringLiteral("urls"));
        if (url.isEmpty())
            url = SipAccount::iceValue(entry, QStringLiteral("url"));
        if (url.startsWith(QLatin1String("turn:")) || url.startsWith(QLatin1String("turns:")))
            out.relayOnly = true;
        IceServer server;
        if (!url.isEmpty())
            server.urls << url;
        server.username = SipAccount::iceValue(entry, QStringLiteral("username"));
        server.credential = SipAccount::iceValue(entry, QStringLiteral("credential"));
        out.iceServers << server;
    }
    return out;
}

std::optional<qsizetype> shownCall(const QList<CallInfo>& calls, const QString& focusedId)
{
    if (calls.isEmpty())
        return std::nullopt;
    QList<qsizetype> live;
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (!calls[i].isEnded() && !calls[i].isIncomingRinging())
            live << i;
    if (!live.isEmpty()) {
        const bool allHeld = std::all_of(live.begin(), live.end(), [&](qsizetype i) { return calls[i].held(); });
        for (qsizetype i : live)
            if (calls[i].id() == focusedId && (!calls[i].held() || allHeld))
                return i;
        for (qsizetype i : live)
            if (!calls[i].held())
                return i;
        return live.first();
    }
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (calls[i].isIncomingRinging())
            return i;
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (calls[i].id() == focusedId)
            return i;
    return 0;
}

} // namespace kivo::sip::text
