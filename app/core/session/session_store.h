#pragma once
// The saved session on this device: session.json and active_line.json in the application
// support folder, and the session's secrets in one entry of the credential store. Files are
// written whole (temporary file, flushed, renamed over the old one) with mode 0600.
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

    // Returns "" or what failed.
    QString saveActiveLine(int line, const std::optional<QString>& caller);
    ActiveLineChoice loadActiveLine() const;

    QString folder() const { return m_folder; }
    QString sessionPath() const;
    QString activeLinePath() const;
    SecretStore& secrets() { return *m_secrets; }

    // The credential store entry of the session.
    static QString secretKey() { return QStringLiteral("session"); }

private:
    QString m_folder;
    std::shared_ptr<SecretStore> m_secrets;
};

} // namespace kivo::session
