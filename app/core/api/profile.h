#pragma once
// The signed-in user as the server describes it: the answer of the profile request and of
// both sign-ins. Pure readers; no I/O.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace kivo::api {

struct CallerId {
    QString number;
    QString prefix; // service code dialled in front of a national number to present this ID
    std::optional<QString> label;
    std::optional<QString> aliasOf;

    static CallerId fromJson(const QJsonObject& o);
    // Only the ASCII digits of `text`; other digits (Persian, Arabic-Indic) are dropped too.
    static QString digits(const QString& text);
    // What to dial to reach `number` while presenting this caller ID.
    QString dialTarget(const QString& number) const;
};

// One ICE server as the server described it: the keys it sent ("urls", "username",
// "credential", ...), in its order, every value already reduced to text.
using IceServerEntry = QList<std::pair<QString, QString>>;

// The SIP settings the server gives a line; the session hands them to the call engine.
struct LineAccount {
    QString wssUrl;
    QString domain;
    QString username;
    QString password;
    std::optional<QString> displayName;
    QList<IceServerEntry> iceServers;
};

struct PhoneLine {
    int id = 0;
    QString extension;
    QString number;
    QString label;
    QList<CallerId> callerIds;
    std::optional<LineAccount> account; // none: the line cannot register

    static PhoneLine fromJson(const QJsonObject& o);
    // The number when there is one, else the extension.
    QString shown() const { return number.isEmpty() ? extension : number; }
};

struct PhoneProfile {
    QString username;
    QString displayName;
    qint64 avatarVersion = 0;
    QString deviceName;
    std::optional<QString> tenantName;
    std::optional<QString> language;
    std::optional<QString> accentColor;
    QList<PhoneLine> lines;
    // The object as the server sent it, minus "token": what the saved session keeps and
    // reads back through fromJson.
    QJsonObject json;

    static PhoneProfile fromJson(const QJsonObject& o);
    // The lines with a SIP account, in order: the only ones that register and place calls.
    QList<PhoneLine> registrable() const;
};

} // namespace kivo::api
