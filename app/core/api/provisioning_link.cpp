/*
 * Converts between a provisioning link and its server and code; toText encodes both values so that
 * tryParse gets them back unchanged.
 */
#include "provisioning_link.h"

#include <QUrl>

namespace kivo::api {

using namespace Qt::Literals::StringLiterals;

namespace {

QString formDecode(QByteArray part)
{
    // Must come before percent-decoding: "a+b%2Bc" then gives "a b+c", keeping the encoded plus.
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

QString componentEncode(const QString& value)
{
    // The characters a URI component leaves as they are.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!~*'()"));
}

} // namespace

std::optional<ProvisioningLink> ProvisioningLink::tryParse(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare("kivo"_L1, Qt::CaseInsensitive) != 0
        || url.host().compare("provision"_L1, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    std::optional<QString> server, code;
    // Split while still encoded, so a %26 inside a value does not end the pair.
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QString key = formDecode(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : formDecode(pair.mid(eq + 1));
        // The first occurrence of a key wins. A key without "=" counts as present, with an empty
        // value.
        if (key == "server"_L1 && !server)
            server = value;
        else if (key == "code"_L1 && !code)
            code = value;
    }
    if (!server || !code)
        return std::nullopt;
    return ProvisioningLink{*server, *code};
}

QString ProvisioningLink::toText() const
{
    return "kivo://provision?server="_L1 + componentEncode(server) + "&code="_L1 + componentEncode(code);
}

} // namespace kivo::api
