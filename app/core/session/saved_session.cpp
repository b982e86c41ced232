/*
 * Keeps a session's secrets apart from the rest of its JSON. collect() copies the SIP passwords
 * and ICE credentials out of a profile, strip() removes them, and restore() puts them back by line
 * id. Since strip() discards what it removes, collect() has to see the profile first. All three
 * walk the lines through eachLine and withSip, which change copies and write them back.
 */
#include "saved_session.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace kivo::session {

namespace {

// The key a line's secrets are kept under: its integer id as text, or none.
std::optional<QString> lineKey(const QJsonObject& line)
{
    const QJsonValue id = line.value("id"_L1);
    if (!id.isDouble())
        return std::nullopt;
    const double d = id.toDouble();
    // JSON numbers are doubles, so only whole ones make a key: 7 gives "7" and 7.5 gives none.
    if (d != double(qint64(d)))
        return std::nullopt;
    return QString::number(qint64(d));
}

// Calls f(line object, its key) for every line that has an id, and writes the result back.
template <class F>
QJsonObject eachLine(QJsonObject profile, F f)
{
    const QJsonValue linesValue = profile.value("lines"_L1);
    if (!linesValue.isArray())
        return profile;
    QJsonArray lines = linesValue.toArray();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].isObject())
            continue;
        QJsonObject line = lines[i].toObject();
        const std::optional<QString> key = lineKey(line);
        // f also runs for a line without a key. strip() relies on that to clean such lines too,
        // while collect() and restore() skip them.
        f(line, key);
        // toObject() returned a copy, so the change reaches the profile only through this
        // assignment and the one after the loop.
        lines[i] = line;
    }
    profile["lines"_L1] = lines;
    return profile;
}

// Applies f(sip object, key) to the line's "sip" object when it has one.
template <class F>
void withSip(QJsonObject& line, F f)
{
    if (!line.value("sip"_L1).isObject())
        return;
    QJsonObject sip = line.value("sip"_L1).toObject();
    f(sip);
    line["sip"_L1] = sip;
}

} // namespace

QJsonObject SavedSession::toJson() const
{
    QJsonObject o{{"server"_L1, server}};
    if (profile)
        o["profile"_L1] = SessionSecrets::strip(*profile);
    return o;
}

std::optional<SavedSession> SavedSession::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    if (!o.value("server"_L1).isString())
        return std::nullopt;
    SavedSession s;
    s.server = o.value("server"_L1).toString();
    if (o.value("profile"_L1).isObject())
        s.profile = o.value("profile"_L1).toObject();
    // A token in the JSON is taken over when there is one, although toJson() does not write it.
    if (o.value("token"_L1).isString())
        s.token = o.value("token"_L1).toString();
    return s;
}

QByteArray SessionSecrets::encode() const
{
    return QJsonDocument(QJsonObject{{"token"_L1, token}, {"lines"_L1, lines}}).toJson(QJsonDocument::Compact);
}

std::optional<SessionSecrets> SessionSecrets::decode(const QByteArray& bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return std::nullopt;
    SessionSecrets s;
    // A missing or mistyped token or lines value becomes empty; decoding fails only when the bytes
    // are not a JSON object.
    s.token = doc.object().value("token"_L1).toString();
    s.lines = doc.object().value("lines"_L1).toObject();
    return s;
}

QJsonObject SessionSecrets::collect(const QJsonObject& profile)
{
    QJsonObject out;
    eachLine(profile, [&](QJsonObject& line, const std::optional<QString>& key) {
        if (!key)
            return;
        withSip(line, [&](QJsonObject& sip) {
            QJsonObject entry;
            if (sip.value("password"_L1).isString())
                entry["password"_L1] = sip.value("password"_L1);
            QJsonObject credentials;
            const QJsonArray ice = sip.value("iceServers"_L1).toArray();
            // Credentials are keyed by position: if only the second server has one, the key is
            // "1". restore() counts the same way, so the servers must keep their order in between.
            for (qsizetype i = 0; i < ice.size(); ++i) {
                const QJsonObject server = ice[i].toObject();
                if (server.contains("credential"_L1))
                    credentials[QString::number(i)] = server.value("credential"_L1);
            }
            if (!credentials.isEmpty())
                entry["credentials"_L1] = credentials;
            // Lines without secrets get no entry. If two lines share an id, the later entry
            // replaces the earlier one.
            if (!entry.isEmpty())
                out[*key] = entry;
        });
    });
    return out;
}

QJsonObject SessionSecrets::restore(QJsonObject profile, const QJsonObject& lines)
{
    return eachLine(std::move(profile), [&](QJsonObject& line, const std::optional<QString>& key) {
        if (!key || !lines.value(*key).isObject())
            return;
        const QJsonObject entry = lines.value(*key).toObject();
        withSip(line, [&](QJsonObject& sip) {
            // A password already in the profile wins over the stored one, so restoring a second
            // time changes nothing.
            if (!sip.contains("password"_L1) && entry.contains("password"_L1))
                sip["password"_L1] = entry.value("password"_L1);
            const QJsonObject credentials = entry.value("credentials"_L1).toObject();
            // This leaves only the inner lambda; withSip still writes back the password set above.
            if (credentials.isEmpty() || !sip.value("iceServers"_L1).isArray())
                return;
            QJsonArray ice = sip.value("iceServers"_L1).toArray();
            for (qsizetype i = 0; i < ice.size(); ++i) {
                const QString k = QString::number(i);
                if (!ice[i].isObject() || !credentials.contains(k))
                    continue;
                QJsonObject server = ice[i].toObject();
                if (!server.contains("credential"_L1))
                    server["credential"_L1] = credentials.value(k);
                ice[i] = server;
            }
            sip["iceServers"_L1] = ice;
        });
    });
}

QJsonObject SessionSecrets::strip(QJsonObject profile)
{
    // collect() does not pick up the token, so a caller that needs it must take it before this
    // point.
    profile.remove("token"_L1);
    return eachLine(std::move(profile), [](QJsonObject& line, const std::optional<QString>&) {
        withSip(line, [](QJsonObject& sip) {
            sip.remove("password"_L1);
            if (!sip.value("iceServers"_L1).isArray())
                return;
            QJsonArray ice = sip.value("iceServers"_L1).toArray();
            for (qsizetype i = 0; i < ice.size(); ++i) {
                if (!ice[i].isObject())
                    continue;
                QJsonObject server = ice[i].toObject();
                server.remove("credential"_L1);
                ice[i] = server;
            }
            sip["iceServers"_L1] = ice;
        });
    });
}

bool SessionSecrets::holdsSecrets(const QJsonObject& profile)
{
    // JSON objects compare by value, and writing back an unchanged line leaves it equal. A
    // difference therefore means that a key was removed, even if its value was an empty password.
    return strip(profile) != profile;
}

} // namespace kivo::session
