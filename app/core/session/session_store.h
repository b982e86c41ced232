#pragma once
// The saved session on this device: session.json and active_line.json in the application
// support folder, and the session's secrets in one entry of the credential store, keyed by
// that folder. The files are read and written through state::JsonStore.
#include "core/session/saved_session.h"
#include "core/session/secret_store.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kivo::session {

struct ActiveLineChoice {
    std::optional<QString> caller;
    std::optional<int> line;
    bool operator==(const ActiveLineChoice&) const = default;
};

struct LoadResult {
    std::optional<SavedSession> session; // none: nothing (usable) saved
    QString error;                       // the credential store failed
    QString server;                      // with an error: the server of the session that could not be opened
};

class SessionStore {
public:
    // `folder`: the application support folder. `secrets`: the credential store.
    SessionStore(QString folder, std::shared_ptr<SecretStore> secrets);

    // The saved session with its secrets. A token or secret still held by the file itself is
    // moved into the credential store and removed from the file before `done` runs.
    void load(std::function<void(LoadResult)> done);
    // Stores the secrets, then writes session.json. `done` gets "" or what failed.
    void save(const SavedSession& session, std::function<void(QString error)> done);
    // Removes the secrets first, then tries to delete both files, whatever failed before.
    void clear(std::function<void(QString error)> done);
    // Whether the credential store answers at all: "" or why not. Asked before a sign-in, so
    // that no device is signed in on the server whose secrets could not be kept.
    void checkSecrets(std::function<void(QString error)> done);

    // Returns "" or what failed.
    QString saveActiveLine(int line, const std::optional<QString>& caller);
    ActiveLineChoice loadActiveLine() const;

    QString folder() const { return m_folder; }
    QString sessionPath() const;
    QString activeLinePath() const;
    SecretStore& secrets() { return *m_secrets; }

    // The credential store entry of this folder's session: two folders (two profiles of the
    // app, or a script's --data-dir) never share one.
    QString secretKey() const;
    // The one entry every folder shared before; a saved session still finds its secrets there
    // once, and they move to the folder's own entry.
    static QString sharedSecretKey() { return QStringLiteral("session"); }

private:
    void finishLoad(SavedSession saved, const std::optional<QByteArray>& stored, bool fromSharedEntry,
        std::function<void(LoadResult)> done);

    QString m_folder;
    std::shared_ptr<SecretStore> m_secrets;
};

} // namespace kivo::session
