#pragma once
// Secrets (the bearer token, SIP passwords, TURN credentials) live only in the system's
// credential store: the freedesktop Secret Service, through QtKeychain. There is no
// plain-text fallback: when the store cannot be reached the operation fails.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kivo::session {

// The credential store could not be used, told in words the user can act on: the connect
// screen shows it as it stands (and translated), since nothing else would say why signing in
// did nothing. `server`: the saved session's server whose secrets could not be read, which the
// connect screen keeps in its field.
class SecretStoreError : public std::runtime_error {
public:
    explicit SecretStoreError(const QString& text, QString server = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_server(std::move(server)) {}
    QString text() const { return m_text; }
    QString server() const { return m_server; }

private:
    QString m_text;
    QString m_server;
};

struct SecretResult {
    // None when the entry does not exist. An entry the keyring keeps locked (its unlock prompt
    // dismissed) is a failure, never "none".
    std::optional<QByteArray> value;
    QString error;                   // non-empty when the store failed: why, in plain words
    bool ok() const { return error.isEmpty(); }
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual void read(const QString& key, std::function<void(SecretResult)> done) = 0;
    virtual void write(const QString& key, const QByteArray& value, std::function<void(QString error)> done) = 0;
    // Removing an entry that does not exist succeeds.
    virtual void remove(const QString& key, std::function<void(QString error)> done) = 0;
};

// The Secret Service store. `service` names the app's entries ("Kivo"; tests use their own).
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service);
    void read(const QString& key, std::function<void(SecretResult)> done) override;
    void write(const QString& key, const QByteArray& value, std::function<void(QString)> done) override;
    void remove(const QString& key, std::function<void(QString)> done) override;

private:
    QString m_service;
};

} // namespace kivo::session
