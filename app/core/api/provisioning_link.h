#pragma once
// The link kivo://provision?server=<server>&code=<code> that carries a server and a one-time
// connection code (pasted on the connect screen, scanned as a QR code, shown when adding a
// device).
#include <QString>
#include <optional>

namespace kivo::api {

struct ProvisioningLink {
    QString server;
    QString code;

    // None unless the text is a kivo://provision link with both "server" and "code".
    static std::optional<ProvisioningLink> tryParse(const QString& text);
    // The link with both values percent-encoded as URI components.
    QString toText() const;
};

} // namespace kivo::api
