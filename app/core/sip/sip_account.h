#pragma once
// The SIP settings of one phone line, as the session hands them to the call engine.
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <utility>

namespace kivo::sip {

// One ICE server as the Kivo server described it: the keys it sent ("urls", "username",
// "credential", ...), in its order, every value already reduced to text.
using IceServerEntry = QList<std::pair<QString, QString>>;

struct SipAccount {
    QString wssUrl;   // the SIP server's WebSocket address
    QString domain;   // also the domain of every dialled address that has none
    int id = 0;       // the phone line's id
    QString label;    // "" when the line has none
    QString number;   // "" when the line has none
    QString username; // SIP user name, which is also the line's extension
    QString password;
    std::optional<QString> displayName;
    QList<IceServerEntry> iceServers;

    // Every field a registration needs is filled in.
    bool isComplete() const;
    // Field by field. Whether a change needs the engine started again is the session's rule.
    bool operator==(const SipAccount&) const = default;
    const QString& extension() const { return username; }

    // The value of `key` in one ICE server entry, or an empty text.
    static QString iceValue(const IceServerEntry& server, const QString& key);
};

} // namespace kivo::sip
