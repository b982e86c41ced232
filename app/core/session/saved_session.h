#pragma once
// The content of session.json, and the split of a saved session into what the file may hold
// and what only the credential store may hold (the bearer token, each line's SIP password and
// the "credential" of each of its ICE servers).
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace kivo::session {

struct SavedSession {
    QString server;
    QString token;
    // The server's last profile answer without "token"; with the secrets when they are known.
    std::optional<QJsonObject> profile;

    // session.json: "server", and "profile" without any secret. Never the token.
    QJsonObject toJson() const;
    // Needs an object whose "server" is a text. A "profile" that is no object reads as none;
    // a "token" or secrets left in the file by older versions are kept.
    static std::optional<SavedSession> fromJson(const QJsonValue& value);
};

// The secrets of one saved session, as they are serialised into the credential store entry.
struct SessionSecrets {
    QString token;
    // line id → {"password": text, "credentials": {ice server index: value}}
    QJsonObject lines;

    QByteArray encode() const;
    static std::optional<SessionSecrets> decode(const QByteArray& bytes);

    // The secrets a profile holds (SIP passwords and ICE credentials, keyed by line id).
    static QJsonObject collect(const QJsonObject& profile);
    // Puts the stored secrets back into the profile's lines; a secret the profile already
    // holds stays as it is.
    static QJsonObject restore(QJsonObject profile, const QJsonObject& lines);
    // The profile without any secret.
    static QJsonObject strip(QJsonObject profile);
    // Whether the profile holds any secret (an older file did).
    static bool holdsSecrets(const QJsonObject& profile);
};

} // namespace kivo::session
