/*
 * Splits the saved session between a JSON file and one credential store entry, and joins the two
 * again on load. Loading reads the file first, then this folder's entry, then the shared one;
 * secrets found in the file or the shared entry go back through save() so that they end up in the
 * folder's own entry. Work that needs the credential store reports through a callback, while the
 * active line is a plain file handled directly.
 */
#include "session_store.h"

#include "session_log.h"
#include "core/state/json_store.h"
#include "core/state/private_file.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace kivo::session {

SessionStore::SessionStore(QString folder, std::shared_ptr<SecretStore> secrets)
    : m_folder(std::move(folder))
    , m_secrets(std::move(secrets))
{
}

QString SessionStore::secretKey() const
{
    // The path is made absolute and cleaned, so "/a/b/../c" and "/a/c" name the same entry.
    // Symbolic links are not resolved.
    return "session:"_L1 + QDir::cleanPath(QFileInfo(m_folder).absoluteFilePath());
}

QString SessionStore::sessionPath() const { return m_folder + "/session.json"_L1; }
QString SessionStore::activeLinePath() const { return m_folder + "/active_line.json"_L1; }

void SessionStore::load(std::function<void(LoadResult)> done)
{
    const std::optional<QJsonObject> object = state::JsonStore::readObject(sessionPath());
    // Without a readable file the credential store is not asked at all, and the result is simply
    // signed out.
    if (!object)
        return done({});
    std::optional<SavedSession> fromFile = SavedSession::fromJson(*object);
    if (!fromFile)
        return done({});

    m_secrets->read(secretKey(), [this, saved = *fromFile, done](SecretResult r) {
        if (!r.ok())
            return done({std::nullopt, r.error, saved.server});
        // A value here ends the search. The shared entry is read only when this folder's entry is
        // missing, not when reading it failed.
        if (r.value)
            return finishLoad(saved, r.value, false, done);
        m_secrets->read(sharedSecretKey(), [this, saved, done](SecretResult shared) {
            if (!shared.ok())
                return done({std::nullopt, shared.error, saved.server});
            finishLoad(saved, shared.value, shared.value.has_value(), done);
        });
    });
}

void SessionStore::finishLoad(SavedSession saved, const std::optional<QByteArray>& stored, bool fromSharedEntry,
    std::function<void(LoadResult)> done)
{
    SessionSecrets secrets;
    if (stored) {
        if (auto decoded = SessionSecrets::decode(*stored))
            secrets = *decoded;
    }
    // Must be worked out before the merge below: once the token from the store is filled in, every
    // load would look as if the file had held it.
    const bool legacy = !saved.token.isEmpty() || (saved.profile && SessionSecrets::holdsSecrets(*saved.profile));
    // What the file still holds wins over the store (it is the newer copy).
    if (saved.token.isEmpty())
        saved.token = secrets.token;
    if (saved.profile)
        saved.profile = SessionSecrets::restore(*saved.profile, secrets.lines);
    // Without a token from either place the session counts as not saved, even when the file has a
    // profile.
    if (saved.token.isEmpty())
        return done({});
    if (!legacy && !fromSharedEntry)
        return done({saved, {}, {}});
    // Move the secrets to this folder's entry at once: store them, rewrite the file, and only
    // then drop the shared entry, so a failure half way loses nothing.
    save(saved, [this, saved, fromSharedEntry, done](QString error) {
        // If the move fails, the load fails with the server's name, although the session is
        // complete in memory.
        if (!error.isEmpty())
            return done({std::nullopt, error, saved.server});
        if (!fromSharedEntry)
            return done({saved, {}, {}});
        m_secrets->remove(sharedSecretKey(), [saved, done](QString removeError) {
            // Only logged: the secrets are already in the folder's own entry, so the session can
            // be used.
            if (!removeError.isEmpty())
                qCWarning(sessionLog).noquote() << "could not remove the old credential store entry:" << removeError;
            done({saved, {}, {}});
        });
    });
}

void SessionStore::save(const SavedSession& session, std::function<void(QString)> done)
{
    // The folder comes first, so a failure here leaves both the credential store and the file as
    // they were.
    if (QString error = state::makePrivateFolder(m_folder); !error.isEmpty())
        return done(error);
    SessionSecrets secrets;
    secrets.token = session.token;
    if (session.profile)
        secrets.lines = SessionSecrets::collect(*session.profile);
    // The file is written only after the secrets are stored; if storing fails, the old file stays
    // in place.
    m_secrets->write(secretKey(), secrets.encode(), [this, json = session.toJson(), done](QString error) {
        if (!error.isEmpty())
            return done(error);
        done(state::JsonStore::writeObject(sessionPath(), json));
    });
}

void SessionStore::checkSecrets(std::function<void(QString)> done)
{
    m_secrets->read(secretKey(), [done](SecretResult r) { done(r.error); });
}

void SessionStore::clear(std::function<void(QString)> done)
{
    m_secrets->remove(secretKey(), [this, done](QString secretError) {
        QStringList failures;
        if (!secretError.isEmpty())
            failures << secretError;
        // A file that does not exist counts as deleted. Each failure is collected, so one that
        // cannot be removed does not keep the other from being tried.
        for (const QString& path : {sessionPath(), activeLinePath()}) {
            QFile f(path);
            if (f.exists() && !f.remove())
                failures << u"Could not delete %1: %2"_s.arg(path, f.errorString());
        }
        if (done)
            done(failures.join("; "_L1));
    });
}

QString SessionStore::saveActiveLine(int line, const std::optional<QString>& caller)
{
    QJsonObject o{{"line"_L1, line}};
    if (caller)
        o["caller"_L1] = *caller;
    return state::JsonStore::writeObject(activeLinePath(), o);
}

ActiveLineChoice SessionStore::loadActiveLine() const
{
    const std::optional<QJsonObject> object = state::JsonStore::readObject(activeLinePath());
    if (!object)
        return {};
    const QJsonObject& o = *object;
    ActiveLineChoice out;
    if (o.contains("line"_L1)) {
        const QJsonValue v = o.value("line"_L1);
        if (!v.isDouble() || v.toDouble() != double(int(v.toDouble())))
            return {};
        out.line = int(v.toDouble());
    }
    if (o.contains("caller"_L1)) {
        if (!o.value("caller"_L1).isString())
            return {};
        out.caller = o.value("caller"_L1).toString();
    }
    return out;
}

} // namespace kivo::session
